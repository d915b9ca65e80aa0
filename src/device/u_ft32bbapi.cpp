/*
 * Looks the backend up anew for each device call, so switching backends while a device is open
 * sends its later calls, close included, to the new one.
 */
#include "device/u_ft32bbapi.h"

#include "device/libftdi_backend.h"

namespace {

TFtBackend* chosenBackend = nullptr;

// Whatever a backend does, a failed open leaves handle 0 and an open device never has 0.
bool openWith(TFtOpenBy by, const QByteArray& name, TFtHandle& handle) {
    handle = NoDevice;
    const bool opened = FtBackend().open(by, name, handle) && handle != NoDevice;
    // TFtLcd ignores the result and tests the handle, so a value left by a failed open would pass
    // for a device.
    if (!opened) handle = NoDevice;
    return opened;
}

}  // namespace

void FtSetBackend(TFtBackend* backend) {
    chosenBackend = backend;
}

TFtBackend& FtBackend() {
    if (chosenBackend == nullptr) {
        // Constructed on the first call made with no backend chosen, then kept until exit.
        static TLibFtdiBackend libftdi;
        return libftdi;
    }
    return *chosenBackend;
}

bool FtOpenByDescription(const QByteArray& name, TFtHandle& handle) {
    return openWith(TFtOpenBy::Description, name, handle);
}

bool FtOpenBySerialNumber(const QByteArray& serialNumber, TFtHandle& handle) {
    return openWith(TFtOpenBy::SerialNumber, serialNumber, handle);
}

void FtClose(TFtHandle handle) {
    FtBackend().close(handle);
}

void FtWrite(TFtHandle handle, const std::uint8_t* bytes, std::uint32_t count, bool& failed) {
    // Assigned on success too, which clears an earlier true.
    failed = !FtBackend().write(handle, bytes, count);
}

bool FtSetBaudRate(TFtHandle handle, std::uint32_t baud) {
    return FtBackend().setBaudRate(handle, baud);
}

bool FtSetBitBangMode(TFtHandle handle, std::uint8_t mask) {
    return FtBackend().setBitBangMode(handle, mask);
}

TFtFailure FtLastFailure() {
    // Static, so it does not depend on the chosen backend.
    return TChipBackend::lastFailure();
}
