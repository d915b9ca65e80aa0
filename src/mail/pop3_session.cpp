#include "mail/pop3_session.h"

#include "mail/login_text.h"
#include "mail/pop3_command.h"

namespace {

const char TokenMechanisms[] = "OAUTHBEARER or XOAUTH2";

// RFC 2449 section 8 and RFC 3206: [IN-USE] says another session (the user's mail client, most
// often) holds the maildrop; [LOGIN-DELAY], that the last login was too recent.
const TLoginRefusalCodes RefusalCodes = {.wrongSecret = {"AUTH"},
                                         .busy = {"IN-USE", "LOGIN-DELAY", "SYS/TEMP"}};

// The server's text after what the client knows of the failure, when it has any.
QString Joined(const QString& known, const QString& serverText) {
    if (known.isEmpty()) return serverText;
    return serverText.isEmpty() ? known : known + ": " + serverText;
}

QString MalformedDetail(TReplyKind kind) {
    switch (kind) {
        case TReplyKind::TooLong:
            return "a line longer than " + QString::number(MaxReplyLineLength) + " octets";
        case TReplyKind::BadLineEnd:
            return "a line not ended by CRLF";
        default:
            return "no +OK or -ERR at the start of the line";
    }
}

}  // namespace

TPop3Session::TPop3Session(const TMailServer& server, QString user, TMailAuth auth,
                           std::unique_ptr<TPasswordSource> password, const TMailTimeouts& timeouts)
    : FServer(server),
      FUser(std::move(user)),
      FAuth(auth),
      FConnection(
          server, timeouts,
          {.dialed = [this](const std::optional<TMailFailure>& failure) { Dialed(failure); },
           .encrypted = [this] { Encrypted(); },
           .readable = [this] { ReadReply(); },
           .failed = [this](TMailFailureCause cause,
                            const QString& detail) { Fail(cause, detail); }}),
      FPasswordSource(std::move(password)) {}

TMailCheckResult TPop3Session::Run() {
    if (const QString problem = UserProblem(FUser, FAuth); !problem.isEmpty()) {
        return TMailCheckResult::Failed({TMailFailureCause::UnusableLogin, FStep, problem});
    }
    Start();
    if (!FResult) FLoop.exec(QEventLoop::ExcludeUserInputEvents);
    return *FResult;
}

void TPop3Session::Start() {
    // First, as it runs in processes of its own while this one makes the socket (with TLS, that
    // loads the TLS backend and OpenSSL) and connects.
    FPasswordSource->Start([this](const TPasswordRead& read) { PasswordRead(read); });
    if (FResult) return;
    FConnection.Open();
}

void TPop3Session::PasswordRead(const TPasswordRead& read) {
    if (FResult) return;
    if (!read.error.isEmpty()) {
        Fail(TMailFailureCause::PasswordUnavailable, read.error);
        return;
    }
    const qsizetype limit = FAuth == TMailAuth::OAuth2 ? MaxAccessTokenLength : MaxPasswordLength;
    if (const QString problem = SecretProblem(read.password, FAuth, limit); !problem.isEmpty()) {
        Fail(TMailFailureCause::UnusableLogin, problem);
        return;
    }
    FPassword = read.password;
    if (FStep == TSessionStep::Password) SendSecret();
}

void TPop3Session::StartLogin() {
    if (FAuth == TMailAuth::OAuth2) {
        Send(TPop3Step::Capa, "CAPA");
    } else {
        Send(TPop3Step::User, "USER " + FUser.toUtf8());
    }
}

void TPop3Session::SendSecret() {
    if (FAuth == TMailAuth::OAuth2) {
        SendAuth();
    } else {
        Send(TPop3Step::Pass, PassCommand + FPassword->toUtf8());
    }
}

void TPop3Session::SendAuth() {
    const QByteArray command = "AUTH " + SaslMechanismName(*FMechanism);
    FSaslResponse = SaslInitialResponse(*FMechanism, FUser, *FPassword).toBase64();
    const QByteArray withResponse = command + ' ' + FSaslResponse;
    // RFC 5034 section 4: the initial response may not make AUTH longer than a command line; a
    // longer one (a JWT, mostly) follows on its own line once the server asks with "+".
    if (withResponse.size() + CommandLineEndLength <= MaxCommandLineLength) {
        FAuthSent = TSaslSent::Response;
        Send(TPop3Step::Auth, withResponse);
    } else {
        FAuthSent = TSaslSent::Command;
        Send(TPop3Step::Auth, command);
    }
}

