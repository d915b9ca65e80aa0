// The simulated chip: a virtual FT232 that lists itself as the module's usual chip (or as the
// chip a user has set up, which it then stands in for) and drives
// an emulated display module (lcd_module.h), so the tool runs without hardware. A write
// blocks as long as the chip's buffer would, so the caller's sleeps start when they would on
// hardware. The module stays powered across close and reopen.
#pragma once

#include "device/default_device.h"
#include "device/u_ft32bbapi.h"
#include "sim/lcd_module.h"

#include <QByteArray>
#include <utility>

inline constexpr char DefaultSimulatedSerialNumber[] = "FTLCDSIM";

// The description and serial number the simulated chip lists itself with.
struct TSimulatedIdentity {
    QByteArray description = DefaultDeviceDescription;
    QByteArray serialNumber = DefaultSimulatedSerialNumber;
};

class TSimulatedBackend final : public TFtBackend {
  public:
    // module is not owned and must outlive the backend; its times are HostClockNs().
    explicit TSimulatedBackend(TLcdModule& module, TSimulatedIdentity identity = {})
        : FModule(module), FIdentity(std::move(identity)) {}

    TFtFailure open(TDeviceOpenBy by, const QByteArray& name, TFtHandle& handle) override;
    void close(TFtHandle handle) override;
    TFtFailure write(TFtHandle handle, const std::uint8_t* bytes, std::uint32_t count) override;
    TFtFailure setBaudRate(TFtHandle handle, std::uint32_t baud) override;
    TFtFailure setBitBangMode(TFtHandle handle, std::uint8_t mask) override;

    bool isOpen() const { return FOpen; }

  private:
    static constexpr TFtHandle TheHandle = 1;

    bool isTheOpenDevice(TFtHandle handle) const { return FOpen && handle == TheHandle; }

    TLcdModule& FModule;
    const TSimulatedIdentity FIdentity;
    bool FOpen = false;
};
