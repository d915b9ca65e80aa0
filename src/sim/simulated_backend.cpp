#include "sim/simulated_backend.h"

#include "device/host_clock.h"

TFtFailure TSimulatedBackend::open(TDeviceOpenBy by, const QByteArray& name, TFtHandle& handle) {
    // One chip on the cable: like a real one, it cannot be opened twice.
    const QByteArray& own =
        by == OpenByDescription ? FIdentity.description : FIdentity.serialNumber;
    if (name != own) {
        return {TFtError::DeviceNotFound,
                QStringLiteral("device not found (the simulated chip is \"%1\", serial "
                               "number \"%2\")")
                    .arg(QString::fromUtf8(FIdentity.description),
                         QString::fromUtf8(FIdentity.serialNumber))};
    }
    if (FOpen) return {TFtError::DeviceBusy, QStringLiteral("the simulated chip is already open")};
    FOpen = true;
    handle = TheHandle;
    return {};
}

void TSimulatedBackend::close(TFtHandle handle) {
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
