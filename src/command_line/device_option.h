// The --description TEXT and --serial TEXT options both programs take: which FT232 to open.
#pragma once

#include "device/default_device.h"
#include "display/FtBbLcd.h"

#include <QByteArray>
#include <QString>
#include <optional>

class TCommandLine;

// A chip as the display component finds it: by its USB product description or serial number.
struct TDeviceName {
    TFtLcd::TDeviceOpenBy openBy = TFtLcd::OpenByDescription;
    QByteArray name = DefaultDeviceDescription;
};

// Declares --description TEXT and --serial TEXT on line.
void AddDeviceOptions(TCommandLine& line);
// Sets device when --description or --serial was given; false with error set when both were,
// or one of them twice.
bool ReadDeviceOptions(const TCommandLine& line, std::optional<TDeviceName>& device,
                       QString& error);
