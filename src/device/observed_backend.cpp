/*
 * Each override lets the base class's forwarding call finish before the callback runs, and a
 * failed call triggers the callback just as a successful one does.
 */
#include "device/observed_backend.h"

TFtFailure TObservedBackend::open(TDeviceOpenBy by, const QByteArray& name, TFtHandle& handle) {
    return passOn(TForwardingBackend::open(by, name, handle));
}

void TObservedBackend::close(TFtHandle handle) {
    TForwardingBackend::close(handle);
    // No result to hand through passOn here, so the check is repeated: calling an empty
    // std::function throws std::bad_function_call.
    if (FCalled) FCalled();
}

TFtFailure TObservedBackend::write(TFtHandle handle, const std::uint8_t* bytes,
                                   std::uint32_t count) {
    return passOn(TForwardingBackend::write(handle, bytes, count));
}

TFtFailure TObservedBackend::setBaudRate(TFtHandle handle, std::uint32_t baud) {
    return passOn(TForwardingBackend::setBaudRate(handle, baud));
}

TFtFailure TObservedBackend::setBitBangMode(TFtHandle handle, std::uint8_t mask) {
    return passOn(TForwardingBackend::setBitBangMode(handle, mask));
}
