// Chip access: the only door to the FT232. Six small operations on a device handle, each
// dispatched to the head of the backend chain the program built at start, each handing back
// why it failed with its own result.
#pragma once

#include "device/device_open_by.h"
#include "device/ft_failure.h"

#include <QByteArray>
#include <cstdint>

// Stands for one open device; 0 means none is open.
using TFtHandle = std::uint32_t;
constexpr TFtHandle NoDevice = 0;

// The seam between the chip API and whatever is behind it: the libftdi1 backend, the
// simulated chip, the decorators of the chain wrapped around either, or a test double. No
// backend prints or keeps anything of a failure: each call returns its own, empty on success,
// for the caller to pass on.
class TFtBackend {
  public:
    virtual ~TFtBackend() = default;
    // On success sets handle to a non-zero value unique among open devices.
    virtual TFtFailure open(TDeviceOpenBy by, const QByteArray& name, TFtHandle& handle) = 0;
    virtual void close(TFtHandle handle) = 0;
    // Succeeds only when the backend took all count bytes.
    virtual TFtFailure write(TFtHandle handle, const std::uint8_t* bytes, std::uint32_t count) = 0;
    virtual TFtFailure setBaudRate(TFtHandle handle, std::uint32_t baud) = 0;
    virtual TFtFailure setBitBangMode(TFtHandle handle, std::uint8_t mask) = 0;
};

// A call for a handle that names no open device.
TFtFailure NotOpenFailure(TFtHandle handle);

// Makes backend the one the six operations reach: the chain's head, which the chain (and a
// test standing in for it) installs for as long as it lives. It is not owned. nullptr leaves
// no chip behind the operations: an open then fails as finding no device.
void FtSetBackend(TFtBackend* backend);

// Each operation as the display component calls it; a failed one says why in failure (an
// open, a baud rate or bit-bang mode refused, a write not taken whole) and leaves it as it
// was on success.
bool FtOpenByDescription(const QByteArray& name, TFtHandle& handle, TFtFailure& failure);
bool FtOpenBySerialNumber(const QByteArray& serialNumber, TFtHandle& handle, TFtFailure& failure);
void FtClose(TFtHandle handle);
void FtWrite(TFtHandle handle, const std::uint8_t* bytes, std::uint32_t count, bool& failed,
             TFtFailure& failure);
bool FtSetBaudRate(TFtHandle handle, std::uint32_t baud, TFtFailure& failure);
bool FtSetBitBangMode(TFtHandle handle, std::uint8_t mask, TFtFailure& failure);
