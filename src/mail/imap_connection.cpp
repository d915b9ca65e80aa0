#include "mail/imap_connection.h"

#include "mail/login_text.h"

#include <QScopedValueRollback>
#include <QStringList>

namespace {

const char TagPrefix[] = "a";
const char TokenMechanisms[] = "OAUTHBEARER or XOAUTH2";
const char AuthPrefix[] = "AUTH=";

// RFC 5530: [UNAVAILABLE] says the server cannot log anyone in for now, e.g. with too many
// connections; [INUSE], that another session holds what the login needs.
const TLoginRefusalCodes RefusalCodes = {.wrongSecret = {"AUTHENTICATIONFAILED"},
                                         .busy = {"UNAVAILABLE", "INUSE"}};

QStringList Mechanisms(const QList<QByteArray>& capabilities) {
    QStringList mechanisms;
    for (const QByteArray& capability : capabilities) {
        if (capability.startsWith(AuthPrefix)) {
            mechanisms << QString::fromLatin1(capability.sliced(qsizetype(sizeof AuthPrefix) - 1));
        }
    }
    return mechanisms;
}

}  // namespace

TImapConnection::TImapConnection(const TMailServer& server, const TMailTimeouts& timeouts,
                                 QString user, TMailAuth auth,
                                 std::unique_ptr<TPasswordSource> secret, TEvents events)
    : FUser(std::move(user)),
      FAuth(auth),
      FEvents(std::move(events)),
      FSecurity(server.security),
      FConnection(
          server, timeouts,
          {.dialed = [this](const std::optional<TMailFailure>& failure) { Dialed(failure); },
           .encrypted = [this] { Encrypted(); },
           .readable = [this] { Readable(); },
           .failed = [this](TMailFailureCause cause,
                            const QString& detail) { Fail(cause, detail); }}),
      FSecretSource(std::move(secret)) {}

void TImapConnection::Open() {
    if (const QString problem = UserProblem(FUser, FAuth); !problem.isEmpty()) {
        Fail(TMailFailureCause::UnusableLogin, problem);
        return;
    }
    // First, as it may run in processes of its own while the connection is made.
    FSecretSource->Start([this](const TPasswordRead& read) { SecretRead(read); });
    if (!FClosed) FConnection.Open();
}

void TImapConnection::SecretRead(const TPasswordRead& read) {
    if (FClosed) return;
    if (!read.error.isEmpty()) {
        Fail(TMailFailureCause::PasswordUnavailable, read.error);
        return;
    }
    if (const QString problem = SecretProblem(read.password, FAuth, MaxImapSecretLength);
        !problem.isEmpty()) {
        Fail(TMailFailureCause::UnusableLogin, problem);
        return;
    }
    FSecret = read.password;
    if (FServerReady) LogIn();
}

void TImapConnection::Dialed(const std::optional<TMailFailure>& failure) {
    if (failure) {
        Close();
        FEvents.failed(*failure);
        return;
    }
    if (FSecurity == TMailSecurity::Tls) {
        FStep = TSessionStep::Handshake;
        FConnection.StartTls();
    } else {
        FStep = TSessionStep::Greeting;
    }
}

void TImapConnection::Encrypted() {
    if (FSecurity == TMailSecurity::Tls) {
        FStep = TSessionStep::Greeting;
        return;
    }
    FTlsStarted = true;
    Send(TImapStep::Capability, "CAPABILITY");
}

void TImapConnection::Readable() {
    if (FClosed) return;
    FReceived += FConnection.ReadAll();
    if (FReading) return;
    const QScopedValueRollback reading(FReading, true);
    // Read from the front without moving the rest after each response.
    qsizetype start = 0;
    while (!FClosed) {
        const QByteArrayView pending = QByteArrayView(FReceived).sliced(start);
        const TImapResponseScan scan = ScanImapResponse(pending);
        if (scan.state == TImapResponseScan::Incomplete) break;
        if (scan.state != TImapResponseScan::Complete) {
            Fail(TMailFailureCause::MalformedReply, ScanProblem(scan.state));
            return;
        }
        const QByteArray response = pending.first(scan.length).toByteArray();
        start += scan.length;
        const bool startsTls = FStep == TImapStep::StartTls;
        Handle(ReadImapResponse(response));
        // Plain text after STARTTLS's OK would be smuggled in ahead of the TLS session.
        if (startsTls && FStep == TSessionStep::Handshake && start < FReceived.size()) {
            Fail(TMailFailureCause::MalformedReply, "bytes after the STARTTLS reply");
            return;
        }
    }
    if (!FClosed) FReceived.remove(0, start);
}

