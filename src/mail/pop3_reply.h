// Reading the POP3 server's replies (RFC 1939): where a line ends, its status indicator and
// text, the body of a multi-line reply such as CAPA's (RFC 2449) with the SASL mechanisms it
// lists, and the message count of a STAT reply. Pure functions, so they are fuzzed alone.
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// The longest reply line RFC 1939 allows, CRLF included.
inline constexpr qsizetype MaxReplyLineLength = 512;

struct TReplyLineScan {
    enum TState { Incomplete, Complete, TooLong } state;
    // For Complete: the length of the first line, its line feed included.
    qsizetype length = 0;
};

// Finds the end of the first line in the bytes received so far. TooLong as soon as the line
// cannot end within MaxReplyLineLength, so an endless line is given up on early.
TReplyLineScan ScanReplyLine(QByteArrayView received);

enum class TReplyKind {
    Positive,    // "+OK"
    Negative,    // "-ERR"
    TooLong,     // longer than MaxReplyLineLength
    BadLineEnd,  // not ended by CRLF, or a CR or LF inside the line
    BadStatus,   // neither "+OK" nor "-ERR", each followed by a space or the line end
    // "+" followed by a space or the line end: a SASL challenge or a request for the client's
    // response (RFC 5034).
    Continuation,
};

struct TPop3Reply {
    TReplyKind kind;
    // For Positive, Negative and Continuation: what follows the status indicator and its space.
    QByteArrayView text;
};

// Reads one whole reply line, CRLF included. The text views into line.
TPop3Reply ReadReplyLine(QByteArrayView line);

// The response code at the start of a reply's text (RFC 2449 section 8), without its brackets:
// "SYS/TEMP" in "[SYS/TEMP] try later". Empty when the text starts with none.
QByteArrayView ResponseCode(QByteArrayView text);

// A multi-line body is given up on past so many lines or octets: a capability list is a dozen
// short lines, and a server that sends on must not hold the check or its memory.
inline constexpr qsizetype MaxMultiLineBodyLines = 64;
inline constexpr qsizetype MaxMultiLineBodyLength = 8192;

struct TMultiLineBody {
    enum TState {
        Incomplete,    // its end may still come
        Complete,      // ended by a line that holds only "."
        TooManyLines,  // more than MaxMultiLineBodyLines lines before the end
        TooLong,       // more than MaxMultiLineBodyLength octets before the end
        LineTooLong,   // a line longer than MaxReplyLineLength
        BadLineEnd,    // a line not ended by CRLF, or a CR inside it
    } state;
    // For Complete: the lines before the end, without CRLF and with a leading dot-stuffing "."
    // taken off; they view into the bytes read.
    QList<QByteArrayView> lines = {};
    // For Complete: the octets of the body, its end line included.
    qsizetype length = 0;
};

// Reads the body of a multi-line reply (RFC 1939 section 3) from the bytes received after its
// +OK line.
TMultiLineBody ReadMultiLineBody(QByteArrayView received);

// The SASL mechanisms of a CAPA reply's body (RFC 2449 section 6.3, RFC 5034 section 5): the
// words after "SASL" on its line, in any case. Empty when no line names SASL.
QStringList SaslMechanisms(const QList<QByteArrayView>& capabilities);

// The message count of a STAT reply's text ("nn mm"): a decimal number that fits a 32-bit
// signed integer, followed by a space or the end. Anything else has no count.
std::optional<qint32> ReadStatCount(QByteArrayView text);
