/*
 * Lays out the module's rows and joins them into the display's text. MessagesShown decides how
 * many messages fit; the announcer asks the check for that many, and AnnouncementRows picks its
 * layout by the same number, so both follow one rule.
 */
#include "announcer/announcement_rows.h"

#include "announcer/announcement.h"
#include "display/glyph_table.h"
#include "display/module_characters.h"

#include <QString>

namespace {

constexpr int TwoRows = 2;
constexpr int FourRows = 4;
constexpr char SenderSubjectSeparator[] = ": ";

// The sender and the subject on one row; either alone when the other is missing.
QString SenderAndSubject(const QString& from, const QString& subject) {
    if (from.isEmpty()) return subject;
    if (subject.isEmpty()) return from;
    return from + SenderSubjectSeparator + subject;
}

// A message's first row names its mailbox when there is more than one.
QByteArray Lead(const QString& tag, TCharacterRom rom) {
    return tag.isEmpty() ? QByteArray() : ToModuleCodes(tag + ' ', rom);
}

// The message's rows: one, or the sender's and the subject's.
QList<TAnnouncementRow> MessageRows(const TWatchMessage& message, int rows, TCharacterRom rom) {
    // Trimmed first, so that a sender or subject of spaces alone counts as missing when the two
    // are joined.
    const QString from = message.from.trimmed();
    const QString subject = message.subject.trimmed();
    const QByteArray lead = Lead(message.tag, rom);
    if (rows == 1) return {{lead, ToModuleCodes(SenderAndSubject(from, subject), rom)}};
    return {{lead, ToModuleCodes(from, rom)}, {{}, ToModuleCodes(subject, rom)}};
}

}  // namespace

int MessagesShown(const TModuleGeometry& module, bool details) {
    if (!details || module.rows < TwoRows) return 0;
    // Three rows still get one message; AnnouncementRows fills the third with a blank.
    return module.rows < FourRows ? 1 : 2;
}

QList<TAnnouncementRow> AnnouncementRows(qint32 count, const QList<TWatchMessage>& newest,
                                         const TModuleGeometry& module, bool details,
                                         TCharacterRom rom) {
    QList<TAnnouncementRow> rows{{{}, AnnouncementText(count, module.columns)}};
    const TWatchMessage none;  // blank rows where the check found fewer messages
    const auto message = [&](int i) { return i < newest.size() ? newest[i] : none; };
    switch (MessagesShown(module, details)) {
        case 1:
            rows += MessageRows(message(0), 1, rom);
            break;
        case 2:
            // With the count's row this makes four: two for the newest message, one for the next.
            rows += MessageRows(message(0), 2, rom) + MessageRows(message(1), 1, rom);
            break;
        default:
            break;
    }
    while (rows.size() < module.rows) rows += TAnnouncementRow();
    return rows;
}

// Each row must fill its columns exactly, or the next would start in the wrong cell: on 16
// columns, a first row of 10 codes gets 6 spaces.
QByteArray AnnouncementScreen(const QList<TAnnouncementRow>& rows, int columns) {
    QByteArray screen;
    for (const TAnnouncementRow& row : rows)
        screen += row.codes().leftJustified(columns, ' ', true);
    while (screen.endsWith(' ')) screen.chop(1);
    return screen;
}

bool ShowsGlyphs(const QList<TAnnouncementRow>& rows) {
    for (const TAnnouncementRow& row : rows) {
        for (const char code : row.codes()) {
            // Where char is signed, codes from 128 up would be negative and pass for glyphs
            // without the cast.
            if (static_cast<unsigned char>(code) < GlyphCount) return true;
        }
    }
    return false;
}
