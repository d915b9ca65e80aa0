/*
 * Carries a login from the dial through TLS and the SASL exchange, telling the session of progress
 * through FEvents. The secret's source starts before the connection, and the two meet in
 * AwaitSecret or SecretRead, whichever comes second. FStep names the stage that a failure reports,
 * so it is set before the work it describes. SaslCommand needs the secret, and SaslChallenge needs
 * SaslCommand before it. Closing is final: a secret that comes later is ignored and Fail stays
 * silent.
 */
#include "mail/login_engine.h"

#include "mail/imap_command.h"
#include "mail/login_text.h"
#include "mail/pop3_command.h"
#include "mail/secret_limits.h"

#include <QCoreApplication>

namespace {

// Why a challenge after the end of a SASL exchange fails the login.
QString ChallengeAfterEnd(TSaslMechanism mechanism) {
    return CarriesToken(mechanism)
               ? QCoreApplication::translate("TLoginEngine",
                                             "a second challenge, after the token's refusal")
               : QCoreApplication::translate("TLoginEngine",
                                             "a second challenge, after the login was cancelled");
}

// A TLS server's first bytes: a record of its alerts (0x15) or handshakes (0x16), TLS's major
// version 3 after it; no POP3 or IMAP greeting begins with these.
bool StartsWithTlsRecord(QByteArrayView bytes) {
    return bytes.size() >= 2 && (bytes[0] == '\x15' || bytes[0] == '\x16') && bytes[1] == '\x03';
}

}  // namespace

// The callbacks capture this, so the engine must stay where it was built. FOnTlsPort looks at the
// port alone, not at the security asked for: IMAP on 993 with STARTTLS sets it too, which
// AdviceFor builds on.
TLoginEngine::TLoginEngine(TMailProtocol protocol, const TMailServer& server,
                           const TMailTimeouts& timeouts, QString user, TMailAuth auth,
                           std::unique_ptr<TPasswordSource> secret, TEvents events)
    : FProtocol(protocol),
      FSecurity(server.security),
      FOnTlsPort(server.port == DefaultPort(server.protocol, TMailSecurity::Tls)),
      FUser(std::move(user)),
      FAuth(auth),
      FEvents(std::move(events)),
      FConnection(
          server, timeouts,
          {.dialed = [this](const std::optional<TMailFailure>& failure) { Dialed(failure); },
           .encrypted = [this] { Encrypted(); },
           .readable = [this] { Readable(); },
           .failed = [this](TMailFailureCause cause, const QString& detail,
                            TMailAdvice advice) { Fail(cause, detail, advice); }}),
      FSecretSource(std::move(secret)) {}

void TLoginEngine::Open() {
    if (const QString problem = UserProblem(FUser, FAuth); !problem.isEmpty()) {
        Fail(TMailFailureCause::UnusableLogin, problem);
        return;
    }
    // First, as it may run in processes of its own while this one makes the socket (with TLS,
    // that loads the TLS backend and OpenSSL) and connects.
    FSecretSource->Start([this](const TPasswordRead& read) { SecretRead(read); });
    // If the source answers before Start returns, SecretRead may already have failed the login and
    // closed the engine; there is nothing left to dial for.
    if (!FClosed) FConnection.Open();
}

void TLoginEngine::SecretRead(const TPasswordRead& read) {
    if (FClosed) return;
    if (!read.found()) {
        Fail(TMailFailureCause::PasswordUnavailable, read.error);
        return;
    }
    if (const QString problem =
            SecretProblem(read.password, FAuth, MaxSecretLength(FProtocol, FAuth));
        !problem.isEmpty()) {
        Fail(TMailFailureCause::UnusableLogin, problem);
        return;
    }
    FSecret = read.password;
    FSecretOrigin = read.origin;
    // Only a waiting session is told; a secret that comes earlier stays in FSecret until
    // AwaitSecret finds it.
    if (FStep == TSessionStep::Password) FEvents.secretReady();
}

void TLoginEngine::AwaitSecret() {
    if (FSecret) {
        FEvents.secretReady();
    } else {
        // Marks the wait: SecretRead looks for this step, and a failure meanwhile is reported
        // under it.
        FStep = TSessionStep::Password;
    }
}

void TLoginEngine::Readable() {
    if (FStep == TSessionStep::Greeting && FSecurity != TMailSecurity::Tls &&
        StartsWithTlsRecord(FConnection.Peek(2))) {
        Fail(TMailFailureCause::MalformedReply,
             QCoreApplication::translate("TLoginEngine", "a TLS record, not text"),
             TMailAdvice::SetSecurityTls);
        return;
    }
    FEvents.readable();
}

