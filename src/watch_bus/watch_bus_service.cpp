#include "watch_bus/watch_bus_service.h"

#include "mail/core/shown_text.h"
#include "watch_bus/session_bus.h"
#include "watch_bus/watch_adaptor.h"
#include "watch_bus/watch_bus_name.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QVariantMap>

#include <utility>

namespace {

constexpr char PropertiesInterface[] = "org.freedesktop.DBus.Properties";
// As the adaptor names it.
constexpr char CountProperty[] = "Count";

}  // namespace

TWatchBusService::TWatchBusService(TWatchControls controls, QObject* parent)
    : QObject(parent),
      FControls(std::move(controls)),
      FAdaptor(new TWatchAdaptor(this, FControls)) {}

TWatchBusService::~TWatchBusService() {
    if (!FBus) return;
    if (FHasSharedName) FBus->unregisterService(WatchSharedBusName);
    FBus->unregisterService(FBusName);
    FBus->unregisterObject(WatchObjectPath);
}

bool TWatchBusService::Register(const QString& busName, QString& error) {
    std::optional<QDBusConnection> bus = SessionBus(error);
    if (!bus) return false;
    // The object first, so that whoever finds the name finds the object behind it.
    if (!bus->registerObject(WatchObjectPath, this, QDBusConnection::ExportAdaptors)) {
        error = QString("the object %1 is already offered by this program").arg(WatchObjectPath);
        return false;
    }
    if (!bus->registerService(busName)) {
        // No error from the bus: it has refused the name, as another owns it.
        const QDBusError refusal = bus->lastError();
        error = refusal.isValid()
                    ? "the name " + busName + " cannot be owned: " + ShownText(refusal.message())
                    : "the name " + busName + " is already owned on the session bus";
        bus->unregisterObject(WatchObjectPath);
        return false;
    }
    // Best effort: a second watch simply goes without it.
    FHasSharedName = bus->registerService(WatchSharedBusName);
    FBus = std::move(bus);
    FBusName = busName;
    return true;
}

void TWatchBusService::CountChanged() {
    if (!FBus) return;
    QDBusMessage changed =
        QDBusMessage::createSignal(WatchObjectPath, PropertiesInterface, "PropertiesChanged");
    changed << QString(WatchInterface) << QVariantMap{{CountProperty, FAdaptor->Count()}}
            << QStringList();
    FBus->send(changed);
}
