/*
 * Builds the bytes an FT232R hands the host to describe itself. SysfsDescriptors lays the device
 * descriptor and the whole configuration end to end in one buffer, low byte first for 16-bit
 * fields. It names the strings only by index, and StringDescriptor turns such an index back into
 * text from the given identity. The two therefore have to agree on TStringIndex.
 */
#include "ft232r_descriptors.h"

namespace ft232r {

namespace {

enum TStringIndex : std::uint8_t { Languages = 0, Manufacturer = 1, Product = 2, Serial = 3 };

constexpr std::uint8_t DeviceDescriptorType = 1;
constexpr std::uint8_t ConfigurationDescriptorType = 2;
constexpr std::uint8_t StringDescriptorType = 3;
constexpr std::uint8_t InterfaceDescriptorType = 4;
constexpr std::uint8_t EndpointDescriptorType = 5;
constexpr std::uint16_t EnglishUs = 0x0409;
constexpr std::uint8_t VendorSpecificClass = 0xFF;
constexpr std::uint8_t BulkTransfer = 0x02;

void appendWord(std::vector<std::uint8_t>& out, std::uint16_t word) {
    out.push_back(static_cast<std::uint8_t>(word & 0xFF));
    out.push_back(static_cast<std::uint8_t>(word >> 8));
}

void appendEndpoint(std::vector<std::uint8_t>& out, std::uint8_t address) {
    // Seven bytes in all: these four, two for the packet size and one for the interval.
    out.insert(out.end(), {7, EndpointDescriptorType, address, BulkTransfer});
    appendWord(out, MaxPacketSize);
    out.push_back(0);  // polling interval: unused for bulk
}

}  // namespace

std::vector<std::uint8_t> SysfsDescriptors() {
    std::vector<std::uint8_t> out = {18, DeviceDescriptorType};
    appendWord(out, 0x0200);              // USB 2.0
    out.insert(out.end(), {0, 0, 0, 8});  // class in the interface; control packets of 8
    appendWord(out, VendorId);
    appendWord(out, ProductId);
    appendWord(out, DeviceRelease);
    // The three string indexes, then the number of configurations.
    out.insert(out.end(), {Manufacturer, Product, Serial, 1});

    // The configuration, interface and two endpoint descriptors: 32 bytes, written as 0x20 0x00.
    // Adding a descriptor below means adding its length here.
    constexpr std::uint16_t configurationLength = 9 + 9 + 7 + 7;
    out.insert(out.end(), {9, ConfigurationDescriptorType});
    appendWord(out, configurationLength);
    // One interface, no string, bus powered with remote wake-up, 90 mA.
    out.insert(out.end(), {1, ConfigurationValue, 0, 0xA0, 45});
    // The 2 counts the endpoints appended below.
    out.insert(out.end(), {9, InterfaceDescriptorType, InterfaceNumber, 0, 2, VendorSpecificClass,
                           VendorSpecificClass, VendorSpecificClass, Product});
    appendEndpoint(out, BulkInEndpoint);
    appendEndpoint(out, BulkOutEndpoint);
    return out;
}

std::vector<std::uint8_t> StringDescriptor(const TIdentity& identity, std::uint8_t index) {
    // The length stays 0 until the text is in.
    std::vector<std::uint8_t> out = {0, StringDescriptorType};
    if (index == Languages) {
        appendWord(out, EnglishUs);
    } else {
        const std::string* text = index == Manufacturer ? &identity.manufacturer
                                  : index == Product    ? &identity.description
                                  : index == Serial     ? &identity.serialNumber
                                                        : nullptr;
        // An unknown index yields an empty vector, not a bare header.
        if (text == nullptr) return {};
        // The EEPROM holds plain ASCII; USB strings are UTF-16LE.
        for (const char c : *text) appendWord(out, static_cast<std::uint8_t>(c));
    }
    // Header included: "FTLCD001" gives 2 + 8 * 2 = 18. One byte holds the length of at most 126
    // characters.
    out[0] = static_cast<std::uint8_t>(out.size());
    return out;
}

}  // namespace ft232r
