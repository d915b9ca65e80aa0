// The simulated chip: a virtual FT232 that lists itself as the module's usual chip, accepts
// every call and keeps what was written, so the tool runs without hardware.
#pragma once

#include "u_ft32bbapi.h"

#include <QByteArray>

class TSimulatedBackend final : public TFtBackend {
public:
    static constexpr char Description[] = "usb_lcd_driver";
    static constexpr char SerialNumber[] = "FTLCDSIM";

    bool open(TFtOpenBy by, const QByteArray& name, TFtHandle& handle) override;
    void close(TFtHandle handle) override;
    bool write(TFtHandle handle, const std::uint8_t* bytes, std::uint32_t count) override;
    bool setBaudRate(TFtHandle handle, std::uint32_t baud) override;
    bool setBitBangMode(TFtHandle handle, std::uint8_t mask) override;

    bool isOpen() const { return FOpen; }
    // Every byte written since the program started.
    const QByteArray& written() const { return FWritten; }

private:
    static constexpr TFtHandle TheHandle = 1;

    bool isTheOpenDevice(TFtHandle handle) const { return FOpen && handle == TheHandle; }

    bool FOpen = false;
    QByteArray FWritten;
};
