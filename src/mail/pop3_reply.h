// Reading the POP3 server's replies (RFC 1939): where a line ends, its status indicator and
// text, the body of a multi-line reply such as CAPA's (RFC 2449) with the SASL mechanisms it
// lists, the message count of a STAT reply, a UIDL reply's unique id and a TOP reply's header
// block. Pure functions and a reader without I/O, so they are fuzzed alone.
#pragma once

#include <QByteArray>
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

// The unique id of a single-line UIDL reply's text ("n id", RFC 1939 section 7) for message
// number: 1 to 70 octets from 0x21 to 0x7E. None when the text is anything else.
std::optional<QByteArray> ReadUniqueId(QByteArrayView text, qint32 number);

// A TOP reply of more octets than this is given up on: no sane message's header is so large.
inline constexpr qsizetype MaxHeaderReplyLength = qsizetype(1024) * 1024;

// The body of a TOP reply, the message's header, read as it arrives: only the fields the check
// shows (HeaderFieldsRead, their folded lines with them), dot-stuffing undone, and only their
// first MaxHeaderBlockLength octets; the rest is read and dropped up to the end line.
class THeaderBlockReader {
  public:
    enum TState {
        Incomplete,  // its end may still come
        Complete,    // ended by a line that holds only "."
        TooLong,     // more than MaxHeaderReplyLength octets before the end
        BadLineEnd,  // a line not ended by CRLF, or a CR inside it
    };

    // Takes the whole lines at received's front, up to and with the end line; what follows the
    // end line stays in received.
    TState Take(QByteArray& received);
    const QByteArray& header() const { return FHeader; }

  private:
    void Line(QByteArrayView line);

    TState FState = Incomplete;
    qsizetype FOctets = 0;
    QByteArray FHeader;
    // The field under way is one that is kept; the blank line that ends the header has come.
    bool FKeeping = false;
    bool FHeaderEnded = false;
};
