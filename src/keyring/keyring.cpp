#include "keyring/keyring.h"

#include "keyring/keyring_backend.h"

#include <QCoreApplication>

namespace {

// The loader's reason, when the keyring's module cannot be had.
QString CannotBeLoaded(const QString& reason) {
    return QCoreApplication::translate("TKeyring", "keyring: cannot be loaded: %1").arg(reason);
}

// The program's choice, made once at start.
TKeyringBackendSource chosenSource = nullptr;

const TKeyringBackend* chosenBackend(QString& error) {
    if (chosenSource != nullptr) return chosenSource(error);
    error = QCoreApplication::translate("TKeyring", "no keyring backend is chosen");
    return nullptr;
}

}  // namespace

void UseKeyringBackend(TKeyringBackendSource source) {
    chosenSource = source;
}

QString KeyringAccount(const QString& user, const QString& host) {
    return user + '@' + host;
}

TKeyringPasswordReader::TKeyringPasswordReader(const QString& account, TDone done) {
    QString error;
    if (const TKeyringBackend* const backend = chosenBackend(error)) {
        FLeave = backend->leaveRead;
        FJob = backend->startRead(account, std::move(done));
        return;
    }
    // As a keyring that cannot be reached: told from the event loop, as any answer.
    QMetaObject::invokeMethod(
        &FContext,
        [done = std::move(done), error] {
            done({TKeyringStatus::Unavailable, {}, CannotBeLoaded(error)});
        },
        Qt::QueuedConnection);
}

TKeyringPasswordReader::~TKeyringPasswordReader() {
    if (FJob != nullptr) FLeave(FJob);
}

QString WriteKeyringPassword(const QString& account, const QString& password) {
    QString error;
    const TKeyringBackend* const backend = chosenBackend(error);
    return backend == nullptr ? CannotBeLoaded(error) : backend->write(account, password);
}
