/*
 * Plays scripted replies to a mail client from background threads and records what the client
 * sent, when it spoke and whether it hung up. A constructor starts the server thread and blocks
 * until the port is known; the thread then runs the script steps with blocking socket calls, one
 * connection after another or several side by side. A step that fails ends its script, and the
 * record is still completed from the socket's last state. The record belongs to the threads until
 * Finish() joins them, so results are read through Finish() alone.
 */
#include "scripted_server.h"

#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <unistd.h>

#include <algorithm>
#include <memory>

namespace {

// Long enough for any shortened time-out in the tests to run out first.
constexpr int WaitLimitMs = 10000;
constexpr int FloodChunk = 1024;
constexpr char FloodOctet = 'A';
// A client that never gives up on an endless line is stopped here.
constexpr int FloodLimit = 4 * 1024 * 1024;

// Waits until the socket has handed over its whole buffer, since no event loop runs here to flush
// it. Empty bytes only test the connection.
bool Send(QTcpSocket& socket, const QByteArray& bytes) {
    socket.write(bytes);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(WaitLimitMs)) return false;
    }
    return socket.state() == QAbstractSocket::ConnectedState;
}

// Keeps the line ending in the record. On a time-out or a disconnect a partial line stays in the
// socket, where RunScript picks it up with its last read.
bool ReadLine(QTcpSocket& socket, QByteArray& received) {
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(WaitLimitMs)) return false;
    }
    received += socket.readLine();
    return true;
}

// Whether the client has sent anything not read yet.
bool CommandWaiting(QTcpSocket& socket) {
    // The zero wait polls the system for bytes that have arrived; without an event loop
    // bytesAvailable() alone would miss them.
    return socket.bytesAvailable() > 0 || socket.waitForReadyRead(0);
}

// False once the connection is gone.
bool RunStep(const TServerStep& step, QTcpSocket& socket, TScriptedServer::TSeen& seen) {
    // Before every byte of a reply: a command sent on part of one is out of turn too.
    const auto sendReply = [&](const QByteArray& bytes) {
        // Once set, the flag stays set for the rest of the connection. Two commands sent together
        // trip it: Hear takes the first line, and the second is still waiting when the reply is
        // due.
        seen.spokeOutOfTurn = seen.spokeOutOfTurn || CommandWaiting(socket);
        return Send(socket, bytes);
    };
    switch (step.kind) {
        case TServerStep::Say:
            return sendReply(step.bytes);
        case TServerStep::Dribble:
            for (char byte : step.bytes) {
                if (!sendReply(QByteArray(1, byte))) return false;
                QThread::msleep(step.pauseMs);
            }
            return true;
        case TServerStep::Hear:
            return ReadLine(socket, seen.received);
        case TServerStep::Flood: {
            // Whole copies only, so a given line is never cut: 10 bytes repeat 102 times into
            // 1020, and a line longer than FloodChunk goes once per chunk.
            const QByteArray chunk =
                step.bytes.isEmpty()
                    ? QByteArray(FloodChunk, FloodOctet)
                    : step.bytes.repeated(std::max<qsizetype>(1, FloodChunk / step.bytes.size()));
            for (qsizetype sent = 0; sent < FloodLimit; sent += chunk.size()) {
                // Send rather than sendReply, so what a client says during a flood does not count
                // as out of turn.
                if (!Send(socket, chunk)) return false;
            }
            return true;
        }
        case TServerStep::Pause:
            QThread::msleep(step.pauseMs);
            return true;
        case TServerStep::Close:
            // Returning false skips the wait for the client, and the aborted socket makes
            // RunScript record the connection as closed.
            socket.abort();
            return false;
    }
    return false;
}

// Its connections are QSslSockets, so a script may run inside TLS.
class TSslServer : public QTcpServer {
  protected:
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        addPendingConnection(socket);
    }
};

// Leaves the connections to sockets made on the threads that serve them.
class TDescriptorServer : public QTcpServer {
  public:
    std::vector<qintptr> descriptors;

  protected:
    void incomingConnection(qintptr descriptor) override { descriptors.push_back(descriptor); }
};

// The script on a connection made, then whatever the client sends until it closes.
void RunScript(const TServerScript& script, QTcpSocket& socket, TScriptedServer::TSeen& seen) {
    seen.connected = true;
    bool open = true;
    for (const TServerStep& step : script) {
        if (!(open = RunStep(step, socket, seen))) break;
    }
    // Whatever the client sends until it closes the connection is seen too.
    while (open && socket.state() == QAbstractSocket::ConnectedState) {
        // A failed wait has two meanings: still connected is a time-out, which leaves closed
        // false; disconnected lets the loop take the last bytes and end.
        if (!socket.waitForReadyRead(WaitLimitMs) &&
            socket.state() == QAbstractSocket::ConnectedState) {
            break;
        }
        seen.received += socket.readAll();
    }
    seen.received += socket.readAll();
    seen.closed = socket.state() != QAbstractSocket::ConnectedState;
}

