// The interface org.ftlcd.Watch as D-Bus sees it: Qt makes the methods, the property and the
// introspection from this class's slots and Q_PROPERTY. Each passes the call on to its control.
// moc takes the interface's and the property's names only as literals: they are WatchInterface
// and CountProperty.
#pragma once

#include "watch_bus/watch_bus_service.h"

#include <QDBusAbstractAdaptor>

class TWatchAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.ftlcd.Watch")
    Q_PROPERTY(int Count READ Count)

  public:
    // Made as the child of the object it is registered with, as Qt's adaptors are.
    TWatchAdaptor(QObject* object, const TWatchControls& controls)
        : QDBusAbstractAdaptor(object), FControls(controls) {}

    int Count() const { return FControls.count ? FControls.count() : 0; }

  public slots:
    void Acknowledge() { Run(FControls.acknowledge); }
    void Reset() { Run(FControls.reset); }
    void CheckNow() { Run(FControls.checkNow); }

  private:
    static void Run(const std::function<void()>& control) {
        if (control) control();
    }

    const TWatchControls& FControls;
};
