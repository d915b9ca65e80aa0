// The running watch on the session bus: the interface org.ftlcd.Watch at /org/ftlcd/Watch, with
// the methods Acknowledge, Reset and CheckNow and the read-only property Count (int32, the
// message count of the latest check), whose change is sent as PropertiesChanged. It knows
// nothing of the watch: what each method does is a callback it is handed.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// Each is called from the D-Bus message handler, in the service's thread, while the caller
// waits for the reply: it must return quickly. Work that takes long (checkNow's check) is
// queued by the callback and runs from the event loop after the reply has gone. A control left
// empty does nothing, and an empty count is 0: a caller on the bus never ends the watch.
struct TWatchControls {
    std::function<void()> acknowledge, reset, checkNow;
    std::function<qint32()> count;
};

class TWatchAdaptor;

class TWatchBusService : public QObject {
    Q_OBJECT

  public:
    explicit TWatchBusService(TWatchControls controls, QObject* parent = nullptr);
    ~TWatchBusService() override;

    // Offers the interface on the session bus under busName (see WatchBusName) and, if no
    // other watch has it, under WatchSharedBusName too. False, with error saying why, when
    // there is no session bus or busName is taken.
    bool Register(const QString& busName, QString& error);

    // Tells the bus that Count has changed: PropertiesChanged with its new value.
    void CountChanged();

  private:
    TWatchControls FControls;
    TWatchAdaptor* FAdaptor;  // a child, as Qt's adaptors are
    // Set while registered: the connection and the names to give back.
    std::optional<QDBusConnection> FBus;
    QString FBusName;
    bool FHasSharedName = false;
};
