#include "keyring/keyring_backend.h"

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

// The keyring's own words, after what they are about, e.g. "keyring: The name is not
// activatable".
QString Reason(const QKeychain::Job& job) {
    const QString reason = job.errorString();
    return QCoreApplication::translate("TKeyring", "keyring: %1")
        .arg(reason.isEmpty()
                 ? QCoreApplication::translate("TKeyring", "the keyring gave no reason")
                 : reason);
}

TKeyringRead Outcome(const QKeychain::ReadPasswordJob& job) {
    switch (job.error()) {
        case QKeychain::NoError:
            return {TKeyringStatus::Found, job.textData(), {}};
        case QKeychain::EntryNotFound:
            return {TKeyringStatus::NotStored, {}, {}};
        default:
            return {TKeyringStatus::Unavailable, {}, Reason(job)};
    }
}

}  // namespace

struct TKeyringJob {
    QKeychain::ReadPasswordJob* job = new QKeychain::ReadPasswordJob(KeyringService);
    QMetaObject::Connection finished;
    bool ended = false;
};

namespace {

TKeyringJob* StartRead(const QString& account, TKeyringPasswordReader::TDone done) {
    auto* const read = new TKeyringJob;
    Prepare(*read->job);
    read->job->setKey(account);
    read->finished = QObject::connect(read->job, &QKeychain::Job::finished, read->job,
                                      [read, done = std::move(done)] {
                                          read->ended = true;
                                          done(Outcome(*read->job));
                                      });
    read->job->start();
    return read;
}

// The keyring's backends call back into their job, so it is never deleted while it runs: it is
// left to end on its own, unheard, and goes at the latest with the QCoreApplication.
void LeaveRead(TKeyringJob* read) {
    QObject::disconnect(read->finished);
    if (read->ended) {
        delete read->job;
    } else {
        read->job->setParent(QCoreApplication::instance());
        read->job->setAutoDelete(true);
    }
    delete read;
}

QString Write(const QString& account, const QString& password) {
    QKeychain::WritePasswordJob job(KeyringService);
    job.setKey(account);
    job.setTextData(password);
    RunToEnd(job);
    return job.error() == QKeychain::NoError ? QString() : Reason(job);
}

}  // namespace

const TKeyringBackend& QtKeychainBackend() {
    static const TKeyringBackend backend{StartRead, LeaveRead, Write};
    return backend;
}
