/*
 * Gives out Qt's session bus connection after checking that there is a bus to connect to, with a
 * message for each way it fails.
 */
#include "watch_bus/session_bus.h"

#include "mail/core/shown_text.h"

#include <QDBusError>
#include <QFileInfo>

namespace {

// Where D-Bus looks for the user's bus when no address is set.
bool RuntimeFolderHasBus() {
    const QString runtimeFolder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtimeFolder.isEmpty() && QFileInfo::exists(runtimeFolder + "/bus");
}

}  // namespace

std::optional<QDBusConnection> SessionBus(QString& error) {
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") && !RuntimeFolderHasBus()) {
        error = "no session bus (DBUS_SESSION_BUS_ADDRESS is not set)";
        return std::nullopt;
    }
    // Qt keeps one session connection per process, so repeated calls share it, along with the
    // objects and names registered on it.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        error = "no session bus: " + ShownText(bus.lastError().message());
        return std::nullopt;
    }
    return bus;
}