void TImapConnection::Handle(const TImapResponse& response) {
    if (response.kind == TImapResponseKind::Malformed) {
        Fail(TMailFailureCause::MalformedReply, ServerText(response.problem.toUtf8()));
        return;
    }
    if (FStep == TSessionStep::Connect || FStep == TSessionStep::Handshake) {
        Fail(TMailFailureCause::MalformedReply, "a response before the connection was ready");
        return;
    }
    if (FStep == TSessionStep::Greeting) {
        Greeted(response);
        return;
    }
    switch (response.kind) {
        case TImapResponseKind::Untagged:
            if (!FNewsUnbounded && ++FUntaggedCount > MaxUntaggedPerCommand) {
                Fail(TMailFailureCause::MalformedReply, "more than " +
                                                            QString::number(MaxUntaggedPerCommand) +
                                                            " untagged responses to one command");
                return;
            }
            if (response.data == TImapData::Capability) FCapabilities = response.capabilities;
            if (FLoggedIn) FEvents.untagged(response);
            return;
        case TImapResponseKind::Continuation:
            if (FLoggedIn) {
                FEvents.continuation(response);
            } else if (FStep == TImapStep::Authenticate) {
                Continued(response);
            } else {
                Fail(TMailFailureCause::MalformedReply, "a continuation request to no command");
            }
            return;
        case TImapResponseKind::Tagged:
            if (FTag.isEmpty() || response.tag != FTag) {
                Fail(TMailFailureCause::MalformedReply,
                     "a tagged response to no command: " + ServerText(response.tag));
                return;
            }
            if (response.condition != TImapCondition::Ok) {
                Refused(response);
                return;
            }
            FTag.clear();
            if (!response.capabilities.isEmpty()) FCapabilities = response.capabilities;
            if (FLoggedIn) {
                FEvents.completed(response);
            } else {
                Completed(response);
            }
            return;
        case TImapResponseKind::Malformed:
            return;
    }
}

void TImapConnection::Greeted(const TImapResponse& response) {
    if (response.kind != TImapResponseKind::Untagged) {
        Fail(TMailFailureCause::MalformedReply, "no \"* OK\", \"* PREAUTH\" or \"* BYE\"");
        return;
    }
    switch (response.condition) {
        case TImapCondition::Bye:
            Fail(TMailFailureCause::Refused, ServerText(response.text));
            return;
        case TImapCondition::Preauth:
            // RFC 9051 allows no STARTTLS after it: the session would stay plain.
            if (FSecurity != TMailSecurity::Tls) {
                Fail(TMailFailureCause::PreauthWithoutTls);
                return;
            }
            FPreauthenticated = true;
            break;
        case TImapCondition::Ok:
            break;
        default:
            Fail(TMailFailureCause::MalformedReply, "no \"* OK\", \"* PREAUTH\" or \"* BYE\"");
            return;
    }
    FCapabilities = response.capabilities;
    if (FCapabilities.isEmpty()) {
        Send(TImapStep::Capability, "CAPABILITY");
    } else {
        CapabilitiesKnown();
    }
}

void TImapConnection::Completed(const TImapResponse& response) {
    if (FStep == TImapStep::Capability) {
        CapabilitiesKnown();
    } else if (FStep == TImapStep::StartTls) {
        // What the server said before TLS may have been forged: it is asked again after.
        FCapabilities.clear();
        FStep = TSessionStep::Handshake;
        FConnection.StartTls();
    } else if (LoginStep()) {
        FLoggedIn = true;
        FEvents.loggedIn();
    } else {
        Fail(TMailFailureCause::MalformedReply,
             "an unexpected completion: " + ServerText(response.text));
    }
}

void TImapConnection::Refused(const TImapResponse& response) {
    if (FStep == TImapStep::StartTls) {
        Fail(TMailFailureCause::StlsNotOffered, ServerText(response.text));
        return;
    }
    const TMailFailureCause cause =
        LoginStep() ? LoginRefusalCause(response.code, RefusalCodes) : TMailFailureCause::Refused;
    // A refused token's challenge says why; the tagged text is only the server's summary.
    if (!FRefusalReason.isEmpty()) {
        Fail(cause, FRefusalReason);
        return;
    }
    QString detail = ServerText(response.text);
    if (!response.code.isEmpty()) detail = "[" + ServerText(response.code) + "] " + detail;
    Fail(cause, detail);
}

