// One IMAP connection up to a logged-in session, for the check and the news connection alike:
// the greeting (its capabilities, BYE, PREAUTH), CAPABILITY when the greeting gave none,
// STARTTLS and the capabilities asked again, then the login with the password (AUTHENTICATE
// PLAIN, else LOGIN) or the OAuth2 token (OAUTHBEARER or XOAUTH2). After it, the owner sends
// its commands through Send() and gets their responses; a tagged BAD fails the step, and a NO
// too unless the owner takes it. The
// TLS order, the secret, the mask and the SASL exchange are the login engine's (TLoginEngine).
#pragma once

#include "mail/imap_command.h"
#include "mail/imap_reply.h"
#include "mail/login_engine.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

// A command that gets more untagged responses than this is not answered by a sane server: the
// flood is cut here rather than read for the whole exchange limit.
inline constexpr int MaxUntaggedPerCommand = 1000;

class TImapConnection {
  public:
    struct TEvents {
        std::function<void()> loggedIn;
        // For the owner's commands, after the login: an untagged response, a continuation
        // request, the tagged OK.
        std::function<void(const TImapResponse& response)> untagged;
        std::function<void(const TImapResponse& response)> continuation;
        std::function<void(const TImapResponse& response)> completed;
        // A tagged NO to one of the owner's commands: true when the owner takes it as an answer
        // and goes on; otherwise, and without this event, it fails the step.
        std::function<bool(const TImapResponse& response)> declined = {};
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
    TMailStep step() const { return FEngine.step(); }
    TMailConnection& socket() { return FEngine.connection(); }
    // Fails the current step and closes the connection.
    void Fail(TMailFailureCause cause, const QString& detail = {});
    // Fails as Fail does for a response that answers no command of ours: a continuation request,
    // a completion.
    void FailContinuationToNoCommand();
    void FailCompletionToNoCommand();
    // Closes the connection without an event; what was sent but not yet written is dropped.
    void Close();
    // The server's text made safe to show (TLoginEngine::ServerText).
    QString ServerText(QByteArrayView text) const { return FEngine.ServerText(text); }

  private:
    void TlsStarted();
    void Readable();
    void Handle(const TImapResponse& response);
    void Greeted(const TImapResponse& response);
    void Completed(const TImapResponse& response);
    bool TakenAsDeclined(const TImapResponse& response);
    void Refused(const TImapResponse& response);
    void CapabilitiesKnown();
    void LogIn();
    void LogInWithPassword();
    void LogInWithToken();
    void Authenticate(TSaslMechanism mechanism);
    bool LoginStep() const;
    TLiteralSupport Literals() const;

    const TEvents FEvents;
    QByteArray FReceived;
    // Where the response at FReceived's front has been read to.
    TImapReader FReader;
    // A response is being handled. No handler of it waits, but if one ever did, the socket's
    // readable event within that wait only appends its bytes: the loop under way reads on.
    bool FReading = false;
    QByteArray FTag;
    int FTagCount = 0;
    int FUntaggedCount = 0;
    bool FNewsUnbounded = false;
    QList<QByteArray> FCapabilities;
    bool FTlsStarted = false;
    bool FPreauthenticated = false;
    bool FLoggedIn = false;
    TLoginEngine FEngine;
};
