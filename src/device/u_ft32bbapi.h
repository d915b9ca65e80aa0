// Chip access: the only door to the FT232. Six small operations on a device handle, each
// dispatched to the backend chosen at start (the libftdi1 backend unless told otherwise),
// and the last failure, as the chip that failed keeps it.
#pragma once

#include "device/ft_failure.h"

#include <QByteArray>
#include <cstdint>

// Stands for one open device; 0 means none is open.
using TFtHandle = std::uint32_t;
constexpr TFtHandle NoDevice = 0;

enum class TFtOpenBy { Description, SerialNumber };

// The seam between the chip API and whatever is behind it: the libftdi1 backend, the
// simulated chip, the decorators of the chain wrapped around either, or a test double. No
// backend prints anything: the chip that fails keeps why (chip_backend.h), for the caller to
// read with FtLastFailure() and pass on.
class TFtBackend {
  public:
    virtual ~TFtBackend() = default;
    // On success sets handle to a non-zero value unique among open devices.
    virtual bool open(TFtOpenBy by, const QByteArray& name, TFtHandle& handle) = 0;
    virtual void close(TFtHandle handle) = 0;
    // Returns true only when the backend took all count bytes.
    virtual bool write(TFtHandle handle, const std::uint8_t* bytes, std::uint32_t count) = 0;
    virtual bool setBaudRate(TFtHandle handle, std::uint32_t baud) = 0;
    virtual bool setBitBangMode(TFtHandle handle, std::uint8_t mask) = 0;
};

// Makes backend the one the six operations reach; it is not owned and must outlive its use.
// nullptr goes back to the libftdi1 backend.
void FtSetBackend(TFtBackend* backend);
TFtBackend& FtBackend();

bool FtOpenByDescription(const QByteArray& name, TFtHandle& handle);
bool FtOpenBySerialNumber(const QByteArray& serialNumber, TFtHandle& handle);
void FtClose(TFtHandle handle);
void FtWrite(TFtHandle handle, const std::uint8_t* bytes, std::uint32_t count, bool& failed);
bool FtSetBaudRate(TFtHandle handle, std::uint32_t baud);
bool FtSetBitBangMode(TFtHandle handle, std::uint8_t mask);

// Why the last failed call failed (an open, or a call on any handle): only meaningful right
// after the failure.
TFtFailure FtLastFailure();
