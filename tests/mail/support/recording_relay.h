// A TCP relay between the client and a server that records every byte in both directions:
// the capture in which the password must not show when TLS is on.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <future>
#include <thread>

class TRecordingRelay {
  public:
    // Relays one connection to the loopback port upstreamPort.
    explicit TRecordingRelay(quint16 upstreamPort);
    ~TRecordingRelay();
    TRecordingRelay(const TRecordingRelay&) = delete;
    TRecordingRelay& operator=(const TRecordingRelay&) = delete;

    quint16 port() const { return FPort; }

    // Waits for the connection to end; everything that passed, both ways.
    QByteArray Finish();

  private:
    std::promise<quint16> FPortPromise;
    QByteArray FCapture;
    std::thread FThread;
    quint16 FPort = 0;
};
