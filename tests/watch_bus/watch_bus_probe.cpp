// A watch's stand-in in a process of its own, and a caller in one, for the tests of the watch's
// D-Bus interface:
//   watch_bus_probe serve KEY [--slow]  offers the interface under WatchBusName(KEY), says
//       "ready" (or "refused: " and why) on standard output, then the name of each control
//       called, one a line; with --slow each control takes longer than a caller waits
//   watch_bus_probe impostor KEY  owns WatchBusName(KEY), says "ready", and answers every call
//       with an error whose words would steer a terminal
//   watch_bus_probe call BUSNAME METHOD  calls the watch, says the outcome and the error
#include "watch_bus/watch_bus_name.h"
#include "watch_bus/watch_bus_service.h"
#include "watch_bus/watch_call.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QThread>

#include <cstdio>

namespace {

// Longer than WatchCallTimeLimitMs, well short of D-Bus's own time-out of 25 s.
constexpr unsigned long SlowControlSeconds = 8;

void Say(const QString& line) {
    std::puts(qPrintable(line));
    std::fflush(stdout);
}

int Serve(const QString& key, bool slow) {
    auto control = [slow](const char* name) {
        return [slow, name] {
            if (slow) QThread::sleep(SlowControlSeconds);
            Say(name);
        };
    };
    TWatchBusService service(
        {control("acknowledge"), control("reset"), control("checkNow"), [] { return qint32{0}; }});
    QString error;
    if (!service.Register(WatchBusName(key.toUtf8()), error)) {
        Say("refused: " + error);
        return 1;
    }
    Say("ready");
    return QCoreApplication::exec();
}

// Not a watch: another program that took its name, and answers as it likes.
class TImpostor : public QDBusVirtualObject {
  public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& bus) override {
        bus.send(message.createErrorReply("org.example.Error.Impostor",
                                          "\x1b]0;owned\x07 \u202Egnirts"));
        return true;
    }
};

int Impostor(const QString& key) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    TImpostor impostor;
    if (!bus.registerVirtualObject(WatchObjectPath, &impostor) ||
        !bus.registerService(WatchBusName(key.toUtf8()))) {
        Say("refused: " + bus.lastError().message());
        return 1;
    }
    Say("ready");
    return QCoreApplication::exec();
}

int Call(const QString& busName, const QString& method) {
    QString error;
    const TWatchCallOutcome outcome = CallWatch(busName, method, error);
    const char* outcomeName = outcome == TWatchCallOutcome::Done      ? "Done"
                              : outcome == TWatchCallOutcome::NoWatch ? "NoWatch"
                                                                      : "Failed";
    Say(outcomeName);
    Say(error);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() >= 3 && arguments[1] == "serve") {
        return Serve(arguments[2], arguments.contains("--slow"));
    }
    if (arguments.size() == 3 && arguments[1] == "impostor") return Impostor(arguments[2]);
    if (arguments.size() == 4 && arguments[1] == "call") return Call(arguments[2], arguments[3]);
    std::fputs("usage: watch_bus_probe serve KEY [--slow] | impostor KEY | call BUSNAME METHOD\n",
               stderr);
    return 2;
}
