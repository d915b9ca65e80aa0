// Reading an IMAP server's responses (RFC 9051, RFC 3501) as they arrive: where one response
// ends, literals included, and what it says: a tagged completion, an untagged status or datum
// (CAPABILITY, STATUS, SEARCH, EXISTS, EXPUNGE, FETCH with its UID and header section), or a
// continuation request. As Dovecot's parser
// does, the reader keeps where it stopped: however a response arrives, each line is taken once,
// when its end has come (its ending checked, the size of the literal it announces read), and its
// literals are known by where they lie when the response is read. No I/O, so it is fuzzed alone.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// The text of one response outside its literals, all its lines and their CRLFs together, in
// octets: RFC 9051 asks servers to take lines of 8192 octets, and the client asks for so little
// that its answers are far shorter.
inline constexpr qsizetype MaxImapLineLength = 8192;
// All literals of one response together. The client asks for no message text, only a header
// block cut to MaxHeaderBlockLength, so anything larger is not an answer to it; a literal
// announcing more is refused before it arrives.
inline constexpr qsizetype MaxImapLiteralSize = qsizetype(64) * 1024;

struct TImapResponseScan {
    enum TState { Incomplete, Complete, LineTooLong, LiteralTooLarge } state;
    // For Complete: the length of the whole response, its last CRLF included.
    qsizetype length = 0;
};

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

enum class TImapData { None, Capability, Status, Search, Exists, Expunge, Fetch, Other };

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
    // For Search: the numbers found (UIDs, for UID SEARCH), in the server's order.
    QList<quint32> found;
    // For Fetch: the message's UID and its BODY[...] section (any section: the client asks for
    // one), each when the response carries it; NIL is an empty section.
    std::optional<quint32> uid;
    std::optional<QByteArray> section;
    // For Malformed: what is wrong.
    QString problem;
};

// One response after another, each read in one pass over its octets.
class TImapReader {
    // What is wrong with a response is told in the window's language.
    Q_DECLARE_TR_FUNCTIONS(TImapReader)

  public:
    // Looks at the octets of the response under way that arrived since the last call: received
    // holds all of them from the response's first, those seen before unchanged. LineTooLong and
    // LiteralTooLarge as soon as the response cannot end within the limits. After Complete, the
    // next call starts on the response that follows, received then beginning with it.
    TImapResponseScan Scan(QByteArrayView received);
    // What the response the last Scan found Complete says, from its octets (received's first
    // length, or a copy of them). Views point into response.
    TImapResponse Read(QByteArrayView response) const;

    // Where a literal lies in its response: the "{" that announced it, its first octet, its size.
    struct TLiteral {
        qsizetype announced;
        qsizetype start;
        qsizetype size;
    };

  private:
    void LineEnded(QByteArrayView line);

    TImapResponseScan::TState FState = TImapResponseScan::Incomplete;
    // From the response's first octet: how far it has been looked at, where the line under way
    // starts, and the literals' octets so far.
    qsizetype FPosition = 0;
    qsizetype FLineStart = 0;
    qsizetype FLiteralOctets = 0;
    // Of the literal under way, the octets yet to come.
    qsizetype FLiteralRest = 0;
    QList<TLiteral> FLiterals;
    // Every line so far ends in CRLF and holds no other CR, nor NUL.
    bool FWellEnded = true;
};
