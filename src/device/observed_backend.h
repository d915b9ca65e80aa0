// Passes every chip call on, then runs a callback: the simulated module's window redraws
// after each display operation. Without a callback it only passes calls on.
#pragma once

#include "device/forwarding_backend.h"

#include <functional>

class TObservedBackend final : public TForwardingBackend {
  public:
    using TForwardingBackend::TForwardingBackend;

    // Replaces the callback; an empty one stops the calls.
    void setCallback(std::function<void()> called) { FCalled = std::move(called); }

    TFtFailure open(TDeviceOpenBy by, const QByteArray& name, TFtHandle& handle) override;
    void close(TFtHandle handle) override;
    TFtFailure write(TFtHandle handle, const std::uint8_t* bytes, std::uint32_t count) override;
    TFtFailure setBaudRate(TFtHandle handle, std::uint32_t baud) override;
    TFtFailure setBitBangMode(TFtHandle handle, std::uint8_t mask) override;

  private:
    TFtFailure passOn(TFtFailure result) {
        if (FCalled) FCalled();
        return result;
    }

    std::function<void()> FCalled;
};
