/*
 * Passes the chip calls on to the emulated module, each stamped with the host clock's present
 * time. open() gives out the one handle, and the other calls are refused or ignored unless the
 * chip is open and they bring that handle. Closing just clears the open flag; the module keeps its
 * state for the next open.
 */
#include "sim/simulated_backend.h"

#include "device/host_clock.h"

bool TSimulatedBackend::open(TFtOpenBy by, const QByteArray& name, TFtHandle& handle) {
    // One chip on the cable: like a real one, it cannot be opened twice.
    const QByteArray& own =
        by == TFtOpenBy::Description ? FIdentity.description : FIdentity.serialNumber;
    // The name is checked before the open flag, so a wrong name reports "not found" even while the
    // chip is in use.
    if (name != own) {
        return fail({TFtError::DeviceNotFound,
                     QStringLiteral("device not found (the simulated chip is \"%1\", serial "
                                    "number \"%2\")")
                         .arg(QString::fromUtf8(FIdentity.description),
                              QString::fromUtf8(FIdentity.serialNumber))});
    }
    if (FOpen)
        return fail({TFtError::DeviceBusy, QStringLiteral("the simulated chip is already open")});
    FOpen = true;
    handle = TheHandle;
    return true;
}

void TSimulatedBackend::close(TFtHandle handle) {
    if (isTheOpenDevice(handle)) FOpen = false;
}

bool TSimulatedBackend::write(TFtHandle handle, const std::uint8_t* bytes, std::uint32_t count) {
    if (!isTheOpenDevice(handle)) return failNotOpen(handle);
    // The module takes in all the bytes at once; the sleep then makes the caller wait as the chip
    // would.
    SleepUntilHostNs(FModule.write(bytes, count, HostClockNs()));
    return true;
}

bool TSimulatedBackend::setBaudRate(TFtHandle handle, std::uint32_t baud) {
    if (!isTheOpenDevice(handle)) return failNotOpen(handle);
    FModule.setBaudRate(baud, HostClockNs());
    return true;
}

bool TSimulatedBackend::setBitBangMode(TFtHandle handle, std::uint8_t mask) {
    if (!isTheOpenDevice(handle)) return failNotOpen(handle);
    FModule.setBitMode(TFt232Port::AsyncBitBangMode, mask, HostClockNs());
    return true;
}