void TPop3Session::Dialed(const std::optional<TMailFailure>& failure) {
    if (failure) {
        Finish(TMailCheckResult::Failed(*failure));
        return;
    }
    if (FServer.security == TMailSecurity::Tls) {
        FStep = TSessionStep::Handshake;
        FConnection.StartTls();
    } else {
        FStep = TSessionStep::Greeting;
    }
}

void TPop3Session::Encrypted() {
    if (FServer.security == TMailSecurity::Tls) {
        FStep = TSessionStep::Greeting;
    } else {
        StartLogin();
    }
}

void TPop3Session::ReadReply() {
    if (FResult) return;
    FReceived += FConnection.ReadAll();
    if (FReadingCapabilities) {
        ReadCapabilities();
        return;
    }
    const TReplyLineScan scan = ScanReplyLine(FReceived);
    if (scan.state == TReplyLineScan::Incomplete) return;
    if (scan.state == TReplyLineScan::TooLong) {
        Fail(TMailFailureCause::MalformedReply, MalformedDetail(TReplyKind::TooLong));
        return;
    }
    const QByteArray line = FReceived.first(scan.length);
    FReceived.remove(0, scan.length);
    const TPop3Reply reply = ReadReplyLine(line);
    // CAPA's +OK comes with its list.
    if (FStep == TPop3Step::Capa && reply.kind == TReplyKind::Positive) {
        FReadingCapabilities = true;
        ReadCapabilities();
        return;
    }
    // The exchange is lockstep: a second line is not an answer to anything, and after STLS
    // it would be plain text smuggled in ahead of the TLS session.
    if (!FReceived.isEmpty()) {
        Fail(TMailFailureCause::MalformedReply, "more than one line for one command");
        return;
    }
    HandleReply(reply);
}

void TPop3Session::ReadCapabilities() {
    const TMultiLineBody body = ReadMultiLineBody(FReceived);
    switch (body.state) {
        case TMultiLineBody::Incomplete:
            return;
        case TMultiLineBody::Complete:
            break;
        case TMultiLineBody::TooManyLines:
            Fail(TMailFailureCause::MalformedReply,
                 "more than " + QString::number(MaxMultiLineBodyLines) + " lines");
            return;
        case TMultiLineBody::TooLong:
            Fail(TMailFailureCause::MalformedReply,
                 "more than " + QString::number(MaxMultiLineBodyLength) + " octets");
            return;
        case TMultiLineBody::LineTooLong:
            Fail(TMailFailureCause::MalformedReply, MalformedDetail(TReplyKind::TooLong));
            return;
        case TMultiLineBody::BadLineEnd:
            Fail(TMailFailureCause::MalformedReply, MalformedDetail(TReplyKind::BadLineEnd));
            return;
    }
    if (body.length != FReceived.size()) {
        Fail(TMailFailureCause::MalformedReply, "more than one reply for one command");
        return;
    }
    FMechanism = ChooseTokenMechanism(SaslMechanisms(body.lines));
    FReadingCapabilities = false;
    FReceived.clear();
    if (!FMechanism) {
        Fail(TMailFailureCause::MechanismNotOffered, TokenMechanisms);
    } else if (FPassword) {
        SendAuth();
    } else {
        FStep = TSessionStep::Password;
    }
}

void TPop3Session::HandleReply(const TPop3Reply& reply) {
    switch (reply.kind) {
        case TReplyKind::Positive:
            Advance(reply.text);
            return;
        case TReplyKind::Negative:
            Refused(reply.text);
            return;
        case TReplyKind::Continuation:
            if (FStep == TPop3Step::Auth) {
                Continue(reply.text);
                return;
            }
            [[fallthrough]];
        default:
            Fail(TMailFailureCause::MalformedReply, MalformedDetail(reply.kind));
            return;
    }
}

