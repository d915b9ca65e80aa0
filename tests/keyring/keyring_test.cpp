// The keyring against a real Secret Service (GNOME Keyring on a private bus, started by
// with_secret_service), and without any.
#include "keyring/keyring.h"
#include "support/keyring_wait.h"
#include "support/linked_keyring.h"

#include <QTest>

// Round-trips passwords through the linked keyring: an account from KeyringAccount is the key, an
// empty string from WriteKeyringPassword means success, and ReadKeyringPassword fetches the entry
// again. No case removes what it stores, so entries can outlast the case that wrote them; a new
// case needs an account of its own.
class TKeyringTest : public QObject {
    Q_OBJECT

  private slots:
    void storedPasswordIsReadBack();
    void secondWriteReplacesTheFirst();
    void accountsAreKeptApart();
    void unknownAccountIsNotStored();
    void passwordsWithAnyCharacterSurvive();
};

void TKeyringTest::storedPasswordIsReadBack() {
    const QString account = KeyringAccount("jan", "poczta.example.org");
    QCOMPARE(account, "jan@poczta.example.org");
    QCOMPARE(WriteKeyringPassword(account, "tajne"), QString());
    const TKeyringRead read = ReadKeyringPassword(account);
    QCOMPARE(read.status, TKeyringStatus::Found);
    QCOMPARE(read.password, "tajne");
    QVERIFY(read.error.isEmpty());
}

void TKeyringTest::secondWriteReplacesTheFirst() {
    const QString account = KeyringAccount("ola", "localhost");
    QCOMPARE(WriteKeyringPassword(account, "pierwsze"), QString());
    QCOMPARE(WriteKeyringPassword(account, "drugie"), QString());
    QCOMPARE(ReadKeyringPassword(account).password, "drugie");
}

void TKeyringTest::accountsAreKeptApart() {
    // Same user, two hosts, and both writes come before either read: if the key left out the host,
    // the second write would replace the first and a@h1 would read "two".
    QCOMPARE(WriteKeyringPassword(KeyringAccount("a", "h1"), "one"), QString());
    QCOMPARE(WriteKeyringPassword(KeyringAccount("a", "h2"), "two"), QString());
    QCOMPARE(ReadKeyringPassword(KeyringAccount("a", "h1")).password, "one");
    QCOMPARE(ReadKeyringPassword(KeyringAccount("a", "h2")).password, "two");
}

void TKeyringTest::unknownAccountIsNotStored() {
    const TKeyringRead read = ReadKeyringPassword(KeyringAccount("nobody", "nowhere"));
    // NotStored means the keyring answered but has no such entry, unlike Unavailable, where none
    // could be reached.
    QCOMPARE(read.status, TKeyringStatus::NotStored);
    QVERIFY(read.password.isEmpty());
}

void TKeyringTest::passwordsWithAnyCharacterSurvive() {
    // Non-ASCII letters, quotes, a backslash, separators and a tab would show a lossy encoding or
    // quoting on the way.
    const QString password = "zażółć gęślą jaźń \"'\\;=,\t";
    QCOMPARE(WriteKeyringPassword(KeyringAccount("pl", "h"), password), QString());
    QCOMPARE(ReadKeyringPassword(KeyringAccount("pl", "h")).password, password);
}

QTEST_GUILESS_MAIN(TKeyringTest)
#include "keyring_test.moc"
