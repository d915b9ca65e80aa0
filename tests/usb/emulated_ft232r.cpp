/*
 * Plays the chip's side of the cable, carrying the effects of control requests and bulk writes
 * through to the LCD module. FControl decodes requests and holds the settings, and control
 * forwards to FModule only those that a request changed. bulkOut records each transfer and then
 * writes it to the module. One mutex guards the three members that change, and the readers return
 * by value while holding it.
 */
#include "emulated_ft232r.h"

#include <cmath>

TEmulatedFt232r::TEmulatedFt232r(ft232r::TIdentity identity, int clockFactor, long long powerOnNs,
                                 QString moduleName)
    : FIdentity(std::move(identity)),
      FClockFactor(clockFactor),
      FModuleName(std::move(moduleName)),
      FControl(FIdentity) {
    // FModule is null until this call, and the other members use it unchecked.
    powerUp(powerOnNs);
}

void TEmulatedFt232r::powerUp(long long hostNs) {
    const std::lock_guard lock(FLock);
    FControl = TFt232rControl(FIdentity);
    FModule = std::make_unique<TLcdModule>(*FindModuleGeometry(FModuleName), FClockFactor, hostNs);
    FBulkOut.clear();
}

bool TEmulatedFt232r::control(const TSetupPacket& setup, std::vector<std::uint8_t>& reply,
                              long long hostNs) {
    const std::lock_guard lock(FLock);
    // Noted before answer can change them; a stalled request returns before the module is touched.
    const double divisor = FControl.divisor();
    const std::uint8_t mode = FControl.bitMode();
    const std::uint8_t mask = FControl.directionMask();
    if (!FControl.answer(setup, reply)) return false;
    // The module's port follows the chip's settings as the requests change them.
    if (FControl.divisor() != divisor) {
        // The module takes a whole number, so a divisor of 7 on the 3 MHz clock, 428571.43 baud,
        // is passed as 428571.
        FModule->setBaudRate(static_cast<std::uint32_t>(std::lround(FControl.baudRate())), hostNs);
    }
    // Mode and mask travel in one request, so a change in either passes on both.
    if (FControl.bitMode() != mode || FControl.directionMask() != mask) {
        FModule->setBitMode(FControl.bitMode(), FControl.directionMask(), hostNs);
    }
    return true;
}

long long TEmulatedFt232r::bulkOut(const std::uint8_t* bytes, std::size_t count, long long hostNs) {
    const std::lock_guard lock(FLock);
    // One entry per transfer keeps the boundaries visible to tests.
    FBulkOut.emplace_back(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(count));
    return FModule->write(bytes, count, hostNs);
}

std::vector<QByteArray> TEmulatedFt232r::bulkOutTransfers() const {
    const std::lock_guard lock(FLock);
    return FBulkOut;
}

double TEmulatedFt232r::divisor() const {
    const std::lock_guard lock(FLock);
    return FControl.divisor();
}

double TEmulatedFt232r::baudRate() const {
    const std::lock_guard lock(FLock);
    return FControl.baudRate();
}

std::uint8_t TEmulatedFt232r::bitMode() const {
    const std::lock_guard lock(FLock);
    return FControl.bitMode();
}

std::uint8_t TEmulatedFt232r::directionMask() const {
    const std::lock_guard lock(FLock);
    return FControl.directionMask();
}

TModuleView TEmulatedFt232r::view() const {
    const std::lock_guard lock(FLock);
    return FModule->view();
}

TModuleFaults TEmulatedFt232r::faults() const {
    const std::lock_guard lock(FLock);
    return FModule->faults();
}
