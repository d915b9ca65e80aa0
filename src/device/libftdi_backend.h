// The real chip, through libftdi1 (and libusb below it).
#pragma once

#include "device/u_ft32bbapi.h"

#include <map>
#include <memory>

struct ftdi_context;

class TLibFtdiBackend final : public TFtBackend {
  public:
    // The longest stream (the glyph load, about 3 kB) is clocked out in about 12 ms; a transfer
    // that has not finished in a second is hung (unplugged, stalled) and counts as failed,
    // instead of freezing the caller for libftdi's default of five seconds.
    static constexpr int WriteTimeoutMs = 1000;

    TLibFtdiBackend();
    ~TLibFtdiBackend() override;

    TFtFailure open(TDeviceOpenBy by, const QByteArray& name, TFtHandle& handle) override;
    void close(TFtHandle handle) override;
    TFtFailure write(TFtHandle handle, const std::uint8_t* bytes, std::uint32_t count) override;
    TFtFailure setBaudRate(TFtHandle handle, std::uint32_t baud) override;
    TFtFailure setBitBangMode(TFtHandle handle, std::uint8_t mask) override;

  private:
    struct TContextDeleter {
        void operator()(ftdi_context* context) const;
    };
    using TContext = std::unique_ptr<ftdi_context, TContextDeleter>;

    TFtHandle newHandle() const;
    // The open handle's context, or nullptr.
    ftdi_context* openContext(TFtHandle handle) const;

    std::map<TFtHandle, TContext> FOpen;
};
