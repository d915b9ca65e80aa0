// Switching the mail watch on while the keyring never answers (a Secret Service on a private
// bus that takes every call and replies to none, started by with_silent_secret_service): the
// window waits for the keyring no longer than for a password command, then asks the user.
#include "mail/stored_password.h"
#include "support/linked_keyring.h"
#include "watch_fixture.h"

#include <QElapsedTimer>
#include <QInputDialog>
#include <QTest>

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds HeldAtMost = KeyringTimeLimit + 5s;
// Without the limit the keyring's own D-Bus time-outs end the wait after about 50 s: the prompt
// is answered even then, so such a wait fails rather than hangs.
constexpr std::chrono::milliseconds AnsweredWithin = 60s;

}  // namespace

class TSilentKeyringTest : public QObject {
    Q_OBJECT

  private slots:
    void passwordIsAskedForOnceTheKeyringIsGivenUp();
};

void TSilentKeyringTest::passwordIsAskedForOnceTheKeyringIsGivenUp() {
    const TConfigHome configHome;
    configHome.Write(SettingsFor(110, "alice", {}));  // no password_command: the keyring
    TBackendChain backend;
    QString error;
    QVERIFY2(backend.build(TSimulation{}, QString(), DefaultCableWiring(), QString(), error),
             qPrintable(error));
    TInboxWindowStandIn* inbox = nullptr;
    TWatchForm form(inbox);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QElapsedTimer held;
    std::chrono::milliseconds asked{};
    WhenModalOpens(
        [&](QDialog* dialog) {
            asked = std::chrono::milliseconds(held.elapsed());
            auto* prompt = qobject_cast<QInputDialog*>(dialog);
            QVERIFY(prompt != nullptr);
            prompt->setTextValue("typed-in");
            prompt->accept();
        },
        AnsweredWithin);
    held.start();
    QTest::mouseClick(form.CB_mail, Qt::LeftButton);
    QVERIFY(form.CB_mail->isChecked());
    QCOMPARE(KeptPassword(form), "typed-in");
    QVERIFY2(asked >= KeyringTimeLimit && asked < HeldAtMost,
             qPrintable(QString::number(asked.count()) + " ms"));
}

QTEST_MAIN(TSilentKeyringTest)
#include "silent_keyring_test.moc"
