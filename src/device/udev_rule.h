// The udev rule that gives the chip to the desktop's user and the plugdev group
// (packaging/udev/60-ftlcd.rules) and the guide to setting up a chip (docs/hardware.md), where
// an install puts them: what a permission failure sends the user to.
#pragma once

inline constexpr char InstalledUdevRule[] = FTLCD_INSTALLED_UDEV_RULE;
inline constexpr char InstalledHardwareGuide[] = FTLCD_INSTALLED_HARDWARE_GUIDE;
