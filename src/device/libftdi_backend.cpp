#include "device/libftdi_backend.h"

#include "device/udev_rule.h"

#include <ftdi.h>
#include <libusb.h>

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace {

constexpr int StringBufferSize = 256;
// ftdi_usb_get_strings: libusb could not open the device (permissions, or gone meanwhile).
constexpr int StringsUnopenable = -4;
// ftdi_usb_open_dev: libusb could not open the device, or could not claim its interface; or
// it could not claim it after the kernel refused, for want of permission, to let go of it
// ("inappropriate permissions on device!").
constexpr int OpenDevUnopenable = -4;
constexpr int OpenDevClaimRefused = -5;
constexpr int OpenDevPermissionDenied = -8;

struct TDeviceList {
    ftdi_device_list* head = nullptr;
    ~TDeviceList() { ftdi_list_free(&head); }
};

// The node a user gives access to, as docs/hardware.md explains.
QString nodeOf(libusb_device* device) {
    return QString::asprintf("/dev/bus/usb/%03d/%03d", libusb_get_bus_number(device),
                             libusb_get_device_address(device));
}

// One of the chip's strings, or the status of ftdi_usb_get_strings when it cannot be read.
int readString(ftdi_context* context, libusb_device* device, TDeviceOpenBy which,
               QByteArray& text) {
    char buffer[StringBufferSize] = {};
    const bool description = which == OpenByDescription;
    const int status =
        ftdi_usb_get_strings(context, device, nullptr, 0, description ? buffer : nullptr,
                             description ? sizeof buffer : 0, description ? nullptr : buffer,
                             description ? 0 : sizeof buffer);
    text = buffer;
    return status;
}

// Worded when asked: the window's language is installed after the program has loaded.
TFtFailure PermissionDenied() {
    return {TFtError::PermissionDenied,
            QCoreApplication::translate("TFtFailure", "permission denied")};
}

// libftdi keeps libusb's reason for an unopenable device to itself; asking libusb once more
// tells missing permissions from the rest. The text names the cause, not the node.
TFtFailure whyUnopenable(libusb_device* device) {
    libusb_device_handle* probe = nullptr;
    const int status = libusb_open(device, &probe);
    if (status == LIBUSB_SUCCESS) {
        libusb_close(probe);
        return {TFtError::DeviceUnopenable,
                QCoreApplication::translate("TFtFailure", "its strings cannot be read")};
    }
    if (status == LIBUSB_ERROR_ACCESS) return PermissionDenied();
    return {TFtError::DeviceUnopenable,
            QCoreApplication::translate("TFtFailure", "cannot be opened, %1")
                .arg(libusb_strerror(status))};
}

// What the user does about an attached chip that cannot be had. The rule applies to a chip
// plugged in after it is installed.
QString mendFor(TFtError error) {
    QString guide = QCoreApplication::translate("TFtFailure", "see %1").arg(InstalledHardwareGuide);
    if (error != TFtError::PermissionDenied) return guide;
    return QCoreApplication::translate(
               "TFtFailure",
               "needs the udev rule %1 and the chip plugged in after it is installed; %2")
        .arg(InstalledUdevRule, guide);
}

// An attached chip as the open met it.
struct TAttachedChip {
    libusb_device* device;
    int status;       // of reading the string it was looked up by
    QByteArray name;  // that string, when it could be read
};

// A readable chip as the user would give it to --description and --serial. Both strings are
// read again: the open read only the one it looked for, and this is the failure's path.
QString listedAs(ftdi_context* context, libusb_device* device) {
    QByteArray description;
    QByteArray serial;
    const bool hasDescription = readString(context, device, OpenByDescription, description) >= 0;
    const bool hasSerial = readString(context, device, OpenBySerialNumber, serial) >= 0;
    return (hasDescription ? '"' + QString::fromUtf8(description) + '"'
                           : QCoreApplication::translate("TFtFailure", "no readable description")) +
           ", " +
           (hasSerial ? QCoreApplication::translate("TFtFailure", "serial %1")
                            .arg(QString::fromUtf8(serial))
                      : QCoreApplication::translate("TFtFailure", "no readable serial number"));
}

// How to open the chip the failure lists instead, given only when every attached chip said
// what it is: one that could not may be the chip asked for. With several, the user picks.
QString openInstead(TDeviceOpenBy by, const std::vector<TAttachedChip>& attached) {
    if (attached.size() > 1) {
        return by == OpenByDescription
                   ? QCoreApplication::translate(
                         "TFtFailure",
                         "start with --description and one of the "
                         "descriptions attached, or set [device] description")
                   : QCoreApplication::translate("TFtFailure",
                                                 "start with --serial and one of the serial "
                                                 "numbers attached, or set [device] serial");
    }
    const QString name = QString::fromUtf8(attached.front().name);
    return by == OpenByDescription
               ? QCoreApplication::translate(
                     "TFtFailure", "start with --description \"%1\" or set [device] description")
                     .arg(name)
               : QCoreApplication::translate("TFtFailure",
                                             "start with --serial %1 or set [device] serial")
                     .arg(name);
}

// The open's failure when no attached chip has the name: every chip attached instead, so the
// user can copy the right one. One that cannot be read is listed with its node and the cause,
// which becomes the failure's when it is missing permissions: the chip asked for may be it.
TFtFailure notFound(ftdi_context* context, TDeviceOpenBy by, const QByteArray& name,
                    std::vector<TAttachedChip> attached) {
    if (attached.empty()) {
        return {TFtError::DeviceNotFound,
                QCoreApplication::translate("TFtFailure",
                                            "device not found (no FTDI device is attached)")};
    }
    // In the order of their nodes, as lsusb lists them.
    std::sort(attached.begin(), attached.end(), [](const TAttachedChip& a, const TAttachedChip& b) {
        return nodeOf(a.device) < nodeOf(b.device);
    });
    TFtError error = TFtError::DeviceNotFound;
    bool unreadable = false;
    QStringList listed;
    for (const TAttachedChip& chip : attached) {
        if (chip.status == StringsUnopenable) {
            const TFtFailure why = whyUnopenable(chip.device);
            if (why.error == TFtError::PermissionDenied) error = why.error;
            unreadable = true;
            listed << nodeOf(chip.device) + ": " + why.text;
            continue;
        }
        listed << listedAs(context, chip.device);
    }
    const QString pattern =
        by == OpenByDescription
            ? QCoreApplication::translate(
                  "TFtFailure",
                  "device not found (no FT232 with the description \"%1\"; attached: %2)")
            : QCoreApplication::translate(
                  "TFtFailure",
                  "device not found (no FT232 with the serial number \"%1\"; attached: %2)");
    QString text = pattern.arg(QString::fromUtf8(name), listed.join("; "));
    const bool allNamed =
        std::ranges::all_of(attached, [](const TAttachedChip& chip) { return chip.status >= 0; });
    if (unreadable) {
        text += ": " + mendFor(error);
    } else if (allNamed) {
        text += ": " + openInstead(by, attached);
    }
    return {error, text};
}

TFtFailure writeFailure(int status) {
    switch (status) {
        case LIBUSB_ERROR_TIMEOUT:
            return {TFtError::WriteTimedOut,
                    QCoreApplication::translate("TFtFailure", "write timed out")};
        case LIBUSB_ERROR_NO_DEVICE:
            return {TFtError::DeviceUnplugged,
                    QCoreApplication::translate("TFtFailure", "device unplugged")};
        case LIBUSB_ERROR_PIPE:
            return {TFtError::WriteStalled,
                    QCoreApplication::translate("TFtFailure", "the chip stalled the write")};
        default:
            return {TFtError::WriteFailed,
                    QCoreApplication::translate("TFtFailure", "write failed (%1)")
                        .arg(libusb_strerror(status))};
    }
}

}  // namespace

