// An emulated USB bus for one test: a umockdev testbed with FT232R devices plugged into it,
// each with its chip, its display module and its kernel side. The code under test reaches
// them through the unmodified libftdi1 and libusb, so the test must run under
// umockdev-wrapper. Released with the object.
#pragma once

#include "emulated_ft232r.h"
#include "usbdevfs_handler.h"

#include "umockdev_types.h"

#include <list>
#include <string>

class TEmulatedUsbDevice {
  public:
    TEmulatedUsbDevice(ft232r::TIdentity identity, int deviceNumber, int clockFactor,
                       const QString& moduleName);

    TEmulatedFt232r& chip() { return FChip; }
    void setFault(TUsbFault fault) { FKernel.setFault(fault); }

  private:
    friend class TUsbTestbed;

    TEmulatedFt232r FChip;
    TUsbdevfsHandler FKernel;
    const int FDeviceNumber;
    const std::string FDeviceNode;  // /dev/bus/usb/001/NNN
    const std::string FSysfsPath;
};

class TUsbTestbed {
  public:
    TUsbTestbed();
    TUsbTestbed(const TUsbTestbed&) = delete;
    TUsbTestbed& operator=(const TUsbTestbed&) = delete;
    ~TUsbTestbed();

    // True when this process's system calls reach the testbed (run under umockdev-wrapper).
    static bool Reachable();

    // A new device on the bus, with the module moduleName on its pins; it stays plugged in
    // until unplugged or the testbed goes.
    TEmulatedUsbDevice& plugIn(ft232r::TIdentity identity,
                               int clockFactor = TFt232Port::DefaultClockFactor,
                               const QString& moduleName = DefaultModuleName);
    // Every request fails with ENODEV from now on, then the device leaves the bus.
    void unplug(TEmulatedUsbDevice& device);
    // The same device on the bus again, freshly powered.
    void plugBack(TEmulatedUsbDevice& device);
    // The device stays listed but its node is gone, so it cannot be opened.
    void makeUnopenable(TEmulatedUsbDevice& device);
    // The device's node gets mode 0, as without the udev rule; it holds for a root test run
    // only while a TFilePermissionsHold lives (file_permissions.h).
    void denyAccess(TEmulatedUsbDevice& device);

  private:
    void add(TEmulatedUsbDevice& device);
    // Where the testbed keeps the device's node.
    std::string nodeFile(const TEmulatedUsbDevice& device) const;

    UMockdevTestbed* FTestbed;
    std::list<TEmulatedUsbDevice> FDevices;
};
