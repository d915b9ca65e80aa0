// Which chip the window opens and which module hangs on it: from the options, else the
// settings file, else these defaults (the chip by its description usb_lcd_driver, a 16x1
// module addressed as two halves of 8).
#pragma once

#include "device/default_device.h"
#include "display/FtBbLcd.h"
#include "module/module_geometry.h"

#include <QByteArray>
#include <QString>

struct TDisplaySetup {
    TFtLcd::TDeviceOpenBy openBy = TFtLcd::OpenByDescription;
    // The description or the serial number, as openBy says.
    QByteArray device = DefaultDeviceDescription;
    // One of ModuleNames().
    QString moduleName = DefaultModuleName;
};
