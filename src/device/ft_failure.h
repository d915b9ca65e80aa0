// Why a chip call failed: a cause a caller can tell apart, and the words for the person who
// must mend it ("device not found (...)", "write timed out").
#pragma once

#include <QString>

enum class TFtError {
    None,
    UsbUnavailable,    // libusb could not be started, or the devices not listed
    DeviceNotFound,    // no attached chip has the name asked for
    PermissionDenied,  // a chip is attached, but its node may not be opened
    DeviceUnopenable,  // a chip is attached, but cannot be opened for another reason
    DeviceBusy,        // another driver or program holds the chip
    NotOpen,           // the handle names no open device
    BaudRateRefused,
    ModeRefused,  // the chip refused bit-bang mode
    WriteTimedOut,
    DeviceUnplugged,
    WriteStalled,
    WriteFailed,  // any other write failure
};

struct TFtFailure {
    TFtError error = TFtError::None;
    QString text;

    bool operator==(const TFtFailure&) const = default;
};
