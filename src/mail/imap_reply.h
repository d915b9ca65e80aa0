// Reading an IMAP server's responses (RFC 9051, RFC 3501): where one response ends in the bytes
// received so far, literals included, and what it says: a tagged completion, an untagged status
// or datum (CAPABILITY, STATUS, EXISTS, EXPUNGE, FETCH), or a continuation request. Pure
// functions, so they are fuzzed alone.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// The text of one response outside its literals, all its lines and their CRLFs together, in
// octets: RFC 9051 asks servers to take lines of 8192 octets, and the client asks for so little
// that its answers are far shorter.
inline constexpr qsizetype MaxImapLineLength = 8192;
// All literals of one response together. The client asks for no message text, so anything
// larger is not an answer to it; a literal announcing more is refused before it arrives.
inline constexpr qsizetype MaxImapLiteralSize = qsizetype(64) * 1024;

struct TImapResponseScan {
    enum TState { Incomplete, Complete, LineTooLong, LiteralTooLarge } state;
    // For Complete: the length of the whole response, its last CRLF included.
    qsizetype length = 0;
};

// Finds the end of the first response in the bytes received so far. LineTooLong and
// LiteralTooLarge as soon as the response cannot end within the limits.
TImapResponseScan ScanImapResponse(QByteArrayView received);

// Why a scan gave up, naming the limit.
QString ScanProblem(TImapResponseScan::TState state);

enum class TImapResponseKind {
    Tagged,        // "a1 OK ...": the completion of a command
    Untagged,      // "* ..."
    Continuation,  // "+ ...": the server waits for more of the command
    Malformed,
};

// The status of a tagged response or of an untagged status response; None for untagged data.
enum class TImapCondition { None, Ok, No, Bad, Preauth, Bye };

enum class TImapData { None, Capability, Status, Exists, Expunge, Fetch, Other };

struct TImapResponse {
    TImapResponseKind kind = TImapResponseKind::Malformed;
    QByteArrayView tag;
    TImapCondition condition = TImapCondition::None;
    TImapData data = TImapData::None;
    // The response code's name and what follows it inside the brackets, e.g. "CAPABILITY" and
    // "IMAP4rev1 IDLE"; "ALERT" and nothing.
    QByteArrayView code;
    QByteArrayView codeArguments;
    // The human-readable text of a status response, or what follows "+ " in a continuation.
    QByteArrayView text;
    // For Exists, Expunge and Fetch: the message number.
    qint32 number = 0;
    // For Capability, and for a status response with a CAPABILITY code.
    QList<QByteArray> capabilities;
    // For Status: the mailbox, unquoted, and its UNSEEN count when it was given.
    QByteArray mailbox;
    std::optional<qint32> unseen;
    // For Malformed: what is wrong.
    QString problem;
};

// Reads one whole response as ScanImapResponse delimits it. Views point into response.
TImapResponse ReadImapResponse(QByteArrayView response);
