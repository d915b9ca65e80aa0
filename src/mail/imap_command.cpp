/*
 * Turns text into arguments that fit a command line. StringArgument tries the quoted form first
 * and falls back to a literal, which depends on what the server offers. MailboxArgument needs
 * nothing from the server, since it encodes the name to ASCII before quoting it.
 */
#include "mail/imap_command.h"

#include "mail/login_text.h"

namespace {

constexpr char16_t Shift = u'&';
constexpr char16_t ShiftEnd = u'-';

bool PrintableAscii(char16_t c) {
    return c >= 0x20 && c <= 0x7e;
}

// What RFC 9051's quoted string may hold: 7-bit characters but NUL, CR and LF.
bool QuotableChar(char16_t c) {
    return c >= 0x01 && c <= 0x7f && c != u'\r' && c != u'\n';
}

// A run of other characters: their UTF-16 in base64 with "," for "/" and no padding.
QByteArray ModifiedBase64(const QString& run) {
    QByteArray utf16;
    for (const QChar c : run) {
        utf16 += char(c.unicode() >> 8);
        utf16 += char(c.unicode() & 0xff);
    }
    // "ü" is U+00FC, so the bytes 00 FC become "APw=", and the name carries "&APw-".
    return utf16.toBase64(QByteArray::OmitTrailingEquals).replace('/', ',');
}

QByteArray ModifiedUtf7(const QString& text) {
    QByteArray encoded;
    QString run;
    const auto endRun = [&] {
        if (run.isEmpty()) return;
        encoded += char(Shift) + ModifiedBase64(run) + char(ShiftEnd);
        run.clear();
    };
    for (const QChar c : text) {
        if (!PrintableAscii(c.unicode())) {
            run += c;
            continue;
        }
        endRun();
        encoded += char(c.unicode());
        // A bare "&" would open a run, so "R&D" is written "R&-D".
        if (c == Shift) encoded += char(ShiftEnd);
    }
    endRun();
    return encoded;
}

}  // namespace

std::optional<QByteArray> QuotedString(const QString& text) {
    QByteArray quoted = "\"";
    for (const QChar c : text) {
        if (!QuotableChar(c.unicode())) return std::nullopt;
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += char(c.unicode());
    }
    return quoted + '"';
}

std::optional<QByteArray> StringArgument(const QString& text, TLiteralSupport literals) {
    if (std::optional<QByteArray> quoted = QuotedString(text)) return quoted;
    if (BreaksLine(text)) return std::nullopt;
    const QByteArray octets = text.toUtf8();
    const bool fits = literals == TLiteralSupport::Plus ||
                      (literals == TLiteralSupport::Minus && octets.size() <= MaxLiteralMinusSize);
    if (!fits) return std::nullopt;
    // The count is of UTF-8 octets, not characters: "é" is announced as {2+}.
    return "{" + QByteArray::number(octets.size()) + "+}" + ImapLineEnd + octets;
}

QByteArray MailboxArgument(const QString& mailbox) {
    // Modified UTF-7 yields printable ASCII only, so QuotedString has a value here.
    return *QuotedString(QString::fromLatin1(ModifiedUtf7(mailbox)));
}
