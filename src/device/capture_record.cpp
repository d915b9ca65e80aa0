/*
 * Turns a chip call's record into one line of JSON and back. Writing assembles the text by hand,
 * so the key order and spelling are fixed; reading goes through Qt's JSON parser, so there the
 * order of keys does not matter. Reading first settles the time and the operation, and the
 * operation then decides which other keys are required. Each reader checks the type and range of
 * its own key, and the first one to fail words the error and stops the rest. The functions share
 * no state: the caller's record and error string carry the results.
 */
#include "device/capture_record.h"

#include "device/capture_keys.h"
#include "device/hex_digit.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using TOp = TCaptureRecord::TOp;

using namespace capture_keys;

// Both the writer and readBy use these two words, so changing one would make captures already
// recorded with it unreadable.
constexpr char ByDescription[] = "description";
constexpr char BySerialNumber[] = "serial";

// ,"key":value
QByteArray field(const char* key, const QByteArray& value) {
    // The leading comma means a field can only follow another one; the line's first key, the time,
    // is therefore written without this helper.
    return QByteArray(",\"") + key + "\":" + value;
}

QByteArray number(long long value) {
    return QByteArray::number(value);
}

QByteArray boolean(bool value) {
    return value ? True : False;
}

// Adds the quotes and escapes nothing, so it suits only text free of quotes, backslashes and
// control bytes, such as hex or the operation names. Arbitrary bytes go through jsonByteString.
QByteArray quoted(const QByteArray& text) {
    return '"' + text + '"';
}

// Bytes one for one as U+0000..U+00FF; quotes, backslashes and control bytes escaped.
QByteArray jsonByteString(const QByteArray& bytes) {
    QByteArray out = "\"";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            out += "\\u00" + QByteArray::number(byte, 16).rightJustified(2, '0');
        } else {
            out += c;
        }
    }
    return out + '"';
}

// Accepts whole numbers from low to high, both included. A missing key yields an undefined value,
// which fails the isDouble test and gets the same message as text or 1.5 would.
bool readWholeNumber(const QJsonObject& object, const char* key, long long low, long long high,
                     long long& number, QString& error) {
    const QJsonValue value = object.value(key);
    const double asDouble = value.toDouble();
    if (!value.isDouble() || !std::isfinite(asDouble) || std::trunc(asDouble) != asDouble) {
        error = QStringLiteral("\"%1\" must be a whole number").arg(key);
        return false;
    }
    // JSON numbers that fit 64 bits are kept exactly; larger ones only as doubles.
    constexpr qint64 TooLarge = std::numeric_limits<qint64>::min();
    // The fallback doubles as the mark for a number that does not fit 64 bits. It cannot be
    // mistaken for a valid value, since the callers pass 0 as low.
    const qint64 exact = value.toInteger(TooLarge);
    if (exact == TooLarge || exact < low || exact > high) {
        error = QStringLiteral("\"%1\" must be from %2 to %3").arg(key).arg(low).arg(high);
        return false;
    }
    number = exact;
    return true;
}

// Takes the upper limit from the target type, so the cast below cannot cut anything off: for an
// 8-bit mask 255 passes and 256 is refused.
template <typename TNumber>
bool readNumber(const QJsonObject& object, const char* key, TNumber& number, QString& error) {
    long long wide = 0;
    if (!readWholeNumber(object, key, 0, std::numeric_limits<TNumber>::max(), wide, error)) {
        return false;
    }
    number = static_cast<TNumber>(wide);
    return true;
}

bool readBoolean(const QJsonObject& object, const char* key, bool& flag, QString& error) {
    const QJsonValue value = object.value(key);
    if (!value.isBool()) {
        error = QStringLiteral("\"%1\" must be true or false").arg(key);
        return false;
    }
    flag = value.toBool();
    return true;
}

bool readOp(const QJsonObject& object, TOp& op, QString& error) {
    const QString name = object.value(OpKey).toString();
    // A missing or non-string operation arrives here as an empty string, matches no name and falls
    // through to the error.
    for (const auto& [value, opText] : OpNames) {
        if (name == QLatin1String(opText)) {
            op = value;
            return true;
        }
    }
    error = QStringLiteral("\"%1\" must be open, close, write, baud or bitmode").arg(OpKey);
    return false;
}

