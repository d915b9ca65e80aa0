#include "simulated_backend.h"

bool TSimulatedBackend::open(TFtOpenBy by, const QByteArray& name, TFtHandle& handle)
{
    // One chip on the cable: like a real one, it cannot be opened twice.
    const QByteArray own = by == TFtOpenBy::Description ? Description : SerialNumber;
    if (FOpen || name != own) return false;
    FOpen = true;
    handle = TheHandle;
    return true;
}

void TSimulatedBackend::close(TFtHandle handle)
{
    if (isTheOpenDevice(handle)) FOpen = false;
}

bool TSimulatedBackend::write(TFtHandle handle, const std::uint8_t* bytes, std::uint32_t count)
{
    if (!isTheOpenDevice(handle)) return false;
    FWritten.append(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(count));
    return true;
}

bool TSimulatedBackend::setBaudRate(TFtHandle handle, std::uint32_t)
{
    return isTheOpenDevice(handle);
}

bool TSimulatedBackend::setBitBangMode(TFtHandle handle, std::uint8_t)
{
    return isTheOpenDevice(handle);
}
