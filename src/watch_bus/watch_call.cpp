#include "watch_bus/watch_call.h"

#include "mail/core/shown_text.h"
#include "watch_bus/session_bus.h"
#include "watch_bus/watch_bus_name.h"

#include <QDBusMessage>

namespace {

// The bus's answer for a name nobody owns, when it is not to start a service for it.
constexpr char NameHasNoOwner[] = "org.freedesktop.DBus.Error.NameHasNoOwner";

}  // namespace

TWatchCallOutcome CallWatch(const QString& busName, const QString& method, QString& error) {
    std::optional<QDBusConnection> bus = SessionBus(error);
    if (!bus) {
        error = "no watch can be reached: " + error;
        return TWatchCallOutcome::NoWatch;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(busName, WatchObjectPath, WatchInterface, method);
    // Only a watch already running is meant: the bus never starts one for this call.
    call.setAutoStartService(false);
    const QDBusMessage reply = bus->call(call, QDBus::Block, WatchCallTimeLimitMs);
    if (reply.type() != QDBusMessage::ErrorMessage) return TWatchCallOutcome::Done;
    if (reply.errorName() == NameHasNoOwner) {
        error = "no watch is running (nothing owns " + busName + " on the session bus)";
        return TWatchCallOutcome::NoWatch;
    }
    error = ShownText("the call to the watch failed: " + reply.errorName() + ": " +
                      reply.errorMessage());
    return TWatchCallOutcome::Failed;
}