bool readBy(const QJsonObject& object, TDeviceOpenBy& by, QString& error) {
    const QString text = object.value(ByKey).toString();
    if (text == QLatin1String(ByDescription) || text == QLatin1String(BySerialNumber)) {
        by = text == QLatin1String(ByDescription) ? OpenByDescription : OpenBySerialNumber;
        return true;
    }
    error =
        QStringLiteral("\"%1\" must be \"%2\" or \"%3\"").arg(ByKey, ByDescription, BySerialNumber);
    return false;
}

bool readName(const QJsonObject& object, QByteArray& name, QString& error) {
    const QJsonValue value = object.value(NameKey);
    const QString text = value.toString();
    const bool bytesOnly =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
    // The isString test is needed beside bytesOnly: a value that is no string converts to empty
    // text, for which all_of is true. An empty string itself is accepted.
    if (!value.isString() || !bytesOnly) {
        error = QStringLiteral("\"%1\" must be a string of the characters U+0000 to U+00FF")
                    .arg(NameKey);
        return false;
    }
    // Exact because of the check above: each character up to U+00FF becomes the one byte of the
    // same value, undoing jsonByteString.
    name = text.toLatin1();
    return true;
}

// Checked digit by digit: a stream of any length is data, and a message names the fault
// instead of echoing the stream.
bool readData(const QJsonObject& object, QByteArray& data, QString& error) {
    const QJsonValue value = object.value(DataKey);
    const QString digits = value.toString();
    const QString rule =
        QStringLiteral("\"%1\" must be a string of hexadecimal digit pairs").arg(DataKey);
    if (!value.isString()) {
        error = rule;
        return false;
    }
    const auto bad = std::find_if_not(digits.begin(), digits.end(), IsHexDigit);
    if (bad != digits.end()) {
        // The position counts from 1, so "fag0" is reported as 'g' at digit 3.
        error =
            rule + QStringLiteral(", not '%1' (digit %2)").arg(*bad).arg(bad - digits.begin() + 1);
        return false;
    }
    if (digits.size() % 2 != 0) {
        error = rule + QStringLiteral(", not an odd number of digits (%1)").arg(digits.size());
        return false;
    }
    // QByteArray::fromHex skips characters that are not hex digits, so without the checks above a
    // damaged stream would be silently shortened. "fafafa" gives three bytes, an empty string
    // none.
    data = QByteArray::fromHex(digits.toLatin1());
    return true;
}

// Left out for the tool's own cable, as in the captures made before cables had a choice.
bool readWiring(const QJsonObject& object, TCableWiring& wiring, QString& error) {
    if (!object.contains(WiringKey)) {
        wiring = DefaultCableWiring();
        return true;
    }
    const QJsonValue value = object.value(WiringKey);
    const TCableWiringRead read = CableWiringFromList(value.toString());
    if (!value.isString() || !read.wiring) {
        error = QStringLiteral("\"%1\" must be a list of the lines' bits, as e=0,rs=1,...")
                    .arg(WiringKey);
        // Only a string has a faulty item to name; for another type the list parser was merely
        // given empty text.
        if (value.isString()) error += ": " + read.item + " " + read.problem;
        return false;
    }
    wiring = *read.wiring;
    return true;
}

// Left out when the program did not know the module, as in the captures made before it was
// recorded. Whether the name is a module's is the replay's to say.
bool readModule(const QJsonObject& object, QString& module, QString& error) {
    const QJsonValue value = object.value(ModuleKey);
    // Only a missing key counts as unknown; an explicit null is neither undefined nor a string and
    // is refused.
    if (!value.isUndefined() && !value.isString()) {
        error = QStringLiteral("\"%1\" must be a module's name, as 16x2").arg(ModuleKey);
        return false;
    }
    module = value.toString();
    return true;
}

