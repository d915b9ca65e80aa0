/*
 * Lets the user pick the chip by description or by serial number, with one pair of functions to
 * declare the options and to read them back. Reading needs the same TCommandLine, already parsed.
 */
#include "command_line/device_option.h"

#include "command_line/command_line.h"

namespace {

constexpr char DescriptionOption[] = "description";
constexpr char SerialOption[] = "serial";

}  // namespace

void AddDeviceOptions(TCommandLine& line) {
    line.addValue(DescriptionOption, "TEXT",
                  QStringLiteral("open the chip with this USB product description (default: %1)")
                      .arg(DefaultDeviceDescription));
    line.addValue(SerialOption, "TEXT", "open the chip with this USB serial number instead");
}

bool ReadDeviceOptions(const TCommandLine& line, std::optional<TDeviceName>& device,
                       QString& error) {
    // Values are counted, so a repeated option is refused as well.
    if (line.count(DescriptionOption) + line.count(SerialOption) > 1) {
        error = "give either --description or --serial, once";
        return false;
    }
    if (line.isSet(DescriptionOption)) {
        device = TDeviceName{TFtLcd::OpenByDescription, line.value(DescriptionOption).toUtf8()};
    } else if (line.isSet(SerialOption)) {
        // With neither option given, device stays as passed in and the caller keeps its default.
        device = TDeviceName{TFtLcd::OpenBySerialNumber, line.value(SerialOption).toUtf8()};
    }
    return true;
}
