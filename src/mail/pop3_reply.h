// Reading the POP3 server's reply lines (RFC 1939): where a line ends, its status indicator
// and text, and the message count of a STAT reply. Pure functions, so they are fuzzed alone.
#pragma once

#include <QByteArrayView>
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
};

struct TPop3Reply {
    TReplyKind kind;
    // For Positive and Negative: what follows the status indicator and its space.
    QByteArrayView text;
};

// Reads one whole reply line, CRLF included. The text views into line.
TPop3Reply ReadReplyLine(QByteArrayView line);

// The message count of a STAT reply's text ("nn mm"): a decimal number that fits a 32-bit
// signed integer, followed by a space or the end. Anything else has no count.
std::optional<qint32> ReadStatCount(QByteArrayView text);
