// The login that POP3 and IMAP share, beneath their sessions as one engine beneath two
// protocols: the connection and the TLS order (TLS from the first byte, or STLS and STARTTLS
// once the session's command was accepted), the secret's arrival from its source into one slot,
// the one mask of the server's text, and the SASL exchange after the session's AUTH or
// AUTHENTICATE. The session frames its commands, reads its replies and keeps its own steps.
#pragma once

#include "mail/mail_check_result.h"
#include "mail/mail_connection.h"
#include "mail/mail_server.h"
#include "mail/mail_timeouts.h"
#include "mail/password_source.h"
#include "mail/sasl.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TLoginEngine {
  public:
    struct TEvents {
        // Bytes arrived; also once more when the server closes.
        std::function<void()> readable;
        // TLS is up after the session's STLS or STARTTLS (not with TLS from the first byte:
        // then the greeting follows).
        std::function<void()> tlsStarted;
        // The secret is there and the session waits for it (AwaitSecret).
        std::function<void()> secretReady;
        // A line of the SASL exchange, to be framed as the protocol's lines are.
        std::function<void(const QByteArray& line)> sendLine;
        // Once; the connection is closed by then.
        std::function<void(const TMailFailure& failure)> failed;
    };

    TLoginEngine(TMailProtocol protocol, const TMailServer& server, const TMailTimeouts& timeouts,
                 QString user, TMailAuth auth, std::unique_ptr<TPasswordSource> secret,
                 TEvents events);

    // Checks the user name, starts the secret's source and dials; may be called once.
    void Open();
    // The handshake, once the server accepted STLS or STARTTLS.
    void StartTls();
    // The session is ready to send the secret: secretReady comes at once when the secret is
    // there, else when it arrives.
    void AwaitSecret();

    // Starts a SASL login: the command ("AUTH" or "AUTHENTICATE" and the mechanism's name), with
    // the initial response when the protocol's framing takes it along (takesResponse, given
    // the command with it), else the response waits for the server's first challenge.
    QByteArray SaslCommand(
        QByteArrayView verb, TSaslMechanism mechanism,
        const std::function<bool(const QByteArray& withResponse)>& takesResponse);
    // A challenge while the SASL login runs: answered with sendLine, or the login fails.
    void SaslChallenge(QByteArrayView challenge);
    // Why the server refused the token, from its challenge; empty when it gave none.
    const QString& saslRefusalReason() const { return FRefusalReason; }

    const QString& user() const { return FUser; }
    TMailAuth auth() const { return FAuth; }
    TMailSecurity security() const { return FSecurity; }
    // Only once it has come (AwaitSecret).
    const QString& secret() const { return *FSecret; }
    TMailStep step() const { return FStep; }
    void SetStep(TMailStep step) { FStep = step; }
    TMailConnection& connection() { return FConnection; }
    bool closed() const { return FClosed; }

    // The server's text made safe to show: no secret, no control characters (MaskedServerText).
    QString ServerText(QByteArrayView text) const;
    // Fails the current step and closes the connection. Without advice of its own, a refused
    // login names what to mend by the secret's origin, and a greeting missing on the protocol's
    // TLS port asks for TLS.
    void Fail(TMailFailureCause cause, const QString& detail = {},
              TMailAdvice advice = TMailAdvice::None);
    // Closes the connection without an event; what was sent but not yet written is dropped.
    void Close();

  private:
    // What the client sent last in a SASL exchange. A challenge after the response refuses it,
    // and the client ends the exchange; a challenge after that end gets no answer: it fails the
    // login.
    enum class TSaslSent {
        Command,   // the command alone: the response waits for the server's "+"
        Response,  // the response, with the command or after it
        End,       // the token's error acknowledgement, or IMAP's "*" that cancels a password's
                   // login
    };

    void SecretRead(const TPasswordRead& read);
    void Readable();
    TMailAdvice AdviceFor(const TMailFailure& failure) const;
    void Dialed(const std::optional<TMailFailure>& failure);
    void Encrypted();

    const TMailProtocol FProtocol;
    const TMailSecurity FSecurity;
    // The port is the one the protocol speaks TLS on from the first byte (POP3S, IMAPS).
    const bool FOnTlsPort;
    const QString FUser;
    const TMailAuth FAuth;
    const TEvents FEvents;
    TMailConnection FConnection;
    TMailStep FStep = TSessionStep::Connect;
    bool FClosed = false;
    // The SASL login under way: its mechanism, its initial response in base64, what was sent
    // last, and the reason in the server's error challenge.
    std::optional<TSaslMechanism> FMechanism;
    QByteArray FInitialResponse;
    TSaslSent FSaslSent = TSaslSent::Command;
    QString FRefusalReason;
    // The password or the token, once the source has given it, and where it came from.
    std::optional<QString> FSecret;
    TPasswordOrigin FSecretOrigin = TPasswordOrigin::Typed;
    // Last, so it goes first: a command still running is ended before the rest.
    std::unique_ptr<TPasswordSource> FSecretSource;
};
