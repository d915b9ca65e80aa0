// What an FT232R tells the host about itself: its USB descriptors and its strings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ft232r {

constexpr std::uint16_t VendorId = 0x0403;
constexpr std::uint16_t ProductId = 0x6001;
constexpr std::uint16_t DeviceRelease = 0x0600;  // bcdDevice: libftdi takes it for an FT232R
constexpr std::uint8_t BulkInEndpoint = 0x81;
constexpr std::uint8_t BulkOutEndpoint = 0x02;
constexpr std::uint8_t ConfigurationValue = 1;
constexpr std::uint8_t InterfaceNumber = 0;
constexpr int MaxPacketSize = 64;

// The strings the chip's EEPROM holds; the description is what the tool opens by.
struct TIdentity {
    std::string manufacturer = "FTDI";
    std::string description = "usb_lcd_driver";
    std::string serialNumber = "FTLCD001";
};

// The device descriptor followed by the whole configuration, as sysfs "descriptors" has them.
std::vector<std::uint8_t> SysfsDescriptors();

// The string descriptor with this index (0: the language list), or empty when there is none.
std::vector<std::uint8_t> StringDescriptor(const TIdentity& identity, std::uint8_t index);

}  // namespace ft232r