void TPop3Session::Advance(QByteArrayView text) {
    if (const TSessionStep* step = FStep.session()) {
        AdvanceBeforeCommands(*step);
        return;
    }
    switch (*FStep.pop3()) {
        case TPop3Step::StartTls:
            FStep = TSessionStep::Handshake;
            FConnection.StartTls();
            return;
        case TPop3Step::User:
            if (FPassword) {
                SendSecret();
            } else {
                FStep = TSessionStep::Password;
            }
            return;
        case TPop3Step::Pass:
        case TPop3Step::Auth:
            Send(TPop3Step::Stat, "STAT");
            return;
        case TPop3Step::Stat:
            if (const std::optional<qint32> count = ReadStatCount(text)) {
                FCount = *count;
                Send(TPop3Step::Quit, "QUIT");
            } else {
                Fail(TMailFailureCause::MalformedReply,
                     "no message count that fits 32 bits in \"" + ServerText(text) + "\"");
            }
            return;
        case TPop3Step::Quit:
            Finish(TMailCheckResult::Count(FCount));
            return;
        // CAPA's +OK is read with its list (ReadReply).
        case TPop3Step::Capa:
            Fail(TMailFailureCause::MalformedReply, "a reply to no command");
            return;
    }
}

void TPop3Session::AdvanceBeforeCommands(TSessionStep step) {
    switch (step) {
        case TSessionStep::Greeting:
            if (FServer.security == TMailSecurity::StartTls) {
                Send(TPop3Step::StartTls, "STLS");
            } else {
                StartLogin();
            }
            return;
        case TSessionStep::Connect:
        case TSessionStep::Handshake:
            Fail(TMailFailureCause::MalformedReply, "a reply before the connection was ready");
            return;
        case TSessionStep::Password:
            Fail(TMailFailureCause::MalformedReply, "a reply to no command, before the login");
            return;
    }
}

void TPop3Session::Refused(QByteArrayView text) {
    const QString shown = ServerText(text);
    if (FStep == TPop3Step::StartTls) {
        Fail(TMailFailureCause::StlsNotOffered, shown);
    } else if (FStep == TPop3Step::Capa) {
        // No CAPA at all offers no SASL either.
        Fail(TMailFailureCause::MechanismNotOffered, Joined(TokenMechanisms, shown));
    } else if (FStep == TPop3Step::Pass) {
        Fail(LoginRefusalCause(ResponseCode(text), RefusalCodes), shown);
    } else if (FStep == TPop3Step::Auth) {
        Fail(LoginRefusalCause(ResponseCode(text), RefusalCodes), Joined(FRefusalReason, shown));
    } else {
        Fail(TMailFailureCause::Refused, shown);
    }
}

void TPop3Session::Continue(QByteArrayView text) {
    switch (FAuthSent) {
        case TSaslSent::Command:
            FAuthSent = TSaslSent::Response;
            Send(TPop3Step::Auth, FSaslResponse);
            return;
        // A challenge after the token refuses it (RFC 7628 section 3.2.2); the exchange ends
        // with the server's -ERR once it is answered.
        case TSaslSent::Response:
            FRefusalReason = ServerText(TokenRefusalReason(text).toUtf8());
            FAuthSent = TSaslSent::End;
            Send(TPop3Step::Auth, SaslErrorAcknowledgement(*FMechanism).toBase64());
            return;
        case TSaslSent::End:
            Fail(TMailFailureCause::MalformedReply, ChallengeAfterEnd(*FMechanism));
            return;
    }
}

void TPop3Session::Send(TPop3Step next, const QByteArray& command) {
    FStep = next;
    FConnection.Write(command + CommandLineEnd);
}

void TPop3Session::Fail(TMailFailureCause cause, const QString& detail) {
    Finish(TMailCheckResult::Failed({cause, FStep, detail}));
}

void TPop3Session::Finish(const TMailCheckResult& result) {
    if (FResult) return;
    FResult = result;
    FConnection.Close();
    FLoop.quit();
}

QString TPop3Session::ServerText(QByteArrayView text) const {
    return MaskedServerText(text, FAuth, FPassword.value_or(QString()), FSaslResponse);
}
