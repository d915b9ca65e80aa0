// SIGTERM (systemd's stop), SIGINT (Ctrl+C) and SIGHUP as a Qt signal on the event loop, so that
// the watch ends as it ends a run: the device closed, the capture written, the commands it
// started ended with their objects. A signal handler may only write to a pipe; the notifier on
// its other end tells the loop.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

class TEndingSignals : public QObject {
    Q_OBJECT

  public:
    // False, with error, when the pipe cannot be made or a handler set; the signals then end the
    // program as they would without it.
    bool Catch(QString& error);
    ~TEndingSignals() override;

  signals:
    void Received(int signal);

  private:
    void Read();

    std::unique_ptr<QSocketNotifier> FNotifier;
};
