/*
 * Guards each open of a chip with a file lock shared between processes. open() makes a key of the
 * way of opening and the name, refuses a key this object already holds, polls for the lock, and
 * only then opens the chip through the base class. The lock then lives in FOwned under the handle
 * until close() erases it.
 */
#include "chain/chip_owner_backend.h"

#include "chip_lock/lock_folder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

namespace {

// How often a waiting open asks again.
constexpr std::chrono::milliseconds BusyPollInterval{50};

TFtFailure InUse(pid_t holder) {
    return {TFtError::DeviceBusy,
            QCoreApplication::translate("TChipOwnerBackend", "the display is in use by PID %1")
                .arg(holder)};
}

// The chip's lock, waited for as long as its holder may take.
TFtFailure TakeLock(const QByteArray& key, std::optional<TProcessLock>& lock) {
    QString error;
    const QString folder = LockFolder(error);
    if (folder.isEmpty()) return {TFtError::DeviceUnopenable, error};
    const QString path = LockPath(folder, "chip", key);
    const QDeadlineTimer deadline(TChipOwnerBackend::BusyWaitMs);
    for (;;) {
        pid_t holder = 0;
        switch (TProcessLock::Take(path, lock, holder, error)) {
            case TProcessLock::TOutcome::Taken:
                return {};
            case TProcessLock::TOutcome::Failed:
                return {TFtError::DeviceUnopenable, error};
            case TProcessLock::TOutcome::Held:
                // Tested after a refused try, so the lock is asked for at least once; 2000 ms with
                // sleeps of 50 ms gives some 40 tries.
                if (deadline.hasExpired()) return InUse(holder);
                std::this_thread::sleep_for(BusyPollInterval);
                break;
        }
    }
}

}  // namespace

TFtFailure TChipOwnerBackend::open(TDeviceOpenBy by, const QByteArray& name, TFtHandle& handle) {
    const QByteArray key = keyOf(by, name);
    // A second lock on the same file in this process would let go of the first when it goes.
    if (owns(key)) return InUse(::getpid());
    std::optional<TProcessLock> lock;
    if (TFtFailure busy = TakeLock(key, lock); busy.failed()) return busy;
    TFtFailure opened = TForwardingBackend::open(by, name, handle);
    // After a failed open the lock is not stored: it goes with this scope, and the chip is free
    // for others again.
    if (!opened.failed()) FOwned.emplace(handle, TOwned{key, std::move(*lock)});
    return opened;
}

void TChipOwnerBackend::close(TFtHandle handle) {
    // The chip is closed before its lock goes, so a waiting program cannot get the lock while this
    // one still has the chip open.
    TForwardingBackend::close(handle);
    FOwned.erase(handle);
}

QByteArray TChipOwnerBackend::keyOf(TDeviceOpenBy by, const QByteArray& name) const {
    // The zero bytes keep the parts apart: without them number 1 with name "2x" and number 12 with
    // name "x" would make the same key.
    return FBase + '\0' + QByteArray::number(by) + '\0' + name;
}

bool TChipOwnerBackend::owns(const QByteArray& key) const {
    for (const auto& [handle, owned] : FOwned) {
        if (owned.key == key) return true;
    }
    return false;
}
