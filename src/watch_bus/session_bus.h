// The session bus the service and its callers both use, or why there is none.
#pragma once

#include <QDBusConnection>
#include <QString>

#include <optional>

// The session bus, connected; else nothing, and error says why in words a user reads. With no
// address set and no bus in the runtime folder it is not tried at all: D-Bus would try to start
// a bus of its own for the X display, which no watch is on.
std::optional<QDBusConnection> SessionBus(QString& error);