void TLoginEngine::Dialed(const std::optional<TMailFailure>& failure) {
    if (failure) {
        // The failure is passed on as it came, not through Fail, so it keeps its own step and
        // advice.
        Close();
        FEvents.failed(*failure);
        return;
    }
    if (FSecurity == TMailSecurity::Tls) {
        StartTls();
    } else {
        FStep = TSessionStep::Greeting;
    }
}

void TLoginEngine::StartTls() {
    FStep = TSessionStep::Handshake;
    FConnection.StartTls();
}

void TLoginEngine::Encrypted() {
    // Both ways to TLS end here. With TLS from the first byte the server's greeting comes next;
    // after STLS or STARTTLS there is no second greeting, so the session must carry on itself.
    if (FSecurity == TMailSecurity::Tls) {
        FStep = TSessionStep::Greeting;
    } else {
        FEvents.tlsStarted();
    }
}

QByteArray TLoginEngine::SaslCommand(
    QByteArrayView verb, TSaslMechanism mechanism,
    const std::function<bool(const QByteArray& withResponse)>& takesResponse) {
    FMechanism = mechanism;
    // Dereferences FSecret, so this may run only once the secret has come. The base64 is kept for
    // a later challenge and for masking the server's text.
    FInitialResponse = SaslInitialResponse(mechanism, FUser, *FSecret).toBase64();
    QByteArray command = verb.toByteArray() + ' ' + SaslMechanismName(mechanism);
    QByteArray withResponse = command + ' ' + FInitialResponse;
    if (takesResponse(withResponse)) {
        FSaslSent = TSaslSent::Response;
        return withResponse;
    }
    FSaslSent = TSaslSent::Command;
    return command;
}

void TLoginEngine::SaslChallenge(QByteArrayView challenge) {
    // For a password whose command went alone, the first challenge gets the response, the second
    // the cancel, and the third fails the login.
    switch (FSaslSent) {
        case TSaslSent::Command:
            FSaslSent = TSaslSent::Response;
            FEvents.sendLine(FInitialResponse);
            return;
        // A challenge after the response refuses it, and the server wants the exchange ended: a
        // password mechanism has nothing to say to it, and cancels; a token's challenge says
        // why (RFC 7628 section 3.2.2), and the server's failure follows the acknowledgement.
        case TSaslSent::Response:
            FSaslSent = TSaslSent::End;
            if (!CarriesToken(*FMechanism)) {
                FEvents.sendLine(SaslCancel);
                return;
            }
            FRefusalReason = ServerText(TokenRefusalReason(challenge).toUtf8());
            FEvents.sendLine(SaslErrorAcknowledgement(*FMechanism).toBase64());
            return;
        case TSaslSent::End:
            Fail(TMailFailureCause::MalformedReply, ChallengeAfterEnd(*FMechanism));
            return;
    }
}

QString TLoginEngine::ServerText(QByteArrayView text) const {
    // Before the secret or the SASL response exists, empty values are passed, which the mask
    // skips.
    return MaskedServerText(text, FAuth, FSecret.value_or(QString()), FInitialResponse);
}

void TLoginEngine::Fail(TMailFailureCause cause, const QString& detail, TMailAdvice advice) {
    if (FClosed) return;
    Close();
    // The connection is closed and FClosed set before the event goes out, so a handler that calls
    // Fail again causes no second event.
    TMailFailure failure{cause, FStep, detail, {}, advice};
    if (advice == TMailAdvice::None) failure.advice = AdviceFor(failure);
    FEvents.failed(failure);
}

TMailAdvice TLoginEngine::AdviceFor(const TMailFailure& failure) const {
    // Without a secret, FSecretOrigin still holds its default, so no advice may be drawn from it.
    if (LoginRefused(failure) && FSecret) return RefusalAdvice(FSecretOrigin);
    // A TLS server says nothing until the client's handshake begins.
    const bool noGreeting = failure.cause == TMailFailureCause::ExchangeTimedOut &&
                            failure.step == TSessionStep::Greeting;
    // STARTTLS set on port 993 fits this case: the client waits for a greeting and the server for
    // a handshake, until the time runs out.
    if (noGreeting && FSecurity != TMailSecurity::Tls && FOnTlsPort)
        return TMailAdvice::SetSecurityTls;
    return TMailAdvice::None;
}

void TLoginEngine::Close() {
    if (FClosed) return;
    FClosed = true;
    FConnection.Close();
}
