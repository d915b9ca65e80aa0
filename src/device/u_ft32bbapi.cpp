#include "device/u_ft32bbapi.h"

#include <QCoreApplication>

namespace {

// The head of the chain that is built, installed by it; nullptr before and after.
TFtBackend* installedChain = nullptr;

// Worded when asked: the window's language is installed after the program has loaded.
TFtFailure NoChip() {
    return {
        TFtError::DeviceNotFound,
        QCoreApplication::translate("TFtFailure", "device not found (no chip backend is set up)")};
}

// Whatever a backend does, a failed open leaves handle 0 and an open device never has 0.
bool openWith(TDeviceOpenBy by, const QByteArray& name, TFtHandle& handle, TFtFailure& failure) {
    handle = NoDevice;
    const TFtFailure result =
        installedChain == nullptr ? NoChip() : installedChain->open(by, name, handle);
    if (result.failed()) {
        handle = NoDevice;
        failure = result;
        return false;
    }
    if (handle != NoDevice) return true;
    failure = {TFtError::DeviceUnopenable,
               QCoreApplication::translate("TFtFailure", "the chip gave no device handle")};
    return false;
}

// Keeps a failed call's failure for the caller.
bool succeeded(const TFtFailure& result, TFtFailure& failure) {
    if (!result.failed()) return true;
    failure = result;
    return false;
}

}  // namespace

TFtFailure NotOpenFailure(TFtHandle handle) {
    return {
        TFtError::NotOpen,
        QCoreApplication::translate("TFtFailure", "no device is open as handle %1").arg(handle)};
}

namespace {

// The call on the installed chain; with none, nothing can be open.
template <typename TCall>
TFtFailure OnChain(TFtHandle handle, TCall call) {
    return installedChain == nullptr ? NotOpenFailure(handle) : call(*installedChain);
}

}  // namespace

void FtSetBackend(TFtBackend* backend) {
    installedChain = backend;
}

bool FtOpenByDescription(const QByteArray& name, TFtHandle& handle, TFtFailure& failure) {
    return openWith(OpenByDescription, name, handle, failure);
}

bool FtOpenBySerialNumber(const QByteArray& serialNumber, TFtHandle& handle, TFtFailure& failure) {
    return openWith(OpenBySerialNumber, serialNumber, handle, failure);
}

void FtClose(TFtHandle handle) {
    if (installedChain != nullptr) installedChain->close(handle);
}

void FtWrite(TFtHandle handle, const std::uint8_t* bytes, std::uint32_t count, bool& failed,
             TFtFailure& failure) {
    failed = !succeeded(
        OnChain(handle, [&](TFtBackend& chain) { return chain.write(handle, bytes, count); }),
        failure);
}

bool FtSetBaudRate(TFtHandle handle, std::uint32_t baud, TFtFailure& failure) {
    return succeeded(
        OnChain(handle, [&](TFtBackend& chain) { return chain.setBaudRate(handle, baud); }),
        failure);
}

bool FtSetBitBangMode(TFtHandle handle, std::uint8_t mask, TFtFailure& failure) {
    return succeeded(
        OnChain(handle, [&](TFtBackend& chain) { return chain.setBitBangMode(handle, mask); }),
        failure);
}
