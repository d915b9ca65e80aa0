/*
 * Logs in to a POP3 server over one blocking socket, plain or encrypted from the start, then times
 * STAT alone and the session as a whole. Each command goes through Exchange, which waits for the
 * reply line before the next command is sent. The first step to fail ends the check without a
 * result.
 */
#include "raw_pop3_session.h"

#include <QSslConfiguration>
#include <QSslSocket>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int StepLimitMs = 10000;

// Sends command (unless empty) and reads one reply line; false unless it is +OK.
bool Exchange(QSslSocket& socket, const QByteArray& command, QByteArray& reply) {
    if (!command.isEmpty()) socket.write(command + "\r\n");
    reply.clear();
    // A line may arrive in pieces and readLine returns what there is, so pieces are joined until
    // the CRLF. The limit is for each wait, not the whole reply.
    while (!reply.endsWith("\r\n")) {
        if (!socket.canReadLine() && !socket.waitForReadyRead(StepLimitMs)) return false;
        reply += socket.readLine();
    }
    return reply.startsWith("+OK");
}

}  // namespace

std::optional<TRawPop3Check> RawPop3Check(const TMailServer& server, const TMailLogin& login) {
    QSslSocket socket;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(server.caCertificates);
    socket.setSslConfiguration(tls);

    TRawPop3Check check;
    QByteArray reply;
    const auto from = Clock::now();
    if (server.security == TMailSecurity::Tls) {
        socket.connectToHostEncrypted(server.host, server.port);
        if (!socket.waitForEncrypted(StepLimitMs)) return std::nullopt;
    } else {
        socket.connectToHost(server.host, server.port);
        if (!socket.waitForConnected(StepLimitMs)) return std::nullopt;
    }
    // The empty command only reads the greeting, which a POP3 server sends first.
    if (!Exchange(socket, {}, reply) || !Exchange(socket, "USER " + login.user.toUtf8(), reply) ||
        !Exchange(socket, "PASS " + login.password.toUtf8(), reply)) {
        return std::nullopt;
    }
    const auto statFrom = Clock::now();
    if (!Exchange(socket, "STAT", reply)) return std::nullopt;
    check.stat = Clock::now() - statFrom;
    // "+OK 3 1200" gives 3; a missing or unreadable number gives 0, not a failure.
    check.count = reply.split(' ').value(1).toInt();
    if (!Exchange(socket, "QUIT", reply)) return std::nullopt;
    check.session = Clock::now() - from;
    return check;
}
