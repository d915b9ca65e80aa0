/*
 * Turns a cable wiring given as text into a checked TCableWiring, and a wiring back into text. A
 * list is first split into a map from name to value, so both forms of input pass the same checks
 * in ReadCableWiring. Reading stops at the first problem, which comes back with the item's name
 * and an empty wiring. A wiring whose lines sit on distinct bits from 0 to 7 reads back equal from
 * its own list.
 */
#include "device/cable_wiring.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

QString lineList() {
    QStringList names;
    for (const char* name : CableLineNames) names << name;
    return names.join(", ");
}

TCableWiringRead refused(const QString& item, const QString& problem, const QString& value = {}) {
    return {std::nullopt, item, problem, value};
}

// The index of the matching word is cast to the enum, so BacklightActiveValues must keep the order
// of TBacklightActive. The match is exact: "Low" is refused.
std::optional<TBacklightActive> backlightActiveNamed(const QString& text) {
    for (std::size_t i = 0; i < std::size(BacklightActiveValues); ++i) {
        if (text == BacklightActiveValues[i]) return static_cast<TBacklightActive>(i);
    }
    return std::nullopt;
}

// toInt gives 0 for text that is no number, and 0 is a valid bit, so isNumber has to be checked
// too. "7" and "07" give 7; "8", "-1" and "x" give nothing.
std::optional<std::uint8_t> bitNamed(const QString& text) {
    bool isNumber = false;
    const int bit = text.toInt(&isNumber);
    if (!isNumber || bit < 0 || bit >= PortBits) return std::nullopt;
    return static_cast<std::uint8_t>(bit);
}

}  // namespace

TCableWiringRead ReadCableWiring(const QMap<QString, QString>& items) {
    const auto given = [&items](const char* name) { return items.value(name).trimmed(); };
    bool anyGiven = false;
    // Blank values count as not given. One item with a value, even backlight_active alone, rules
    // out the default cable and makes the other lines required.
    for (const QString& value : items) anyGiven = anyGiven || !value.trimmed().isEmpty();
    if (!anyGiven) return {DefaultCableWiring(), {}, {}, {}};

    // Settled before the loop, which needs it to know whether the backlight line must have a bit
    // or must not.
    TBacklightActive active = TBacklightActive::Low;
    if (const QString text = given(BacklightActiveName); !text.isEmpty()) {
        const auto named = backlightActiveNamed(text);
        if (!named) {
            return refused(BacklightActiveName,
                           QCoreApplication::translate("TCableWiring", "must be low, high or none"),
                           text);
        }
        active = *named;
    }
    TCableWiring::TBits bits{};
    // The line that took each bit so far, to name it when another wants the same bit.
    std::array<const char*, PortBits> taken{};
    for (int line = 0; line < CableLineCount; ++line) {
        const char* name = CableLineNames[line];
        const QString text = given(name);
        if (line == LineBacklight && active == TBacklightActive::None) {
            // The skipped line marks no bit as taken, so another line may use any of the eight.
            if (text.isEmpty()) continue;
            return refused(name, QCoreApplication::translate(
                                     "TCableWiring",
                                     "takes no bit when backlight_active is none: leave it out"));
        }
        if (text.isEmpty()) {
            return refused(name,
                           QCoreApplication::translate(
                               "TCableWiring", "is missing: the wiring names the bit of each of %1")
                               .arg(lineList()));
        }
        const auto bit = bitNamed(text);
        if (!bit) {
            return refused(
                name,
                QCoreApplication::translate("TCableWiring", "must be a bit number from 0 to 7"),
                text);
        }
        // With e=2 and rs=2, e takes bit 2 first and rs is refused with "uses bit 2, as e does".
        if (const char* other = taken[*bit]) {
            return refused(name,
                           QCoreApplication::translate("TCableWiring", "uses bit %1, as %2 does")
                               .arg(QString::number(*bit), QString::fromLatin1(other)));
        }
        taken[*bit] = name;
        bits[static_cast<std::size_t>(line)] = *bit;
    }
    return {TCableWiring(bits, active), {}, {}, {}};
}

TCableWiringRead CableWiringFromList(const QString& list) {
    QStringList known;
    for (const char* name : CableLineNames) known << name;
    known << BacklightActiveName;
    QMap<QString, QString> items;
    for (const QString& entry : list.split(',', Qt::SkipEmptyParts)) {
        const qsizetype equals = entry.indexOf('=');
        // Without "=", equals is -1 and left() returns the whole entry, so a bare "rs" passes the
        // name check and is refused just below for its missing value.
        const QString name = entry.left(equals).trimmed();
        if (!known.contains(name)) {
            return refused(name, "is not an item of a wiring: " + known.join(", ") + " are");
        }
        if (equals < 0) return refused(name, "needs its value after \"=\"");
        if (items.contains(name)) return refused(name, "is given twice");
        // Only the first "=" splits: "e=0=1" stores "0=1", which ReadCableWiring refuses as a bit
        // number.
        items.insert(name, entry.mid(equals + 1));
    }
    return ReadCableWiring(items);
}

// The default cable gives "e=0,rs=1,backlight=3,d4=4,d5=5,d6=6,d7=7,backlight_active=low". An
// unswitched backlight line is left out, since reading the list back would refuse a bit for it.
QString CableWiringList(const TCableWiring& wiring) {
    QStringList items;
    for (int line = 0; line < CableLineCount; ++line) {
        if (line == LineBacklight && wiring.backlightActive() == TBacklightActive::None) continue;
        items << QStringLiteral("%1=%2").arg(CableLineNames[line]).arg(wiring.bits()[line]);
    }
    items << QStringLiteral("%1=%2").arg(
        BacklightActiveName,
        BacklightActiveValues[static_cast<std::size_t>(wiring.backlightActive())]);
    return items.join(',');
}
