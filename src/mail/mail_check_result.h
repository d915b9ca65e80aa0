// What one mailbox check ends with: the message count, or one failure with its cause, worded
// for the person who has to mend it. No cause ever holds the password.
#pragma once

#include "mail/password_origin.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <variant>

// The steps every session has, before its protocol's first command and while it waits for the
// secret. Password: the server is ready for the login (POP3: USER was accepted, or CAPA read with
// a token), and the login waits for the password source.
enum class TSessionStep { Connect, Handshake, Greeting, Password };

// POP3's commands (RFC 1939); Capa and Auth are its SASL login (RFC 5034); Uidl and Top read the
// newest messages' headers.
enum class TPop3Step { StartTls, User, Pass, Stat, Quit, Capa, Auth, Uidl, Top };

// IMAP's commands (RFC 9051); Idle is the connection's that waits for news (RFC 2177), Examine
// its and the check's, which then reads the newest unseen messages' headers (Search, Fetch).
enum class TImapStep {
    Capability,
    StartTls,
    Authenticate,
    Login,
    Status,
    Examine,
    Search,
    Fetch,
    Idle,
    Logout
};

// The step of the exchange a failure happened in: one every session has, or one of its
// protocol's.
class TMailStep {
  public:
    // Implicit, so that a step of either kind is named as itself.
    constexpr TMailStep(TSessionStep step) : FStep(step) {}
    constexpr TMailStep(TPop3Step step) : FStep(step) {}
    constexpr TMailStep(TImapStep step) : FStep(step) {}

    bool operator==(const TMailStep& other) const = default;

    // The step as one of its kind; null when it is of another.
    const TSessionStep* session() const { return std::get_if<TSessionStep>(&FStep); }
    const TPop3Step* pop3() const { return std::get_if<TPop3Step>(&FStep); }
    const TImapStep* imap() const { return std::get_if<TImapStep>(&FStep); }

  private:
    std::variant<TSessionStep, TPop3Step, TImapStep> FStep;
};

enum class TMailFailureCause {
    HostNotFound,
    LookupTimedOut,  // detail: the connect limit
    ConnectionRefused,
    ConnectTimedOut,  // detail: the connect limit
    ExchangeTimedOut,
    TlsFailed,            // detail: Qt's reason
    CertificateRejected,  // detail: Qt's reasons
    StlsNotOffered,       // detail: the server's text
    Refused,              // detail: the server's text
    MalformedReply,       // detail: what is wrong
    ClosedByServer,
    NetworkError,         // detail: Qt's reason
    UnusableLogin,        // detail: what is wrong
    PasswordUnavailable,  // detail: the password source's reason
    LoginDisabled,        // IMAP's LOGINDISABLED, with no other way in that may be used
    MechanismNotOffered,  // detail: the SASL mechanisms that would do, e.g. "OAUTHBEARER or
                          // XOAUTH2"
    RefusedBefore,        // the password was refused by the server at an earlier check
    PreauthWithoutTls,    // IMAP's PREAUTH greeting on a connection without TLS, where no
                          // STARTTLS may follow
    UnusableSettings,     // detail: what in the settings this check cannot go by
    // The server refused the login for now, with a response code that says so (POP3's
    // [IN-USE] or [SYS/TEMP], IMAP's [UNAVAILABLE] or [INUSE]): the password was not judged.
    // detail: the server's text, its code included
    ServerBusy,
    // The server refused the login with a response code that blames something other than the
    // password (e.g. [SYS/PERM], [EXPIRED], [CONTACTADMIN]): someone has to act on the account
    // or the server. detail: the server's text, its code included
    AccountRefused,
};

// What the user can likely mend, as the place that first saw the failure knows it; told before
// the cause's own words (RefusedBefore has none: there it is the whole advice).
enum class TMailAdvice {
    None,
    // The server refused the secret password_command printed.
    MendPasswordCommand,
    // The server refused the keyring's password; the settings dialog writes the entry anew.
    ReplaceKeyringPassword,
    // The server's certificate comes from an issuer no CA vouches for, and ca_file is not set.
    NameCaFile,
    // The same with ca_file set: the file's CA did not issue it either.
    IssuerNotInCaFile,
    // security=tls, but the server's first bytes were not TLS: a plain port.
    PlainPop3Port,
    PlainImapPort,
    // security=none or starttls, but the server sent a TLS record where its greeting belongs,
    // or nothing at all on the protocol's TLS port.
    SetSecurityTls,
};

struct TMailFailure {
    TMailFailureCause cause;
    TMailStep step;
    QString detail;
    // Connect: when the host is a name, its addresses that were tried, with what each gave
    // when there were several, e.g. "::1: no answer within 5 s, 127.0.0.1: refused".
    QString tried = {};
    TMailAdvice advice = TMailAdvice::None;
};

// What to mend when the server refuses a secret from this origin: none for a typed one, which
// the user is asked for again.
TMailAdvice RefusalAdvice(TPasswordOrigin origin);

// The step as a failure names it, e.g. "greeting", "PASS reply".
QString StepName(TMailStep step);

// The server refused the login itself (the password or the token), not the session; not
// ServerBusy nor AccountRefused, which leave the password alone.
bool LoginRefused(const TMailFailure& failure);

// One line, e.g. "PASS refused by the server: [AUTH] Authentication failed."; the caller
// names the server.
QString DescribeFailure(const TMailFailure& failure);

// One unseen message as a person reads it off the display: who sent it (the display name, else
// the address) and its subject, decoded and cleaned (ShownText); its date orders the messages of
// several mailboxes, and is invalid when the message has none that can be read.
struct TMailMessage {
    QString from;
    QString subject;
    QDateTime date;
    bool operator==(const TMailMessage&) const = default;
};

class TMailCheckResult {
  public:
    // newest: the newest unseen messages, newest first, as many as the check was asked for.
    static TMailCheckResult Count(qint32 count, QList<TMailMessage> newest = {}) {
        return TMailCheckResult(TFound{count, std::move(newest)});
    }
    static TMailCheckResult Failed(TMailFailure failure) { return TMailCheckResult(failure); }

    bool succeeded() const { return std::holds_alternative<TFound>(FOutcome); }
    // Only when succeeded().
    qint32 count() const { return std::get<TFound>(FOutcome).count; }
    const QList<TMailMessage>& newest() const { return std::get<TFound>(FOutcome).newest; }
    // Only when !succeeded().
    const TMailFailure& failure() const { return std::get<TMailFailure>(FOutcome); }

  private:
    struct TFound {
        qint32 count;
        QList<TMailMessage> newest;
    };

    explicit TMailCheckResult(std::variant<TFound, TMailFailure> outcome)
        : FOutcome(std::move(outcome)) {}

    std::variant<TFound, TMailFailure> FOutcome;
};
