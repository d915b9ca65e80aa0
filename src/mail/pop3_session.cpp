#include "mail/pop3_session.h"

#include "mail/login_text.h"
#include "mail/pop3_command.h"
#include "mail/shown_text.h"

namespace {

const char PasswordMark[] = "(password)";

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

TPop3Session::TPop3Session(const TMailServer& server, QString user,
                           std::unique_ptr<TPasswordSource> password, const TMailTimeouts& timeouts)
    : FServer(server),
      FUser(std::move(user)),
      FConnection(
          server, timeouts,
          {.dialed = [this](const std::optional<TMailFailure>& failure) { Dialed(failure); },
           .encrypted = [this] { Encrypted(); },
           .readable = [this] { ReadReply(); },
           .failed = [this](TMailFailureCause cause,
                            const QString& detail) { Fail(cause, detail); }}),
      FPasswordSource(std::move(password)) {}

TMailCheckResult TPop3Session::Run() {
    if (const QString problem = UserProblem(FUser); !problem.isEmpty()) {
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
    if (const QString problem = SecretProblem(read.password, "password", MaxPasswordLength);
        !problem.isEmpty()) {
        Fail(TMailFailureCause::UnusableLogin, problem);
        return;
    }
    FPassword = read.password;
    if (FStep == TMailStep::Password) SendPass();
}

void TPop3Session::SendPass() {
    Send(TMailStep::Pass, PassCommand + FPassword->toUtf8());
}

void TPop3Session::Dialed(const std::optional<TMailFailure>& failure) {
    if (failure) {
        Finish(TMailCheckResult::Failed(*failure));
        return;
    }
    if (FServer.security == TMailSecurity::Tls) {
        FStep = TMailStep::Handshake;
        FConnection.StartTls();
    } else {
        FStep = TMailStep::Greeting;
    }
}

void TPop3Session::Encrypted() {
    if (FServer.security == TMailSecurity::Tls) {
        FStep = TMailStep::Greeting;
    } else {
        Send(TMailStep::User, "USER " + FUser.toUtf8());
    }
}

void TPop3Session::ReadReply() {
    if (FResult) return;
    FReceived += FConnection.ReadAll();
    const TReplyLineScan scan = ScanReplyLine(FReceived);
    if (scan.state == TReplyLineScan::Incomplete) return;
    if (scan.state == TReplyLineScan::TooLong) {
        Fail(TMailFailureCause::MalformedReply, MalformedDetail(TReplyKind::TooLong));
        return;
    }
    const QByteArray line = FReceived.first(scan.length);
    FReceived.remove(0, scan.length);
    // The exchange is lockstep: a second line is not an answer to anything, and after STLS
    // it would be plain text smuggled in ahead of the TLS session.
    if (!FReceived.isEmpty()) {
        Fail(TMailFailureCause::MalformedReply, "more than one line for one command");
        return;
    }
    HandleReply(ReadReplyLine(line));
}

void TPop3Session::HandleReply(const TPop3Reply& reply) {
    switch (reply.kind) {
        case TReplyKind::Positive:
            Advance(reply.text);
            return;
        case TReplyKind::Negative:
            Fail(FStep == TMailStep::StartTls ? TMailFailureCause::StlsNotOffered
                                              : TMailFailureCause::Refused,
                 ServerText(reply.text));
            return;
        default:
            Fail(TMailFailureCause::MalformedReply, MalformedDetail(reply.kind));
            return;
    }
}

void TPop3Session::Advance(QByteArrayView text) {
    switch (FStep) {
        case TMailStep::Greeting:
            if (FServer.security == TMailSecurity::StartTls) {
                Send(TMailStep::StartTls, "STLS");
            } else {
                Send(TMailStep::User, "USER " + FUser.toUtf8());
            }
            return;
        case TMailStep::StartTls:
            FStep = TMailStep::Handshake;
            FConnection.StartTls();
            return;
        case TMailStep::User:
            if (FPassword) {
                SendPass();
            } else {
                FStep = TMailStep::Password;
            }
            return;
        case TMailStep::Pass:
            Send(TMailStep::Stat, "STAT");
            return;
        case TMailStep::Stat:
            if (const std::optional<qint32> count = ReadStatCount(text)) {
                FCount = *count;
                Send(TMailStep::Quit, "QUIT");
            } else {
                Fail(TMailFailureCause::MalformedReply,
                     "no message count that fits 32 bits in \"" + ServerText(text) + "\"");
            }
            return;
        case TMailStep::Quit:
            Finish(TMailCheckResult::Count(FCount));
            return;
        case TMailStep::Connect:
        case TMailStep::Handshake:
            Fail(TMailFailureCause::MalformedReply, "a reply before the connection was ready");
            return;
        case TMailStep::Password:
            Fail(TMailFailureCause::MalformedReply, "a reply to no command, before PASS");
            return;
        // Not steps of a POP3 session with USER and PASS.
        case TMailStep::Capa:
        case TMailStep::Auth:
        case TMailStep::Capability:
        case TMailStep::ImapStartTls:
        case TMailStep::Authenticate:
        case TMailStep::Login:
        case TMailStep::Status:
        case TMailStep::Examine:
        case TMailStep::Idle:
        case TMailStep::Logout:
            Fail(TMailFailureCause::MalformedReply, "a reply to no command");
            return;
    }
}

void TPop3Session::Send(TMailStep next, const QByteArray& command) {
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
    QByteArray bytes = text.toByteArray();
    // A server may echo what it was sent.
    if (FPassword && !FPassword->isEmpty()) bytes.replace(FPassword->toUtf8(), PasswordMark);
    return ShownText(QString::fromUtf8(bytes));
}
