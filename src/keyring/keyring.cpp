#include "keyring/keyring.h"

#include <qt6keychain/keychain.h>
#include <QCoreApplication>
#include <QEventLoop>

namespace {

// Every entry of the program sits under this service name.
constexpr char KeyringService[] = "ftlcd";

void Prepare(QKeychain::Job& job) {
    job.setAutoDelete(false);
    // Never the plain-text QSettings fallback: the password must stay out of every file.
    job.setInsecureFallback(false);
}

// Runs the job to its end; QtKeychain only reports through its finished signal.
void RunToEnd(QKeychain::Job& job) {
    Prepare(job);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

QString Reason(const QKeychain::Job& job) {
    const QString reason = job.errorString();
    return reason.isEmpty() ? QStringLiteral("the keyring gave no reason") : reason;
}

TKeyringRead Outcome(const QKeychain::ReadPasswordJob& job) {
    switch (job.error()) {
        case QKeychain::NoError:
            return {TKeyringStatus::Found, job.textData(), {}};
        case QKeychain::EntryNotFound:
            return {TKeyringStatus::NotStored, {}, {}};
        default:
            return {TKeyringStatus::Unavailable, {}, "keyring: " + Reason(job)};
    }
}

}  // namespace

QString KeyringAccount(const QString& user, const QString& host) {
    return user + '@' + host;
}

TKeyringPasswordReader::TKeyringPasswordReader(const QString& account, TDone done)
    : FJob(new QKeychain::ReadPasswordJob(KeyringService)) {
    Prepare(*FJob);
    FJob->setKey(account);
    FFinished =
        QObject::connect(FJob, &QKeychain::Job::finished, FJob, [this, done = std::move(done)] {
            FEnded = true;
            done(Outcome(*FJob));
        });
    FJob->start();
}

TKeyringPasswordReader::~TKeyringPasswordReader() {
    QObject::disconnect(FFinished);
    if (FEnded) {
        delete FJob;
        return;
    }
    FJob->setParent(QCoreApplication::instance());
    FJob->setAutoDelete(true);
}

QString WriteKeyringPassword(const QString& account, const QString& password) {
    QKeychain::WritePasswordJob job(KeyringService);
    job.setKey(account);
    job.setTextData(password);
    RunToEnd(job);
    return job.error() == QKeychain::NoError ? QString() : "keyring: " + Reason(job);
}
