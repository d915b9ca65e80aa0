/*
 * Answers the driver calls from an emulated module in place of a chip. open compares the name with
 * the one identity held here and gives out the single handle; write, setBaudRate and
 * setBitBangMode first check that handle, then pass the call to the module with the current host
 * time. FOpen is the only state that changes here, so the module's own state outlasts a close.
 */
#include "sim/simulated_backend.h"

#include "device/host_clock.h"

#include <QCoreApplication>

TFtFailure TSimulatedBackend::open(TDeviceOpenBy by, const QByteArray& name, TFtHandle& handle) {
    // One chip on the cable: like a real one, it cannot be opened twice.
    const QByteArray& own =
        by == OpenByDescription ? FIdentity.description : FIdentity.serialNumber;
    // Exact byte comparison, made before the busy check: a wrong name reports DeviceNotFound even
    // while the chip is open.
    if (name != own) {
        const QString pattern =
            by == OpenByDescription
                ? QCoreApplication::translate(
                      "TSimulatedBackend",
                      "device not found (no simulated chip with the description "
                      "\"%1\"; the simulated chip is \"%2\", serial number \"%3\")")
                : QCoreApplication::translate(
                      "TSimulatedBackend",
                      "device not found (no simulated chip with the serial number "
                      "\"%1\"; the simulated chip is \"%2\", serial number \"%3\")");
        // The three-argument arg() fills the places in one pass, so a "%2" inside the name asked
        // for stays as text.
        return {TFtError::DeviceNotFound,
                pattern.arg(QString::fromUtf8(name), QString::fromUtf8(FIdentity.description),
                            QString::fromUtf8(FIdentity.serialNumber))};
    }
    if (FOpen)
        return {
            TFtError::DeviceBusy,
            QCoreApplication::translate("TSimulatedBackend", "the simulated chip is already open")};
    FOpen = true;
    handle = TheHandle;
    return {};
}

void TSimulatedBackend::close(TFtHandle handle) {
    // A handle that is not the open one is ignored, so a second close does nothing.
    if (isTheOpenDevice(handle)) FOpen = false;
}

TFtFailure TSimulatedBackend::write(TFtHandle handle, const std::uint8_t* bytes,
                                    std::uint32_t count) {
    if (!isTheOpenDevice(handle)) return NotOpenFailure(handle);
    SleepUntilHostNs(FModule.write(bytes, count, HostClockNs()));
    return {};
}

TFtFailure TSimulatedBackend::setBaudRate(TFtHandle handle, std::uint32_t baud) {
    if (!isTheOpenDevice(handle)) return NotOpenFailure(handle);
    FModule.setBaudRate(baud, HostClockNs());
    return {};
}

TFtFailure TSimulatedBackend::setBitBangMode(TFtHandle handle, std::uint8_t mask) {
    if (!isTheOpenDevice(handle)) return NotOpenFailure(handle);
    FModule.setBitMode(TFt232Port::AsyncBitBangMode, mask, HostClockNs());
    return {};
}
