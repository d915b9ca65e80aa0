// Which chip the window opens and which module hangs on it: from the options, else the
// settings file, else these defaults (the chip by its description usb_lcd_driver, a 16x1
// module addressed as two halves of 8, senders and subjects on the rows below a count).
#pragma once

#include "device/default_device.h"
#include "display/FtBbLcd.h"
#include "module/character_rom.h"
#include "module/module_geometry.h"

#include <QByteArray>
#include <QString>

struct TDisplaySetup {
    TFtLcd::TDeviceOpenBy openBy = TFtLcd::OpenByDescription;
    // The description or the serial number, as openBy says.
    QByteArray device = DefaultDeviceDescription;
    // One of ModuleNames().
    QString moduleName = DefaultModuleName;
    // The rows below an announced count show the newest messages' senders and subjects
    // ([display] mail_details sender_subject); false for the count alone (count_only).
    bool mailDetails = true;
    // The character ROM the module carries ([display] rom): which codes typed text and the
    // announcements go to, and what the emulated module draws them with.
    TCharacterRom rom = TCharacterRom::A00;
    // The cable between the chip and the module ([wiring]).
    TCableWiring wiring = DefaultCableWiring();
};

// The component set up for the chip, the cable and the module setup names: the device to open,
// its wiring and the text layout that fits the module's cells.
void SetUpLcd(TFtLcd& lcd, const TDisplaySetup& setup);
