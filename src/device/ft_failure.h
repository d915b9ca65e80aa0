// Why a chip call failed: a cause a caller can tell apart, and the words for the person who
// must mend it ("device not found (...)", "write timed out"). Every backend call returns its
// own, set together where it failed, as a Qt socket sets its error and its text: no record of
// it is kept anywhere else, so two chips never mix up their failures.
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

    // A call that succeeded returns the empty failure.
    bool failed() const { return error != TFtError::None; }

    bool operator==(const TFtFailure&) const = default;
};
