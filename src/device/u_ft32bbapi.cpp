#include "device/u_ft32bbapi.h"

#include "device/libftdi_backend.h"

#include <map>

namespace {

TFtBackend* chosenBackend = nullptr;

// The last failure's reason of each open handle, and of the last failed open.
std::map<TFtHandle, QString> handleErrors;
QString openError;

// Whatever a backend does, a failed open leaves handle 0 and an open device never has 0.
bool openWith(TFtOpenBy by, const QByteArray& name, TFtHandle& handle) {
    handle = NoDevice;
    const bool opened = FtBackend().open(by, name, handle) && handle != NoDevice;
    if (opened) {
        handleErrors[handle].clear();
    } else {
        handle = NoDevice;
        openError = FtBackend().lastError();
    }
    return opened;
}

// Passes a call's result through, keeping the reason when it failed.
bool kept(TFtHandle handle, bool succeeded) {
    if (!succeeded) {
        const auto open = handleErrors.find(handle);
        if (open != handleErrors.end()) open->second = FtBackend().lastError();
    }
    return succeeded;
}

}  // namespace

void FtSetBackend(TFtBackend* backend) {
    chosenBackend = backend;
}

TFtBackend& FtBackend() {
    if (chosenBackend == nullptr) {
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
    handleErrors.erase(handle);
}

void FtWrite(TFtHandle handle, const std::uint8_t* bytes, std::uint32_t count, bool& failed) {
    failed = !kept(handle, FtBackend().write(handle, bytes, count));
}

bool FtSetBaudRate(TFtHandle handle, std::uint32_t baud) {
    return kept(handle, FtBackend().setBaudRate(handle, baud));
}

bool FtSetBitBangMode(TFtHandle handle, std::uint8_t mask) {
    return kept(handle, FtBackend().setBitBangMode(handle, mask));
}

QString FtLastError(TFtHandle handle) {
    const auto open = handleErrors.find(handle);
    return open == handleErrors.end() ? QString() : open->second;
}

QString FtLastOpenError() {
    return openError;
}
