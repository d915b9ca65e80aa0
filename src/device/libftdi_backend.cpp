#include "device/libftdi_backend.h"

#include <ftdi.h>
#include <libusb.h>

#include <cstdio>

namespace {

constexpr int StringBufferSize = 256;

// What a user with a present but unopenable chip needs to read, instead of a bare error code.
void reportUnopenable(const char* what, const char* error) {
    std::fprintf(stderr,
                 "ftlcd: an FTDI device is attached but could not be %s (%s). If this is a "
                 "permission problem, install the udev rule from packaging/udev and join the "
                 "plugdev group (see docs/hardware.md).\n",
                 what, error);
}

struct TDeviceList {
    ftdi_device_list* head = nullptr;
    ~TDeviceList() { ftdi_list_free(&head); }
};

}  // namespace

void TLibFtdiBackend::TContextDeleter::operator()(ftdi_context* context) const {
    ftdi_usb_close(context);
    ftdi_free(context);
}

TLibFtdiBackend::TLibFtdiBackend() = default;
TLibFtdiBackend::~TLibFtdiBackend() = default;

bool TLibFtdiBackend::open(TFtOpenBy by, const QByteArray& name, TFtHandle& handle) {
    TContext context(ftdi_new());
    if (!context) return false;
    context->usb_write_timeout = WriteTimeoutMs;

    // Vendor and product 0 ask libftdi for every FT232-family id it knows.
    TDeviceList devices;
    if (ftdi_usb_find_all(context.get(), &devices.head, 0, 0) < 0) return false;

    bool sawUnopenable = false;
    for (ftdi_device_list* entry = devices.head; entry != nullptr; entry = entry->next) {
        char description[StringBufferSize] = {};
        char serial[StringBufferSize] = {};
        const int status = ftdi_usb_get_strings(context.get(), entry->dev, nullptr, 0, description,
                                                sizeof description, serial, sizeof serial);
        if (status == -4) {  // libusb could not open it: permissions, or gone meanwhile
            sawUnopenable = true;
            continue;
        }
        if (status < 0) continue;
        const char* candidate = by == TFtOpenBy::Description ? description : serial;
        if (QByteArray(candidate) != name) continue;

        if (ftdi_usb_open_dev(context.get(), entry->dev) < 0) {
            reportUnopenable("opened", ftdi_get_error_string(context.get()));
            return false;
        }
        handle = newHandle();
        FOpen.emplace(handle, std::move(context));
        return true;
    }
    if (sawUnopenable) reportUnopenable("read", "access to the USB device was refused");
    return false;
}

void TLibFtdiBackend::close(TFtHandle handle) {
    FOpen.erase(handle);
}

bool TLibFtdiBackend::write(TFtHandle handle, const std::uint8_t* bytes, std::uint32_t count) {
    ftdi_context* context = find(handle);
    if (context == nullptr) return false;
    return ftdi_write_data(context, bytes, static_cast<int>(count)) == static_cast<int>(count);
}

bool TLibFtdiBackend::setBaudRate(TFtHandle handle, std::uint32_t baud) {
    // libftdi multiplies the rate by 4 once bit-bang mode is on. The display component sets the
    // rate first, so 62500 reaches the chip as divisor 48 (3 MHz / 62500), as the vendor's own
    // driver programs it; asked after bit-bang mode, the chip would get divisor 12 instead.
    ftdi_context* context = find(handle);
    return context != nullptr && ftdi_set_baudrate(context, static_cast<int>(baud)) == 0;
}

bool TLibFtdiBackend::setBitBangMode(TFtHandle handle, std::uint8_t mask) {
    ftdi_context* context = find(handle);
    return context != nullptr && ftdi_set_bitmode(context, mask, BITMODE_BITBANG) == 0;
}

ftdi_context* TLibFtdiBackend::find(TFtHandle handle) const {
    const auto open = FOpen.find(handle);
    return open == FOpen.end() ? nullptr : open->second.get();
}

TFtHandle TLibFtdiBackend::newHandle() const {
    TFtHandle handle = 1;
    while (FOpen.contains(handle)) ++handle;
    return handle;
}
