#include "app/window/display_server.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QStringList>
#include <cstring>

namespace {

// libwayland-client's compositor when WAYLAND_DISPLAY is empty.
constexpr char DefaultWaylandDisplay[] = "wayland-0";

// What Qt starts on, tried in turn: the names in QT_QPA_PLATFORM ("wayland;xcb", each perhaps
// with options after a ':'), else xcb, after wayland in a Wayland session.
QStringList PlatformNames() {
    const QString chosen = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (chosen.isEmpty()) {
        if (qEnvironmentVariable("XDG_SESSION_TYPE") == "wayland") return {"wayland", "xcb"};
        return {"xcb"};
    }
    QStringList names;
    for (const QString& entry : chosen.split(';', Qt::SkipEmptyParts)) {
        names << entry.section(':', 0, 0);
    }
    return names;
}

// As Qt's xcb platform connects: to $DISPLAY, with its authorization. Null when refused.
xcb_connection_t* ConnectToXServer() {
    xcb_connection_t* const connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) == 0) return connection;
    xcb_disconnect(connection);
    return nullptr;
}

QString WaylandDisplay() {
    const QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
    return name.isEmpty() ? DefaultWaylandDisplay : name;
}

// As libwayland-client finds the compositor: a socket already open (WAYLAND_SOCKET) is taken
// as it is; else WAYLAND_DISPLAY's, an absolute path or one in XDG_RUNTIME_DIR.
bool CompositorAnswers() {
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET")) return true;
    const QString name = WaylandDisplay();
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!name.startsWith('/') && runtime.isEmpty()) return false;
    const QByteArray path = (name.startsWith('/') ? name : runtime + '/' + name).toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= static_cast<qsizetype>(sizeof address.sun_path)) return false;
    std::memcpy(address.sun_path, path.constData(), path.size());
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return false;
    const bool answers =
        ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return answers;
}

}  // namespace

TDisplayServerCheck::TDisplayServerCheck() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        FProblem = "no display server (DISPLAY and WAYLAND_DISPLAY are empty)";
        return;
    }
    QStringList refused;
    for (const QString& platform : PlatformNames()) {
        if (platform == "xcb") {
            FConnection = ConnectToXServer();
            if (FConnection != nullptr) return;
            refused << "DISPLAY=" + qEnvironmentVariable("DISPLAY");
        } else if (platform.startsWith("wayland")) {
            if (CompositorAnswers()) return;
            refused << "WAYLAND_DISPLAY=" + WaylandDisplay();
        } else {
            return;
        }
    }
    FProblem = "cannot connect to the display server " + refused.join(" or ");
}

TDisplayServerCheck::~TDisplayServerCheck() {
    platformMade();
}

void TDisplayServerCheck::platformMade() {
    if (FConnection != nullptr) xcb_disconnect(FConnection);
    FConnection = nullptr;
}
