// A Secret Service that never answers, as a hung keyring daemon behaves: it owns the service's
// name on the session bus and takes every call to any of its objects without ever replying, so
// each call waits for the D-Bus time-out. Says "ready" on standard output once it owns the
// name, and runs until it is ended.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusVirtualObject>

#include <cstdio>

namespace {

class TSilentObject : public QDBusVirtualObject {
  public:
    QString introspect(const QString&) const override { return {}; }
    // Taken, so Qt sends no error back either.
    bool handleMessage(const QDBusMessage&, const QDBusConnection&) override { return true; }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    TSilentObject silent;
    if (!bus.registerVirtualObject("/", &silent, QDBusConnection::SubPath) ||
        !bus.registerService("org.freedesktop.secrets")) {
        std::fprintf(stderr, "silent_secret_service: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    // The name is owned: callers may come.
    std::puts("ready");
    std::fflush(stdout);
    return QCoreApplication::exec();
}
