// One emulated FT232R with a display module on its pins: the chip's control requests set its
// clock and bit mode, and every bulk OUT byte goes to the module's port. Called from
// umockdev's thread and read from the test's, so every member takes the lock.
#pragma once

#include "ft232r_control.h"
#include "sim/lcd_module.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <mutex>
#include <vector>

class TEmulatedFt232r {
  public:
    // moduleName: the module on its pins, one of ModuleNames().
    TEmulatedFt232r(ft232r::TIdentity identity, int clockFactor, long long powerOnNs,
                    QString moduleName = DefaultModuleName);

    const ft232r::TIdentity& identity() const { return FIdentity; }
    // A fresh chip and module, as after plugging the cable in.
    void powerUp(long long hostNs);

    // The host side, at host time hostNs: false stalls the request.
    bool control(const TSetupPacket& setup, std::vector<std::uint8_t>& reply, long long hostNs);
    // Returns the host time at which the chip has taken the bytes, its buffer permitting.
    long long bulkOut(const std::uint8_t* bytes, std::size_t count, long long hostNs);

    // What the tests look at.
    std::vector<QByteArray> bulkOutTransfers() const;
    double divisor() const;
    double baudRate() const;
    std::uint8_t bitMode() const;
    std::uint8_t directionMask() const;
    TModuleView view() const;
    TModuleFaults faults() const;

  private:
    const ft232r::TIdentity FIdentity;
    const int FClockFactor;
    const QString FModuleName;
    mutable std::mutex FLock;
    TFt232rControl FControl;
    std::unique_ptr<TLcdModule> FModule;
    std::vector<QByteArray> FBulkOut;
};
