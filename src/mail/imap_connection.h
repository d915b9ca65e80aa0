// One IMAP connection up to a logged-in session, for the check and the idle connection alike:
// the greeting (its capabilities, BYE, PREAUTH), CAPABILITY when the greeting gave none,
// STARTTLS and the capabilities asked again, then the login with the password (AUTHENTICATE
// PLAIN, else LOGIN) or the OAuth2 token (OAUTHBEARER or XOAUTH2). After it, the owner sends
// its commands through Send() and gets their responses; a tagged NO or BAD fails the step.
#pragma once

#include "mail/imap_command.h"
#include "mail/imap_reply.h"
#include "mail/mail_connection.h"
#include "mail/password_source.h"
#include "mail/sasl.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

// A command that gets more untagged responses than this is not answered by a sane server: the
// flood is cut here rather than read for the whole exchange limit.
inline constexpr int MaxUntaggedPerCommand = 1000;
// The longest password or token, in octets: far above real ones (an OAuth2 token has a few
// kilobytes), far below what a server takes in one command line.
inline constexpr qsizetype MaxImapSecretLength = 8192;

class TImapConnection {
  public:
    struct TEvents {
        std::function<void()> loggedIn;
        // For the owner's commands, after the login: an untagged response, a continuation
        // request, the tagged OK.
        std::function<void(const TImapResponse& response)> untagged;
        std::function<void(const TImapResponse& response)> continuation;
        std::function<void(const TImapResponse& response)> completed;
        // Once; the connection is closed by then.
        std::function<void(const TMailFailure& failure)> failed;
    };

    TImapConnection(const TMailServer& server, const TMailTimeouts& timeouts, QString user,
                    TMailAuth auth, std::unique_ptr<TPasswordSource> secret, TEvents events);

    // Starts the secret's source and the connection; may be called once.
    void Open();
    // A tagged command, e.g. Send(TImapStep::Status, "STATUS ...").
    void Send(TImapStep step, const QByteArray& command);
    // A line that is not a command of its own, e.g. IDLE's DONE.
    void SendLine(const QByteArray& line);
    bool Offers(QByteArrayView capability) const;
    // Until the next command, untagged responses are news that may come without end (an IDLE
    // taken by the server): none is held, so they are not bounded.
    void TakeNewsUnbounded() { FNewsUnbounded = true; }
    TMailStep step() const { return FStep; }
    TMailConnection& socket() { return FConnection; }
    // Fails the current step and closes the connection.
    void Fail(TMailFailureCause cause, const QString& detail = {});
    // Closes the connection without an event; what was sent but not yet written is dropped.
    void Close();
    // The server's text made safe to show: no secret, no control characters (ShownText).
    QString ServerText(QByteArrayView text) const;

  private:
    void SecretRead(const TPasswordRead& read);
    void Dialed(const std::optional<TMailFailure>& failure);
    void Encrypted();
    void Readable();
    void Handle(const TImapResponse& response);
    void Greeted(const TImapResponse& response);
    void Completed(const TImapResponse& response);
    void Refused(const TImapResponse& response);
    void CapabilitiesKnown();
    void LogIn();
    void LogInWithPassword();
    void LogInWithToken();
    void Authenticate(TSaslMechanism mechanism);
    void Continued(const TImapResponse& response);
    bool LoginStep() const;
    TLiteralSupport Literals() const;

    const QString FUser;
    const TMailAuth FAuth;
    const TEvents FEvents;
    const TMailSecurity FSecurity;
    TMailConnection FConnection;
    TMailStep FStep = TSessionStep::Connect;
    QByteArray FReceived;
    // A response is being handled: a handler of it may wait in a local event loop, in which the
    // socket becomes readable again; those bytes are left to the loop under way.
    bool FReading = false;
    QByteArray FTag;
    int FTagCount = 0;
    int FUntaggedCount = 0;
    bool FNewsUnbounded = false;
    QList<QByteArray> FCapabilities;
    bool FTlsStarted = false;
    bool FPreauthenticated = false;
    // The capabilities are known and STARTTLS is done: the login waits only for the secret.
    bool FServerReady = false;
    bool FLoggedIn = false;
    bool FClosed = false;
    // The AUTHENTICATE under way: its mechanism, its initial response in base64, what was sent
    // last, and the reason in the server's error challenge.
    std::optional<TSaslMechanism> FMechanism;
    QByteArray FInitialResponse;
    TSaslSent FSaslSent = TSaslSent::Command;
    QString FRefusalReason;
    std::optional<QString> FSecret;
    // Last, so it goes first: a command still running is ended before the rest.
    std::unique_ptr<TPasswordSource> FSecretSource;
};