void TLibFtdiBackend::TContextDeleter::operator()(ftdi_context* context) const {
    ftdi_usb_close(context);
    ftdi_free(context);
}

TLibFtdiBackend::TLibFtdiBackend() = default;
TLibFtdiBackend::~TLibFtdiBackend() = default;

TFtFailure TLibFtdiBackend::open(TDeviceOpenBy by, const QByteArray& name, TFtHandle& handle) {
    TContext context(ftdi_new());
    if (!context)
        return {TFtError::UsbUnavailable,
                QCoreApplication::translate("TFtFailure", "cannot start libusb")};
    context->usb_write_timeout = WriteTimeoutMs;

    // Vendor and product 0 ask libftdi for every FT232-family id it knows (0x0403 with
    // 0x6001, 0x6010, 0x6011, 0x6014, 0x6015); the udev rule opens 0x6001 and 0x6014.
    TDeviceList devices;
    if (ftdi_usb_find_all(context.get(), &devices.head, 0, 0) < 0) {
        return {TFtError::UsbUnavailable,
                QCoreApplication::translate("TFtFailure", "cannot list the USB devices (%1)")
                    .arg(ftdi_get_error_string(context.get()))};
    }

    std::vector<TAttachedChip> attached;
    for (ftdi_device_list* entry = devices.head; entry != nullptr; entry = entry->next) {
        // Only the string the device is looked up by: each string read is two USB requests
        // (the language list, then the string), about a millisecond on a full-speed bus.
        QByteArray candidate;
        const int status = readString(context.get(), entry->dev, by, candidate);
        attached.push_back({entry->dev, status, candidate});
        if (status < 0 || candidate != name) continue;

        const int opened = ftdi_usb_open_dev(context.get(), entry->dev);
        if (opened == OpenDevClaimRefused) {
            return {TFtError::DeviceBusy,
                    QCoreApplication::translate(
                        "TFtFailure", "unable to claim USB device: is it used by another driver?")};
        }
        if (opened == OpenDevUnopenable || opened == OpenDevPermissionDenied) {
            const TFtFailure why =
                opened == OpenDevPermissionDenied ? PermissionDenied() : whyUnopenable(entry->dev);
            return {
                why.error,
                QStringLiteral("%1: %2: %3").arg(nodeOf(entry->dev), why.text, mendFor(why.error))};
        }
        if (opened < 0) {
            return {TFtError::DeviceUnopenable,
                    QCoreApplication::translate("TFtFailure", "cannot open the device (%1)")
                        .arg(ftdi_get_error_string(context.get()))};
        }
        handle = newHandle();
        FOpen.emplace(handle, std::move(context));
        return {};
    }
    return notFound(context.get(), by, name, std::move(attached));
}

