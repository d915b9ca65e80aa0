#include "mail/mail_connection.h"

#include "mail/certificate_names.h"
#include "mail/core/shown_text.h"
#include "mail/seconds_text.h"

#include <QSslConfiguration>

namespace {

// The chain ends at a CA that none the connection trusts vouches for: a private or self-made CA.
bool IssuerUnknown(QSslError::SslError error) {
    switch (error) {
        case QSslError::UnableToGetIssuerCertificate:
        case QSslError::UnableToGetLocalIssuerCertificate:
        case QSslError::UnableToVerifyFirstCertificate:
        case QSslError::SelfSignedCertificate:
        case QSslError::SelfSignedCertificateInChain:
            return true;
        default:
            return false;
    }
}

// OpenSSL's reason when the server's first bytes are no TLS record, e.g. a POP3 or IMAP greeting
// in plain text: its record header would carry no TLS version.
constexpr char PlainTextReason[] = "wrong version number";

}  // namespace

TMailConnection::TMailConnection(const TMailServer& server, const TMailTimeouts& timeouts,
                                 TEvents events)
    : FServer(server), FTimeouts(timeouts), FEvents(std::move(events)) {}

void TMailConnection::Open() {
    FExchangeTimer.setSingleShot(true);
    // Precise: a coarse timer may fire 5 % late, past the promised bound.
    FExchangeTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&FExchangeTimer, &QTimer::timeout, &FContext, [this] {
        Fail(TMailFailureCause::ExchangeTimedOut, SecondsText(FTimeouts.exchange));
    });
    FExchangeTimer.start(FTimeouts.exchange);

    if (FServer.security == TMailSecurity::None) {
        // A QSslSocket loads the TLS backend and OpenSSL as it is made; plain text needs neither.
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
        QObject::connect(socket.get(), &QSslSocket::encrypted, &FContext, [this] { Encrypted(); });
        QObject::connect(socket.get(), &QSslSocket::sslErrors, &FContext,
                         [this](const QList<QSslError>& errors) {
                             for (const QSslError& error : errors) {
                                 FCertificateErrors << error.errorString();
                                 FIssuerUnknown = FIssuerUnknown || IssuerUnknown(error.error());
                             }
                         });
        FTlsSocket = socket.get();
        FSocket = std::move(socket);
    }
    QObject::connect(FSocket.get(), &QTcpSocket::readyRead, &FContext,
                     [this] { FEvents.readable(); });
    QObject::connect(FSocket.get(), &QTcpSocket::errorOccurred, &FContext,
                     [this](QAbstractSocket::SocketError error) { SocketFailed(error); });

    FDialing = true;
    FDialer.Dial(*FSocket, FServer.host, FServer.port, FTimeouts.connect,
                 [this](const std::optional<TMailFailure>& failure) {
                     FDialing = false;
                     FEvents.dialed(failure);
                 });
}

void TMailConnection::StartTls() {
    FHandshaking = true;
    FTlsSocket->startClientEncryption();
}

QByteArray TMailConnection::ReadAll() {
    return FSocket->readAll();
}

QByteArray TMailConnection::Peek(qint64 most) {
    return FSocket->peek(most);
}

void TMailConnection::Write(const QByteArray& bytes) {
    FSocket->write(bytes);
}

void TMailConnection::Flush() {
    if (FSocket) FSocket->flush();
}

void TMailConnection::RestartExchangeLimit() {
    FExchangeTimer.start(FTimeouts.exchange);
}

void TMailConnection::StopExchangeLimit() {
    FExchangeTimer.stop();
}

void TMailConnection::Encrypted() {
    FHandshaking = false;
    // Qt has checked the chain and the host name, but would take the common name beside
    // alternative names that do not fit.
    if (const QString problem = CertificateNameProblem(FTlsSocket->peerCertificate(), FServer.host);
        !problem.isEmpty()) {
        Fail(TMailFailureCause::CertificateRejected, ShownText(problem));
        return;
    }
    FEvents.encrypted();
}

void TMailConnection::SocketFailed(QAbstractSocket::SocketError error) {
    // While connecting, a failed address is the dialer's: it tries the next one.
    if (FClosed || FDialing) return;
    switch (error) {
        case QAbstractSocket::RemoteHostClosedError:
            FEvents.readable();
            if (!FClosed) Fail(TMailFailureCause::ClosedByServer, {});
            return;
        case QAbstractSocket::SslHandshakeFailedError:
            HandshakeFailed();
            return;
        default:
            Fail(FHandshaking ? TMailFailureCause::TlsFailed : TMailFailureCause::NetworkError,
                 FSocket->errorString());
            return;
    }
}

void TMailConnection::HandshakeFailed() {
    if (!FCertificateErrors.isEmpty()) {
        TMailAdvice advice = TMailAdvice::None;
        if (FIssuerUnknown) {
            advice = FServer.caCertificates.isEmpty() ? TMailAdvice::NameCaFile
                                                      : TMailAdvice::IssuerNotInCaFile;
        }
        Fail(TMailFailureCause::CertificateRejected, FCertificateErrors.join("; "), advice);
        return;
    }
    const QString reason = FSocket->errorString();
    // With STLS or STARTTLS the server has agreed to TLS, so plain text is no port mix-up.
    TMailAdvice advice = TMailAdvice::None;
    if (FServer.security == TMailSecurity::Tls &&
        reason.contains(QLatin1StringView(PlainTextReason))) {
        advice = FServer.protocol == TMailProtocol::Imap ? TMailAdvice::PlainImapPort
                                                         : TMailAdvice::PlainPop3Port;
    }
    Fail(TMailFailureCause::TlsFailed, reason, advice);
}

void TMailConnection::Fail(TMailFailureCause cause, const QString& detail, TMailAdvice advice) {
    if (FClosed) return;
    FEvents.failed(cause, detail, advice);
}

void TMailConnection::Close() {
    if (FClosed) return;
    FClosed = true;
    FDialer.Stop();
    FExchangeTimer.stop();
    // The socket is not made yet when the session ends before it opened the connection.
    if (FSocket) {
        QObject::disconnect(FSocket.get(), nullptr, &FContext, nullptr);
        // After the last reply as after a failure: nothing more is said, so the next session
        // starts afresh.
        FSocket->abort();
    }
}
