#include "device/libftdi_backend.h"

#include <ftdi.h>
#include <libusb.h>

#include <algorithm>

namespace {

constexpr int StringBufferSize = 256;
// ftdi_usb_get_strings: libusb could not open the device (permissions, or gone meanwhile).
constexpr int StringsUnopenable = -4;
// ftdi_usb_open_dev: libusb could not open the device, or could not claim its interface.
constexpr int OpenDevUnopenable = -4;
constexpr int OpenDevClaimRefused = -5;

struct TDeviceList {
    ftdi_device_list* head = nullptr;
    ~TDeviceList() { ftdi_list_free(&head); }
};

// The node a user gives access to, as docs/hardware.md explains.
QString nodeOf(libusb_device* device) {
    return QString::asprintf("/dev/bus/usb/%03d/%03d", libusb_get_bus_number(device),
                             libusb_get_device_address(device));
}

// libftdi keeps libusb's reason for an unopenable device to itself; asking libusb once more
// tells missing permissions from the rest.
QString unopenableReason(libusb_device* device) {
    libusb_device_handle* probe = nullptr;
    const int status = libusb_open(device, &probe);
    if (status == LIBUSB_SUCCESS) {
        libusb_close(probe);
        return "cannot read the device strings from " + nodeOf(device) + ": see docs/hardware.md";
    }
    if (status == LIBUSB_ERROR_ACCESS) {
        return "permission denied on " + nodeOf(device) + ": see docs/hardware.md";
    }
    return QStringLiteral("cannot open %1 (%2): see docs/hardware.md")
        .arg(nodeOf(device), libusb_strerror(status));
}

QString writeFailure(int status) {
    switch (status) {
        case LIBUSB_ERROR_TIMEOUT:
            return QStringLiteral("write timed out");
        case LIBUSB_ERROR_NO_DEVICE:
            return QStringLiteral("device unplugged");
        case LIBUSB_ERROR_PIPE:
            return QStringLiteral("the chip stalled the write");
        default:
            return QStringLiteral("write failed (%1)").arg(libusb_strerror(status));
    }
}

}  // namespace

void TLibFtdiBackend::TContextDeleter::operator()(ftdi_context* context) const {
    ftdi_usb_close(context);
    ftdi_free(context);
}

TLibFtdiBackend::TLibFtdiBackend() = default;
TLibFtdiBackend::~TLibFtdiBackend() = default;

bool TLibFtdiBackend::open(TFtOpenBy by, const QByteArray& name, TFtHandle& handle) {
    TContext context(ftdi_new());
    if (!context) return fail(QStringLiteral("cannot start libusb"));
    context->usb_write_timeout = WriteTimeoutMs;

    // Vendor and product 0 ask libftdi for every FT232-family id it knows.
    TDeviceList devices;
    if (ftdi_usb_find_all(context.get(), &devices.head, 0, 0) < 0) {
        return fail(QStringLiteral("cannot list the USB devices (%1)")
                        .arg(ftdi_get_error_string(context.get())));
    }

    QString unopenable;  // the first device that could not be read, if the named one is not found
    for (ftdi_device_list* entry = devices.head; entry != nullptr; entry = entry->next) {
        // Only the string the device is looked up by: each string read is two USB requests
        // (the language list, then the string), about a millisecond on a full-speed bus.
        char candidate[StringBufferSize] = {};
        const bool byDescription = by == TFtOpenBy::Description;
        const int status = ftdi_usb_get_strings(
            context.get(), entry->dev, nullptr, 0, byDescription ? candidate : nullptr,
            byDescription ? sizeof candidate : 0, byDescription ? nullptr : candidate,
            byDescription ? 0 : sizeof candidate);
        if (status == StringsUnopenable) {
            if (unopenable.isEmpty()) unopenable = unopenableReason(entry->dev);
            continue;
        }
        if (status < 0) continue;
        if (QByteArray(candidate) != name) continue;

        const int opened = ftdi_usb_open_dev(context.get(), entry->dev);
        if (opened == OpenDevClaimRefused) {
            return fail(
                QStringLiteral("unable to claim USB device: is it used by another driver?"));
        }
        if (opened == OpenDevUnopenable) return fail(unopenableReason(entry->dev));
        if (opened < 0) {
            return fail(QStringLiteral("cannot open the device (%1)")
                            .arg(ftdi_get_error_string(context.get())));
        }
        handle = newHandle();
        FOpen.emplace(handle, std::move(context));
        return true;
    }
    if (!unopenable.isEmpty()) return fail(unopenable);
    return fail(QStringLiteral("device not found (no FT232 with the %1 \"%2\")")
                    .arg(by == TFtOpenBy::Description ? "description" : "serial number",
                         QString::fromUtf8(name)));
}

void TLibFtdiBackend::close(TFtHandle handle) {
    FOpen.erase(handle);
}

bool TLibFtdiBackend::write(TFtHandle handle, const std::uint8_t* bytes, std::uint32_t count) {
    ftdi_context* context = openContext(handle);
    if (context == nullptr) return false;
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
        if (status < 0) return fail(writeFailure(status));
        if (sent <= 0) return fail(QStringLiteral("the chip took no bytes"));
        offset += static_cast<std::uint32_t>(sent);
    }
    return true;
}

bool TLibFtdiBackend::setBaudRate(TFtHandle handle, std::uint32_t baud) {
    // libftdi multiplies the rate by 4 once bit-bang mode is on. The display component sets the
    // rate first, so 62500 reaches the chip as divisor 48 (3 MHz / 62500), as the vendor's own
    // driver programs it; asked after bit-bang mode, the chip would get divisor 12 instead.
    ftdi_context* context = openContext(handle);
    if (context == nullptr) return false;
    if (ftdi_set_baudrate(context, static_cast<int>(baud)) == 0) return true;
    return fail(QStringLiteral("the chip refused the baud rate %1 (%2)")
                    .arg(baud)
                    .arg(ftdi_get_error_string(context)));
}

bool TLibFtdiBackend::setBitBangMode(TFtHandle handle, std::uint8_t mask) {
    ftdi_context* context = openContext(handle);
    if (context == nullptr) return false;
    if (ftdi_set_bitmode(context, mask, BITMODE_BITBANG) == 0) return true;
    return fail(
        QStringLiteral("the chip refused bit-bang mode (%1)").arg(ftdi_get_error_string(context)));
}

ftdi_context* TLibFtdiBackend::openContext(TFtHandle handle) {
    const auto open = FOpen.find(handle);
    if (open != FOpen.end()) return open->second.get();
    failNotOpen(handle);
    return nullptr;
}

TFtHandle TLibFtdiBackend::newHandle() const {
    TFtHandle handle = 1;
    while (FOpen.contains(handle)) ++handle;
    return handle;
}