// May leave record partly filled when it fails, so ParseCaptureRecord hands it a scratch one. Keys
// the operation does not use are ignored.
bool readFields(const QJsonObject& object, TCaptureRecord& record, QString& error) {
    if (!readWholeNumber(object, TimeKey, 0, MaxCaptureTimeNs, record.t, error) ||
        !readOp(object, record.op, error)) {
        return false;
    }
    bool failed = false;
    switch (record.op) {
        case TOp::Open:
            return readBy(object, record.by, error) && readName(object, record.name, error) &&
                   readBoolean(object, OkKey, record.ok, error) &&
                   readNumber(object, HandleKey, record.handle, error) &&
                   readWiring(object, record.wiring, error) &&
                   readModule(object, record.module, error);
        case TOp::Close:
            return readNumber(object, HandleKey, record.handle, error);
        case TOp::Write:
            if (!readNumber(object, HandleKey, record.handle, error) ||
                !readData(object, record.data, error) ||
                !readBoolean(object, FailedKey, failed, error)) {
                return false;
            }
            // The line stores the failure and the record the success, so the flag is inverted here
            // and again when written.
            record.ok = !failed;
            return true;
        case TOp::Baud:
            return readNumber(object, HandleKey, record.handle, error) &&
                   readNumber(object, BaudKey, record.baud, error) &&
                   readBoolean(object, OkKey, record.ok, error);
        case TOp::BitMode:
            return readNumber(object, HandleKey, record.handle, error) &&
                   readNumber(object, MaskKey, record.mask, error) &&
                   readBoolean(object, OkKey, record.ok, error);
    }
    return false;
}

}  // namespace

// A close of handle 1 at time 5 comes out as {"t":5,"op":"close","handle":1}.
QByteArray FormatCaptureRecord(const TCaptureRecord& record) {
    QByteArray line =
        '{' + quoted(TimeKey) + ':' + number(record.t) + field(OpKey, quoted(OpName(record.op)));
    // Built ahead because its place varies: an open has it after the result, the other operations
    // right after their name.
    const QByteArray handle = field(HandleKey, number(record.handle));
    switch (record.op) {
        case TOp::Open:
            line += field(ByKey,
                          quoted(record.by == OpenByDescription ? ByDescription : BySerialNumber)) +
                    field(NameKey, jsonByteString(record.name)) + field(OkKey, boolean(record.ok)) +
                    handle;
            // Leaving out the default loses nothing, since readWiring fills the same default in
            // for a missing key.
            if (record.wiring != DefaultCableWiring()) {
                line += field(WiringKey, quoted(CableWiringList(record.wiring).toLatin1()));
            }
            if (!record.module.isEmpty()) {
                line += field(ModuleKey, jsonByteString(record.module.toLatin1()));
            }
            break;
        case TOp::Close:
            line += handle;
            break;
        case TOp::Write:
            // toHex writes lower-case digits, which ParseRecorderWriteLine's contract counts on
            // along with this field order; other spellings are left to the full parser.
            line += handle + field(DataKey, quoted(record.data.toHex())) +
                    field(FailedKey, boolean(!record.ok));
            break;
        case TOp::Baud:
            line += handle + field(BaudKey, number(record.baud)) + field(OkKey, boolean(record.ok));
            break;
        case TOp::BitMode:
            line += handle + field(MaskKey, number(record.mask)) + field(OkKey, boolean(record.ok));
            break;
    }
    return line + '}';
}

bool ParseCaptureRecord(const QByteArray& line, TCaptureRecord& record, QString& error) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(line, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        // Valid JSON of another kind, such as [1], has no parse error to quote, so the message
        // then stands without brackets.
        error = "not a JSON object" + (parseError.error != QJsonParseError::NoError
                                           ? " (" + parseError.errorString() + ")"
                                           : QString());
        return false;
    }
    // A fresh record keeps the caller's untouched on failure, and on success gives fields the line
    // does not carry their defaults instead of leftovers from an earlier line.
    TCaptureRecord read;
    if (!readFields(document.object(), read, error)) return false;
    record = std::move(read);
    return true;
}
