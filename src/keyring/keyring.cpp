#include "keyring/keyring.h"

#include "keyring/keyring_backend.h"

namespace {

// Before the loader's reason, when the keyring's module cannot be had.
constexpr char CannotBeLoaded[] = "keyring: cannot be loaded: ";

}  // namespace

QString KeyringAccount(const QString& user, const QString& host) {
    return user + '@' + host;
}

TKeyringPasswordReader::TKeyringPasswordReader(const QString& account, TDone done) {
    QString error;
    if (const TKeyringBackend* const backend = KeyringBackend(error)) {
        FLeave = backend->leaveRead;
        FJob = backend->startRead(account, std::move(done));
        return;
    }
    // As a keyring that cannot be reached: told from the event loop, as any answer.
    QMetaObject::invokeMethod(
        &FContext,
        [done = std::move(done), error] {
            done({TKeyringStatus::Unavailable, {}, CannotBeLoaded + error});
        },
        Qt::QueuedConnection);
}

TKeyringPasswordReader::~TKeyringPasswordReader() {
    if (FJob != nullptr) FLeave(FJob);
}

QString WriteKeyringPassword(const QString& account, const QString& password) {
    QString error;
    const TKeyringBackend* const backend = KeyringBackend(error);
    return backend == nullptr ? CannotBeLoaded + error : backend->write(account, password);
}
