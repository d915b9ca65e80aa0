// The simulated chip: a virtual FT232 that lists itself as the module's usual chip and drives
// an emulated display module (lcd_module.h), so the tool runs without hardware. A write
// blocks as long as the chip's buffer would, so the caller's sleeps start when they would on
// hardware. The module stays powered across close and reopen.
#pragma once

#include "device/chip_backend.h"
#include "device/default_device.h"
#include "sim/lcd_module.h"

#include <QByteArray>

class TSimulatedBackend final : public TChipBackend {
  public:
    static constexpr const char* Description = DefaultDeviceDescription;
    static constexpr char SerialNumber[] = "FTLCDSIM";

    // module is not owned and must outlive the backend; its times are HostClockNs().
    explicit TSimulatedBackend(TLcdModule& module) : FModule(module) {}

    bool open(TFtOpenBy by, const QByteArray& name, TFtHandle& handle) override;
    void close(TFtHandle handle) override;
    bool write(TFtHandle handle, const std::uint8_t* bytes, std::uint32_t count) override;
    bool setBaudRate(TFtHandle handle, std::uint32_t baud) override;
    bool setBitBangMode(TFtHandle handle, std::uint8_t mask) override;

    bool isOpen() const { return FOpen; }

  private:
    static constexpr TFtHandle TheHandle = 1;

    bool isTheOpenDevice(TFtHandle handle) const { return FOpen && handle == TheHandle; }

    TLcdModule& FModule;
    bool FOpen = false;
};
