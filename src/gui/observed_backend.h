// Sits over the backend in use for its lifetime and passes every chip call on to it, then
// says one has gone through: the simulated module's picture follows each display operation.
#pragma once

#include "device/u_ft32bbapi.h"

#include <functional>

class TObservedBackend final : public TFtBackend {
  public:
    explicit TObservedBackend(std::function<void()> called);
    ~TObservedBackend() override;
    TObservedBackend(const TObservedBackend&) = delete;
    TObservedBackend& operator=(const TObservedBackend&) = delete;

    bool open(TFtOpenBy by, const QByteArray& name, TFtHandle& handle) override;
    void close(TFtHandle handle) override;
    bool write(TFtHandle handle, const std::uint8_t* bytes, std::uint32_t count) override;
    bool setBaudRate(TFtHandle handle, std::uint32_t baud) override;
    bool setBitBangMode(TFtHandle handle, std::uint8_t mask) override;

  private:
    template <typename TResult>
    TResult passOn(TResult result) {
        FCalled();
        return result;
    }

    TFtBackend& FInner;
    std::function<void()> FCalled;
};
