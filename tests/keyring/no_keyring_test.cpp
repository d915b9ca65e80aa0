// The keyring where no Secret Service answers: every call says so instead of waiting or
// crashing, and the caller can go on to its next password source.
#include "keyring/keyring.h"
#include "support/keyring_wait.h"
#include "support/linked_keyring.h"

#include <QTest>

class TNoKeyringTest : public QObject {
    Q_OBJECT

  private slots:
    void readSaysUnavailable();
    void writeSaysWhy();
};

void TNoKeyringTest::readSaysUnavailable() {
    const TKeyringRead read = ReadKeyringPassword(KeyringAccount("jan", "localhost"));
    QCOMPARE(read.status, TKeyringStatus::Unavailable);
    QVERIFY(read.password.isEmpty());
    QVERIFY2(read.error.startsWith("keyring: "), qPrintable(read.error));
}

void TNoKeyringTest::writeSaysWhy() {
    const QString error = WriteKeyringPassword(KeyringAccount("jan", "localhost"), "tajne");
    QVERIFY2(error.startsWith("keyring: ") && !error.contains("tajne"), qPrintable(error));
}

QTEST_GUILESS_MAIN(TNoKeyringTest)
#include "no_keyring_test.moc"
