/*
 * Forwards each call to the backend found at construction, then runs the callback, after failures
 * too, since passOn takes the finished call's result.
 */
#include "gui/observed_backend.h"

TObservedBackend::TObservedBackend(std::function<void()> called)
    : FInner(FtBackend()), FCalled(std::move(called)) {
    // FInner must be taken first, or calls would come back here endlessly.
    FtSetBackend(this);
}

TObservedBackend::~TObservedBackend() {
    // Nested observers must therefore be destroyed in reverse order.
    FtSetBackend(&FInner);
}

bool TObservedBackend::open(TFtOpenBy by, const QByteArray& name, TFtHandle& handle) {
    return passOn(FInner.open(by, name, handle));
}

void TObservedBackend::close(TFtHandle handle) {
    FInner.close(handle);
    FCalled();
}

bool TObservedBackend::write(TFtHandle handle, const std::uint8_t* bytes, std::uint32_t count) {
    return passOn(FInner.write(handle, bytes, count));
}

bool TObservedBackend::setBaudRate(TFtHandle handle, std::uint32_t baud) {
    return passOn(FInner.setBaudRate(handle, baud));
}

bool TObservedBackend::setBitBangMode(TFtHandle handle, std::uint8_t mask) {
    return passOn(FInner.setBitBangMode(handle, mask));
}
