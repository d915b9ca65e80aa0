/*
 * One thread accepts a single client, connects to the upstream port, then moves bytes in each
 * direction by turns until one side has closed or the time limit passes. Both directions append to
 * one capture, in the order the relay read them. The capture belongs to the thread until Finish
 * has joined it.
 */
#include "recording_relay.h"

#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace {

constexpr int WaitLimitMs = 20000;
constexpr int PollMs = 5;

// Passes on what has arrived; false once from is closed and drained.
bool Pass(QTcpSocket& from, QTcpSocket& to, QByteArray& capture) {
    // Waits at most 5 ms on a quiet side, so a silent direction holds up the other only briefly.
    if (from.bytesAvailable() == 0) from.waitForReadyRead(PollMs);
    const QByteArray bytes = from.readAll();
    if (!bytes.isEmpty()) {
        capture += bytes;
        to.write(bytes);
        to.waitForBytesWritten(WaitLimitMs);
    }
    return from.state() == QAbstractSocket::ConnectedState || from.bytesAvailable() > 0;
}

}  // namespace

TRecordingRelay::TRecordingRelay(quint16 upstreamPort) {
    FThread = std::thread([this, upstreamPort] {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        FPortPromise.set_value(server.serverPort());
        if (!server.waitForNewConnection(WaitLimitMs)) return;
        std::unique_ptr<QTcpSocket> client(server.nextPendingConnection());
        QTcpSocket upstream;
        upstream.connectToHost(QHostAddress::LocalHost, upstreamPort);
        if (!upstream.waitForConnected(WaitLimitMs)) return;
        const QDeadlineTimer deadline(WaitLimitMs);
        while (!deadline.hasExpired() && Pass(*client, upstream, FCapture) &&
               Pass(upstream, *client, FCapture)) {
        }
    });
    // Blocks until the thread has its listener, so port() can be used once the constructor
    // returns.
    FPort = FPortPromise.get_future().get();
}

TRecordingRelay::~TRecordingRelay() {
    if (FThread.joinable()) FThread.join();
}

QByteArray TRecordingRelay::Finish() {
    if (FThread.joinable()) FThread.join();
    return FCapture;
}