void TLibFtdiBackend::close(TFtHandle handle) {
    FOpen.erase(handle);
}

TFtFailure TLibFtdiBackend::write(TFtHandle handle, const std::uint8_t* bytes,
                                  std::uint32_t count) {
    ftdi_context* context = openContext(handle);
    if (context == nullptr) return NotOpenFailure(handle);
    // Sent as ftdi_write_data sends it (chunks of the context's chunk size to its OUT endpoint,
    // with its write time-out), but keeping libusb's status, which ftdi_write_data turns into
    // -1 whatever went wrong: a time-out and an unplug need different mends.
    std::uint32_t offset = 0;
    while (offset < count) {
        const auto chunk = static_cast<int>(
            std::min<std::uint32_t>(count - offset, context->writebuffer_chunksize));
        int sent = 0;
        const int status = libusb_bulk_transfer(
            context->usb_dev, static_cast<unsigned char>(context->in_ep),
            const_cast<std::uint8_t*>(bytes + offset), chunk, &sent, context->usb_write_timeout);
        if (status < 0) return writeFailure(status);
        if (sent <= 0)
            return {TFtError::WriteFailed,
                    QCoreApplication::translate("TFtFailure", "the chip took no bytes")};
        offset += static_cast<std::uint32_t>(sent);
    }
    return {};
}

TFtFailure TLibFtdiBackend::setBaudRate(TFtHandle handle, std::uint32_t baud) {
    // libftdi multiplies the rate by 4 once bit-bang mode is on. The display component sets the
    // rate first, so 62500 reaches the chip as divisor 48 (3 MHz / 62500), as the vendor's own
    // driver programs it; asked after bit-bang mode, the chip would get divisor 12 instead.
    ftdi_context* context = openContext(handle);
    if (context == nullptr) return NotOpenFailure(handle);
    if (ftdi_set_baudrate(context, static_cast<int>(baud)) == 0) return {};
    return {TFtError::BaudRateRefused,
            QCoreApplication::translate("TFtFailure", "the chip refused the baud rate %1 (%2)")
                .arg(QString::number(baud), QString::fromUtf8(ftdi_get_error_string(context)))};
}

TFtFailure TLibFtdiBackend::setBitBangMode(TFtHandle handle, std::uint8_t mask) {
    ftdi_context* context = openContext(handle);
    if (context == nullptr) return NotOpenFailure(handle);
    if (ftdi_set_bitmode(context, mask, BITMODE_BITBANG) == 0) return {};
    return {TFtError::ModeRefused,
            QCoreApplication::translate("TFtFailure", "the chip refused bit-bang mode (%1)")
                .arg(ftdi_get_error_string(context))};
}

ftdi_context* TLibFtdiBackend::openContext(TFtHandle handle) const {
    const auto open = FOpen.find(handle);
    return open == FOpen.end() ? nullptr : open->second.get();
}

TFtHandle TLibFtdiBackend::newHandle() const {
    TFtHandle handle = 1;
    while (FOpen.contains(handle)) ++handle;
    return handle;
}
