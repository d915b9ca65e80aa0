#include "keyring/keyring.h"

#include <qt6keychain/keychain.h>
#include <QEventLoop>

namespace {

// Every entry of the program sits under this service name.
constexpr char KeyringService[] = "ftlcd";

// Runs the job to its end; QtKeychain only reports through its finished signal.
void RunToEnd(QKeychain::Job& job) {
    job.setAutoDelete(false);
    // Never the plain-text QSettings fallback: the password must stay out of every file.
    job.setInsecureFallback(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

QString Reason(const QKeychain::Job& job) {
    const QString reason = job.errorString();
    return reason.isEmpty() ? QStringLiteral("the keyring gave no reason") : reason;
}

}  // namespace

QString KeyringAccount(const QString& user, const QString& host) {
    return user + '@' + host;
}

TKeyringRead ReadKeyringPassword(const QString& account) {
    QKeychain::ReadPasswordJob job(KeyringService);
    job.setKey(account);
    RunToEnd(job);
    switch (job.error()) {
        case QKeychain::NoError:
            return {TKeyringStatus::Found, job.textData(), {}};
        case QKeychain::EntryNotFound:
            return {TKeyringStatus::NotStored, {}, {}};
        default:
            return {TKeyringStatus::Unavailable, {}, "keyring: " + Reason(job)};
    }
}

QString WriteKeyringPassword(const QString& account, const QString& password) {
    QKeychain::WritePasswordJob job(KeyringService);
    job.setKey(account);
    job.setTextData(password);
    RunToEnd(job);
    return job.error() == QKeychain::NoError ? QString() : "keyring: " + Reason(job);
}
