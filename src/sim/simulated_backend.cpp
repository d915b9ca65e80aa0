#include "sim/simulated_backend.h"

#include "device/capture_backend.h"

#include <chrono>
#include <thread>

bool TSimulatedBackend::open(TFtOpenBy by, const QByteArray& name, TFtHandle& handle) {
    // One chip on the cable: like a real one, it cannot be opened twice.
    const QByteArray own = by == TFtOpenBy::Description ? Description : SerialNumber;
    if (FOpen || name != own) return false;
    FOpen = true;
    handle = TheHandle;
    return true;
}

void TSimulatedBackend::close(TFtHandle handle) {
    if (isTheOpenDevice(handle)) FOpen = false;
}

bool TSimulatedBackend::write(TFtHandle handle, const std::uint8_t* bytes, std::uint32_t count) {
    if (!isTheOpenDevice(handle)) return false;
    const long long returnsAt = FModule.write(bytes, count, CaptureClockNs());
    // CaptureClockNs() reads the steady clock.
    std::this_thread::sleep_until(
        std::chrono::steady_clock::time_point(std::chrono::nanoseconds(returnsAt)));
    return true;
}

bool TSimulatedBackend::setBaudRate(TFtHandle handle, std::uint32_t baud) {
    if (!isTheOpenDevice(handle)) return false;
    FModule.setBaudRate(baud, CaptureClockNs());
    return true;
}

bool TSimulatedBackend::setBitBangMode(TFtHandle handle, std::uint8_t mask) {
    if (!isTheOpenDevice(handle)) return false;
    FModule.setBitMode(TFt232Port::AsyncBitBangMode, mask, CaptureClockNs());
    return true;
}
