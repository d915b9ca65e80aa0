#include "mail/pop3_session.h"

#include "mail/certificate_names.h"
#include "mail/pop3_command.h"
#include "mail/seconds_text.h"
#include "mail/shown_text.h"

#include <QSslConfiguration>

namespace {

const char PasswordMark[] = "(password)";

// A line break in either would end the command early and start another one.
bool BreaksLine(const QString& text) {
    return text.contains('\r') || text.contains('\n') || text.contains(QChar(0));
}

QString UserProblem(const QString& user) {
    if (user.isEmpty()) return "the user name is empty";
    if (BreaksLine(user)) return "the user name holds a line break or a NUL";
    return {};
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

TPop3Session::TPop3Session(const TMailServer& server, QString user,
                           std::unique_ptr<TPasswordSource> password, const TPop3Timeouts& timeouts)
    : FServer(server),
      FUser(std::move(user)),
      FTimeouts(timeouts),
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
    FExchangeTimer.setSingleShot(true);
    // Precise: a coarse timer may fire 5 % late, past the promised bound.
    FExchangeTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&FExchangeTimer, &QTimer::timeout, &FLoop, [this] {
        Fail(TMailFailureCause::ExchangeTimedOut, SecondsText(FTimeouts.exchange));
    });
    FExchangeTimer.start(FTimeouts.exchange);

    // First, as it runs in processes of its own while this one makes the socket (with TLS, that
    // loads the TLS backend and OpenSSL) and connects.
    FPasswordSource->Start([this](const TPasswordRead& read) { PasswordRead(read); });
    if (FResult) return;

    if (FServer.security == TMailSecurity::None) {
        // A QSslSocket loads the TLS backend and OpenSSL as it is made; plain POP3 needs neither.
        FSocket = std::make_unique<QTcpSocket>();
    } else {
        auto socket = std::make_unique<QSslSocket>();
        // Verification is never switched off: only the CA store can be widened.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        tls.addCaCertificates(FServer.caCertificates);
        socket->setSslConfiguration(tls);
        // The connection is made to an address, but the certificate must name the host.
        socket->setPeerVerifyName(FServer.host);
        QObject::connect(socket.get(), &QSslSocket::encrypted, &FLoop, [this] { Encrypted(); });
        QObject::connect(socket.get(), &QSslSocket::sslErrors, &FLoop,
                         [this](const QList<QSslError>& errors) {
                             for (const QSslError& error : errors) {
                                 FCertificateErrors << error.errorString();
                             }
                         });
        FTlsSocket = socket.get();
        FSocket = std::move(socket);
    }

    // All connections have the loop as context, so Finish() can cut them in one go.
    QObject::connect(FSocket.get(), &QTcpSocket::readyRead, &FLoop, [this] { ReadReply(); });
    QObject::connect(FSocket.get(), &QTcpSocket::errorOccurred, &FLoop,
                     [this](QAbstractSocket::SocketError error) { SocketFailed(error); });

    FDialer.Dial(*FSocket, FServer.host, FServer.port, FTimeouts.connect,
                 [this](const std::optional<TMailFailure>& failure) { Dialed(failure); });
}

void TPop3Session::PasswordRead(const TPasswordRead& read) {
    if (FResult) return;
    if (!read.error.isEmpty()) {
        Fail(TMailFailureCause::PasswordUnavailable, read.error);
        return;
    }
    if (BreaksLine(read.password)) {
        Fail(TMailFailureCause::UnusableLogin, "the password holds a line break or a NUL");
        return;
    }
    if (read.password.toUtf8().size() > MaxPasswordLength) {
        Fail(TMailFailureCause::UnusableLogin,
             "the password is longer than " + QString::number(MaxPasswordLength) + " octets");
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
        FTlsSocket->startClientEncryption();
    } else {
        FStep = TMailStep::Greeting;
    }
}

void TPop3Session::Encrypted() {
    // Qt has checked the chain and the host name, but would take the common name beside
    // alternative names that do not fit.
    if (const QString problem = CertificateNameProblem(FTlsSocket->peerCertificate(), FServer.host);
        !problem.isEmpty()) {
        Fail(TMailFailureCause::CertificateRejected, ServerText(problem.toUtf8()));
        return;
    }
    if (FServer.security == TMailSecurity::Tls) {
        FStep = TMailStep::Greeting;
    } else {
        Send(TMailStep::User, "USER " + FUser.toUtf8());
    }
}

void TPop3Session::ReadReply() {
    if (FResult) return;
    FReceived += FSocket->readAll();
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
            FTlsSocket->startClientEncryption();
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
    FSocket->write(command + CommandLineEnd);
}

void TPop3Session::SocketFailed(QAbstractSocket::SocketError error) {
    // While connecting, a failed address is the dialer's: it tries the next one.
    if (FResult || FStep == TMailStep::Connect) return;
    switch (error) {
        case QAbstractSocket::RemoteHostClosedError:
            // The last reply may have come with the close.
            ReadReply();
            if (!FResult) Fail(TMailFailureCause::ClosedByServer);
            return;
        case QAbstractSocket::SslHandshakeFailedError:
            if (!FCertificateErrors.isEmpty()) {
                Fail(TMailFailureCause::CertificateRejected, FCertificateErrors.join("; "));
                return;
            }
            Fail(TMailFailureCause::TlsFailed, FSocket->errorString());
            return;
        default:
            Fail(FStep == TMailStep::Handshake ? TMailFailureCause::TlsFailed
                                               : TMailFailureCause::NetworkError,
                 FSocket->errorString());
            return;
    }
}

void TPop3Session::Fail(TMailFailureCause cause, const QString& detail) {
    Finish(TMailCheckResult::Failed({cause, FStep, detail}));
}

void TPop3Session::Finish(const TMailCheckResult& result) {
    if (FResult) return;
    FResult = result;
    FDialer.Stop();
    FExchangeTimer.stop();
    // The socket is not made yet when the password fails at once.
    if (FSocket) {
        QObject::disconnect(FSocket.get(), nullptr, &FLoop, nullptr);
        // After QUIT as after a failure: nothing more is said, so the next check starts afresh.
        FSocket->abort();
    }
    FLoop.quit();
}

QString TPop3Session::ServerText(QByteArrayView text) const {
    QByteArray bytes = text.toByteArray();
    // A server may echo what it was sent.
    if (FPassword && !FPassword->isEmpty()) bytes.replace(FPassword->toUtf8(), PasswordMark);
    return ShownText(QString::fromUtf8(bytes));
}
