// A backend that passes every call on to another one: the base of the decorators in the
// chain (the capture recorder, the after-call hook), which override only what they add.
#pragma once

#include "device/u_ft32bbapi.h"

class TForwardingBackend : public TFtBackend {
  public:
    // inner is not owned and must outlive this backend.
    explicit TForwardingBackend(TFtBackend& inner) : FInner(inner) {}
    TForwardingBackend(const TForwardingBackend&) = delete;
    TForwardingBackend& operator=(const TForwardingBackend&) = delete;

    TFtFailure open(TDeviceOpenBy by, const QByteArray& name, TFtHandle& handle) override {
        return FInner.open(by, name, handle);
    }
    void close(TFtHandle handle) override { FInner.close(handle); }
    TFtFailure write(TFtHandle handle, const std::uint8_t* bytes, std::uint32_t count) override {
        return FInner.write(handle, bytes, count);
    }
    TFtFailure setBaudRate(TFtHandle handle, std::uint32_t baud) override {
        return FInner.setBaudRate(handle, baud);
    }
    TFtFailure setBitBangMode(TFtHandle handle, std::uint8_t mask) override {
        return FInner.setBitBangMode(handle, mask);
    }

  private:
    TFtBackend& FInner;
};
