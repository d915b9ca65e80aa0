// How a chip is looked up: by the description it lists itself with, or by its serial number.
// One enum for the chip API, its backends and the display component's DeviceOpenBy property,
// which streams it by these names.
#pragma once

#include <QObject>

namespace FtDevice {
Q_NAMESPACE

enum TDeviceOpenBy { OpenByDescription = 0, OpenBySerialNumber = 1 };
Q_ENUM_NS(TDeviceOpenBy)

}  // namespace FtDevice

using FtDevice::TDeviceOpenBy;
using enum FtDevice::TDeviceOpenBy;
