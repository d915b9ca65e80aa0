// The arguments the IMAP client puts in its commands (RFC 9051): quoted strings, literals for
// octets a quoted string may not carry, and a mailbox name as IMAP4rev1 servers read it.
// Pure functions.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

inline constexpr char ImapLineEnd[] = "\r\n";

// The longest password or token, in octets: far above real ones (an OAuth2 token has a few
// kilobytes), far below what a server takes in one command line.
inline constexpr qsizetype MaxImapSecretLength = 8192;

// How the server takes a literal within a command without a round trip: RFC 7888's LITERAL+
// takes any size, LITERAL- up to MaxLiteralMinusSize octets.
enum class TLiteralSupport { None, Plus, Minus };
inline constexpr qsizetype MaxLiteralMinusSize = 4096;

// A quoted string with its quotes and backslashes escaped; none when the text is not ASCII
// or holds a CR, LF or NUL, which a quoted string cannot carry.
std::optional<QByteArray> QuotedString(const QString& text);

// The text as a quoted string, else as a non-synchronizing literal ("{n+}" CRLF and the UTF-8)
// when the server takes one of that size; none when neither can carry it.
std::optional<QByteArray> StringArgument(const QString& text, TLiteralSupport literals);

// The mailbox as a quoted string: ASCII as it is, other characters in modified UTF-7
// (RFC 3501 5.1.3), which every IMAP4rev1 server reads. Its text must not break the line.
QByteArray MailboxArgument(const QString& mailbox);
