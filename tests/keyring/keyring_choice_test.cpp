// The keyring reaches the backend its program chose at start, and nothing before a choice: no
// keyring is linked in here, so a read or write that reached one would have been picked by the
// linker.
#include "keyring/keyring_backend.h"
#include "support/keyring_wait.h"

#include <QTest>

namespace {

// A keyring that holds one password and records what is written to it.
QString Written;

TKeyringJob* StartRead(const QString& account, TKeyringPasswordReader::TDone done) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [account, done = std::move(done)] {
            done({TKeyringStatus::Found, "hasło dla " + account, {}});
        },
        Qt::QueuedConnection);
    return nullptr;
}

void LeaveRead(TKeyringJob* /*job*/) {}

QString Write(const QString& account, const QString& password) {
    Written = account + '=' + password;
    return {};
}

const TKeyringBackend Recording{StartRead, LeaveRead, Write};

const TKeyringBackend* RecordingKeyring(QString& /*error*/) {
    return &Recording;
}

const TKeyringBackend* UnloadableKeyring(QString& error) {
    error = "libftlcd_keyring_module.so is neither here nor there";
    return nullptr;
}

}  // namespace

class TKeyringChoiceTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() { UseKeyringBackend(nullptr); }
    void withoutAChoiceNothingIsReached();
    void theChosenBackendIsReached();
    void aBackendThatCannotBeHadSaysWhy();
};

void TKeyringChoiceTest::withoutAChoiceNothingIsReached() {
    const TKeyringRead read = ReadKeyringPassword("jan@localhost");
    QCOMPARE(read.status, TKeyringStatus::Unavailable);
    QCOMPARE(read.error, "keyring: cannot be loaded: no keyring backend is chosen");
    QCOMPARE(WriteKeyringPassword("jan@localhost", "tajne"),
             "keyring: cannot be loaded: no keyring backend is chosen");
}

void TKeyringChoiceTest::theChosenBackendIsReached() {
    UseKeyringBackend(RecordingKeyring);
    const TKeyringRead read = ReadKeyringPassword("jan@localhost");
    QCOMPARE(read.status, TKeyringStatus::Found);
    QCOMPARE(read.password, "hasło dla jan@localhost");
    QCOMPARE(WriteKeyringPassword("ola@localhost", "tajne"), QString());
    QCOMPARE(Written, "ola@localhost=tajne");
}

void TKeyringChoiceTest::aBackendThatCannotBeHadSaysWhy() {
    UseKeyringBackend(UnloadableKeyring);
    const TKeyringRead read = ReadKeyringPassword("jan@localhost");
    QCOMPARE(read.status, TKeyringStatus::Unavailable);
    QCOMPARE(read.error,
             "keyring: cannot be loaded: libftlcd_keyring_module.so is neither here nor there");
}

QTEST_GUILESS_MAIN(TKeyringChoiceTest)
#include "keyring_choice_test.moc"