void TImapConnection::CapabilitiesKnown() {
    if (FPreauthenticated) {
        FLoggedIn = true;
        FEvents.loggedIn();
        return;
    }
    if (FSecurity == TMailSecurity::StartTls && !FTlsStarted) {
        if (!Offers("STARTTLS")) {
            FStep = TImapStep::Capability;
            Fail(TMailFailureCause::StlsNotOffered);
            return;
        }
        Send(TImapStep::StartTls, "STARTTLS");
        return;
    }
    FServerReady = true;
    if (FSecret) {
        LogIn();
    } else {
        FStep = TSessionStep::Password;
    }
}

void TImapConnection::LogIn() {
    if (FAuth == TMailAuth::OAuth2) {
        LogInWithToken();
    } else {
        LogInWithPassword();
    }
}

void TImapConnection::LogInWithPassword() {
    if (Offers("LOGINDISABLED")) {
        FStep = TImapStep::Login;
        Fail(TMailFailureCause::LoginDisabled);
        return;
    }
    if (Offers("AUTH=PLAIN")) {
        Authenticate(TSaslMechanism::Plain);
        return;
    }
    const std::optional<QByteArray> user = StringArgument(FUser, Literals());
    const std::optional<QByteArray> password = StringArgument(*FSecret, Literals());
    if (!user || !password) {
        FStep = TImapStep::Login;
        Fail(TMailFailureCause::UnusableLogin,
             "the user name or password is not ASCII, and the server offers neither AUTH=PLAIN "
             "nor LITERAL+ to carry it");
        return;
    }
    Send(TImapStep::Login, "LOGIN " + *user + " " + *password);
}

void TImapConnection::LogInWithToken() {
    const std::optional<TSaslMechanism> mechanism = ChooseTokenMechanism(Mechanisms(FCapabilities));
    if (!mechanism) {
        FStep = TImapStep::Authenticate;
        Fail(TMailFailureCause::MechanismNotOffered, TokenMechanisms);
        return;
    }
    Authenticate(*mechanism);
}

void TImapConnection::Authenticate(TSaslMechanism mechanism) {
    FMechanism = mechanism;
    FInitialResponse = SaslInitialResponse(mechanism, FUser, *FSecret).toBase64();
    QByteArray command = "AUTHENTICATE " + SaslMechanismName(mechanism);
    // With SASL-IR (RFC 4959) the response goes in the command, saving a round trip.
    FSaslSent = TSaslSent::Command;
    if (Offers("SASL-IR")) {
        command += " " + FInitialResponse;
        FSaslSent = TSaslSent::Response;
    }
    Send(TImapStep::Authenticate, command);
}

void TImapConnection::Continued(const TImapResponse& response) {
    switch (FSaslSent) {
        case TSaslSent::Command:
            FSaslSent = TSaslSent::Response;
            SendLine(FInitialResponse);
            return;
        // A challenge after the response: the server refuses it and wants the exchange ended. A
        // password mechanism has nothing to say to it, and cancels.
        case TSaslSent::Response:
            FSaslSent = TSaslSent::End;
            if (FMechanism == TSaslMechanism::Plain) {
                SendLine("*");
                return;
            }
            FRefusalReason = ServerText(TokenRefusalReason(response.text).toUtf8());
            SendLine(SaslErrorAcknowledgement(*FMechanism).toBase64());
            return;
        case TSaslSent::End:
            Fail(TMailFailureCause::MalformedReply, ChallengeAfterEnd(*FMechanism));
            return;
    }
}

void TImapConnection::Send(TImapStep step, const QByteArray& command) {
    FStep = step;
    FUntaggedCount = 0;
    FNewsUnbounded = false;
    FTag = TagPrefix + QByteArray::number(++FTagCount);
    FConnection.Write(FTag + " " + command + ImapLineEnd);
}

void TImapConnection::SendLine(const QByteArray& line) {
    FConnection.Write(line + ImapLineEnd);
}

bool TImapConnection::Offers(QByteArrayView capability) const {
    return FCapabilities.contains(capability.toByteArray().toUpper());
}

bool TImapConnection::LoginStep() const {
    return FStep == TImapStep::Authenticate || FStep == TImapStep::Login;
}

TLiteralSupport TImapConnection::Literals() const {
    if (Offers("LITERAL+")) return TLiteralSupport::Plus;
    if (Offers("LITERAL-")) return TLiteralSupport::Minus;
    return TLiteralSupport::None;
}

void TImapConnection::Fail(TMailFailureCause cause, const QString& detail) {
    if (FClosed) return;
    Close();
    FEvents.failed({cause, FStep, detail});
}

void TImapConnection::Close() {
    if (FClosed) return;
    FClosed = true;
    FConnection.Close();
}

QString TImapConnection::ServerText(QByteArrayView text) const {
    return MaskedServerText(text, FAuth, FSecret.value_or(QString()), FInitialResponse);
}
