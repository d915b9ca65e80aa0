#include "watch_bus/watch_bus_service.h"

#include "watch_bus/session_bus.h"
#include "watch_bus/watch_bus_name.h"

#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QVariantMap>

#include <utility>

namespace {

constexpr char PropertiesInterface[] = "org.freedesktop.DBus.Properties";
constexpr char CountProperty[] = "Count";

}  // namespace

// The interface as D-Bus sees it, made by Qt from this class's slots and property, and its
// introspection with it. moc takes the interface's and the property's names only as literals:
// they are WatchInterface and CountProperty.
class TWatchAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.ftlcd.Watch")
    Q_PROPERTY(int Count READ Count)

  public:
    TWatchAdaptor(TWatchBusService* service, const TWatchControls& controls)
        : QDBusAbstractAdaptor(service), FControls(controls) {}

    int Count() const { return FControls.count(); }

  public slots:
    void Acknowledge() { FControls.acknowledge(); }
    void Reset() { FControls.reset(); }
    void CheckNow() { FControls.checkNow(); }

  private:
    const TWatchControls& FControls;
};

TWatchBusService::TWatchBusService(TWatchControls controls, QObject* parent)
    : QObject(parent), FControls(std::move(controls)) {
    new TWatchAdaptor(this, FControls);
}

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
        bus->unregisterObject(WatchObjectPath);
        error = "the name " + busName + " is already owned on the session bus";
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
    changed << QString(WatchInterface) << QVariantMap{{CountProperty, FControls.count()}}
            << QStringList();
    FBus->send(changed);
}

#include "watch_bus_service.moc"
