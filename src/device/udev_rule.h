// The udev rule that lets users open the chip (packaging/udev/60-ftlcd.rules), by the name
// docs/hardware.md installs it under: what a permission failure tells the user to install.
#pragma once

inline constexpr char InstalledUdevRule[] = "/etc/udev/rules.d/60-ftlcd.rules";
