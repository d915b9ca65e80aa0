// A chip double for tests: records every call and can be told to be absent, to refuse the
// baud rate or bit-bang mode, or to fail writes, each failure with its reason.
#pragma once

#include "device/u_ft32bbapi.h"
#include "support/ft_failure_print.h"
#include "support/installed_backend.h"

#include <QByteArray>
#include <string>
#include <vector>

// One shape for all five calls; a field the call has no use for holds an empty or zero value, and
// handle is NoDevice for an open.
struct TRecordedCall {
    std::string op;  // "open", "close", "write", "baud", "bitmode"
    TFtHandle handle = NoDevice;
    QByteArray data;          // written bytes, or the name given to open
    std::uint32_t value = 0;  // baud rate or mask
    // Taken from the caller only for open; the other entries hold the enumeration's zero value,
    // which says nothing about them.
    TDeviceOpenBy by = OpenByDescription;
};

// Each override records its call first and only then looks at its flag, so refused calls are in
// the list too. Whether the handle is open is not tracked: a write is accepted on any handle.
class TRecordingBackend final : public TFtBackend {
  public:
    static constexpr TFtHandle OpenHandle = 0x1234;
    static inline const TFtFailure NotFound{TFtError::DeviceNotFound, "device not found"};
    static inline const TFtFailure BaudRefused{TFtError::BaudRateRefused,
                                               "the chip refused the baud rate"};
    static inline const TFtFailure BitModeRefused{TFtError::ModeRefused,
                                                  "the chip refused bit-bang mode"};
    static inline const TFtFailure WriteTimedOut{TFtError::WriteTimedOut, "write timed out"};

    // The flags are read at each call, so a test may change them between calls to make a later one
    // fail.
    bool deviceAttached = true;
    bool failBaud = false;
    bool failBitMode = false;
    bool failWrites = false;
    std::vector<TRecordedCall> calls;

    TFtFailure open(TDeviceOpenBy by, const QByteArray& name, TFtHandle& handle) override {
        calls.push_back({"open", NoDevice, name, 0, by});
        // On this path handle is left as the caller had it.
        if (!deviceAttached) return NotFound;
        handle = OpenHandle;
        return {};
    }
    void close(TFtHandle handle) override { calls.push_back({"close", handle, {}, 0, {}}); }
    TFtFailure write(TFtHandle handle, const std::uint8_t* bytes, std::uint32_t count) override {
        // QByteArray copies the bytes, so the caller may reuse its buffer afterwards.
        calls.push_back(
            {"write",
             handle,
             QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(count)),
             0,
             {}});
        return failWrites ? WriteTimedOut : TFtFailure();
    }
    TFtFailure setBaudRate(TFtHandle handle, std::uint32_t baud) override {
        calls.push_back({"baud", handle, {}, baud, {}});
        return failBaud ? BaudRefused : TFtFailure();
    }
    TFtFailure setBitBangMode(TFtHandle handle, std::uint8_t mask) override {
        calls.push_back({"bitmode", handle, {}, mask, {}});
        return failBitMode ? BitModeRefused : TFtFailure();
    }
    // Operation names in call order, for comparing a whole sequence at once.
    std::vector<std::string> ops() const {
        std::vector<std::string> names;
        for (const TRecordedCall& call : calls) names.push_back(call.op);
        return names;
    }
    // One entry per write call, not joined: two writes of three bytes give two arrays of three.
    // Failed writes are included.
    std::vector<QByteArray> writes() const {
        std::vector<QByteArray> data;
        for (const TRecordedCall& call : calls) {
            if (call.op == "write") data.push_back(call.data);
        }
        return data;
    }
};
