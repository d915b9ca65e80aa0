// The USB product description the tool's display module is given in its FT232's EEPROM
// (packaging/ftdi_eeprom): what both programs open by default and what the simulated chip
// lists itself as.
#pragma once

inline constexpr char DefaultDeviceDescription[] = "usb_lcd_driver";