// Certificate and key must be in place before the encryption starts.
bool ShakeHands(QSslSocket& socket, const TServerTls& tls) {
    socket.setLocalCertificate(tls.certificateFile);
    // The test certificates' keys are elliptic-curve ones.
    socket.setPrivateKey(tls.keyFile, QSsl::Ec);
    socket.startServerEncryption();
    return socket.waitForEncrypted(WaitLimitMs);
}

}  // namespace

TServerStep Say(const QByteArray& bytes) {
    return {TServerStep::Say, bytes};
}
TServerStep Dribble(const QByteArray& bytes, int pauseMs) {
    return {TServerStep::Dribble, bytes, pauseMs};
}
TServerStep Hear() {
    return {TServerStep::Hear, {}};
}
TServerStep Flood(const QByteArray& line) {
    return {TServerStep::Flood, line};
}
TServerStep Pause(int pauseMs) {
    return {TServerStep::Pause, {}, pauseMs};
}
TServerStep Close() {
    return {TServerStep::Close, {}};
}

TServerScript GoodExchange(int count) {
    return {Say("+OK POP3 ready\r\n"),
            Hear(),
            Say("+OK\r\n"),
            Hear(),
            Say("+OK logged in\r\n"),
            Hear(),
            Say("+OK " + QByteArray::number(count) + " 4096\r\n"),
            Hear(),
            Say("+OK bye\r\n")};
}

TScriptedServer::TScriptedServer(TServerScript script)
    : TScriptedServer(std::vector<TServerScript>{std::move(script)}) {}

TScriptedServer::TScriptedServer(std::vector<TServerScript> scripts,
                                 const std::optional<TServerTls>& tls) {
    FThread = std::thread([this, scripts = std::move(scripts), tls] {
        TSslServer server;
        server.listen(QHostAddress::LocalHost, 0);
        FPortPromise.set_value(server.serverPort());
        for (const TServerScript& script : scripts) {
            // Reset for each script, so it ends true only if the last script's connection came
            // too; a missing connection or a failed handshake returns with it false.
            FSeen.connected = false;
            if (!server.waitForNewConnection(WaitLimitMs)) return;
            std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
            if (tls && !ShakeHands(static_cast<QSslSocket&>(*socket), *tls)) return;
            RunScript(script, *socket, FSeen);
        }
    });
    // Blocks until the thread listens, so port() is valid as soon as the constructor returns.
    FPort = FPortPromise.get_future().get();
}

TScriptedServer::TScriptedServer(std::vector<TServerScript> scripts, TAtOnce) {
    FThread = std::thread([this, scripts = std::move(scripts)] { ServeAtOnce(scripts); });
    FPort = FPortPromise.get_future().get();
}

void TScriptedServer::ServeAtOnce(const std::vector<TServerScript>& scripts) {
    constexpr int AcceptSliceMs = 20;
    TDescriptorServer server;
    server.listen(QHostAddress::LocalHost, 0);
    FPortPromise.set_value(server.serverPort());
    // Sized once up front: the serving threads hold references into it, which growth would
    // invalidate.
    std::vector<TSeen> seen(scripts.size());
    std::vector<std::thread> served;
    while (!FFinishing) {
        // A short slice, so that FFinishing is noticed within about 20 ms when nobody connects.
        server.waitForNewConnection(AcceptSliceMs);
        for (const qintptr descriptor : server.descriptors) {
            if (served.size() == scripts.size()) {
                ::close(static_cast<int>(descriptor));
                continue;
            }
            const std::size_t index = served.size();
            served.emplace_back([&, index, descriptor] {
                QTcpSocket socket;
                socket.setSocketDescriptor(descriptor);
                RunScript(scripts[index], socket, seen[index]);
            });
        }
        server.descriptors.clear();
    }
    FSeen = {};
    // Joined in order of acceptance, each before its record is read; closed is therefore the last
    // accepted connection's.
    for (std::size_t index = 0; index < served.size(); ++index) {
        served[index].join();
        FSeen.connected = true;
        FSeen.received += seen[index].received;
        FSeen.closed = seen[index].closed;
        FSeen.spokeOutOfTurn = FSeen.spokeOutOfTurn || seen[index].spokeOutOfTurn;
    }
}

TScriptedServer::~TScriptedServer() {
    Finish();
}

TScriptedServer::TSeen TScriptedServer::Finish() {
    // Only ServeAtOnce looks at this flag; the one-after-another server still waits for its
    // remaining connections. A second call finds nothing to join and returns the same record.
    FFinishing = true;
    if (FThread.joinable()) FThread.join();
    return FSeen;
}
