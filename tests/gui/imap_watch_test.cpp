// The mail watch with IMAP against a real Dovecot and the emulated module: after a check has
// logged in, the news connection's news of a delivered message is announced without waiting
// for the interval; news that comes while the inbox window is open waits until it has closed;
// switching the watch off ends the news connection; a cut news connection is told in the
// last-check line.
#include "shown_tooltip.h"
#include "support/dovecot_server.h"
#include "support/password_file.h"
#include "watch_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

constexpr int NewsLimitMs = 10000;

QByteArray Announcement(int count) {
    const QByteArray text = "NOWE MAILE : " + QByteArray::number(count);
    return text + QByteArray(16 - text.size(), ' ');
}

}  // namespace

class TImapWatchTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void deliveredMailIsAnnouncedWithoutATick();
    void newsWhileTheInboxWindowIsOpenIsCheckedWhenItCloses();
    void droppedIdleConnectionIsToldAsTheLastCheck();

  private:
    // Switched on, one check made that announced the two unseen messages, and idling.
    void switchOnAndIdle();
    QByteArray shown() const { return ShownCells(*FBackend); }

    std::unique_ptr<TDovecotServer> FDovecot;
    std::unique_ptr<TConfigHome> FConfigHome;
    std::unique_ptr<TBackendChain> FBackend;
    std::unique_ptr<TWatchForm> FForm;
    TInboxWindowStandIn* FInbox = nullptr;
};

void TImapWatchTest::init() {
    FDovecot = std::make_unique<TDovecotServer>();
    QVERIFY2(FDovecot->error().isEmpty(), qPrintable(FDovecot->error()));
    QVERIFY(FDovecot->FillMailbox(2, 1));
    FConfigHome = std::make_unique<TConfigHome>();
    const TPasswordFile password(QFileInfo(FConfigHome->SettingsPath()).dir().filePath("password"));
    QVERIFY(password.Write(TDovecotServer::Password));
    FConfigHome->Write("[watch]\nprotocol=imap\n[imap]\nhost=127.0.0.1\nport=" +
                       QByteArray::number(FDovecot->imapPort()) + "\nuser=" + TDovecotServer::User +
                       "\npassword_command=\"" + password.Command() + "\"\n");
    OpenWatchWindow(FBackend, FForm, FInbox);
}

void TImapWatchTest::cleanup() {
    FForm.reset();
    FBackend.reset();
    FConfigHome.reset();
    FDovecot.reset();
}

void TImapWatchTest::switchOnAndIdle() {
    QTest::mouseClick(FForm->CB_mail, Qt::LeftButton);
    QVERIFY(FForm->CheckTimer->isActive());
    QVERIFY(NewsConnection(*FForm) == nullptr);  // no login before a check has had one accepted
    FForm->RunCheck();
    QCOMPARE(shown(), Announcement(2));
    QVERIFY(IdlesWithin(*FForm, NewsLimitMs));
}

void TImapWatchTest::deliveredMailIsAnnouncedWithoutATick() {
    switchOnAndIdle();
    QVERIFY(FDovecot->Deliver());
    QTRY_COMPARE_WITH_TIMEOUT(shown(), Announcement(3), NewsLimitMs);
    QVERIFY(FForm->FTicks < TAnnouncer::CheckPeriodTicks - 1);  // no tick ended the count

    QTest::mouseClick(FForm->CB_mail, Qt::LeftButton);
    QTRY_VERIFY(NewsConnection(*FForm) == nullptr);
}

void TImapWatchTest::newsWhileTheInboxWindowIsOpenIsCheckedWhenItCloses() {
    switchOnAndIdle();
    FInbox->Open(FForm->FMailAccount.InboxWindowTitle());
    QVERIFY(FDovecot->Deliver());
    QTRY_VERIFY_WITH_TIMEOUT(FForm->FNewsPending, NewsLimitMs);
    FForm->CheckTimerTimer();
    QCOMPARE(shown(), Announcement(2));

    FInbox->Close();
    FForm->CheckTimerTimer();
    QCOMPARE(shown(), Announcement(3));
    QVERIFY(!FForm->FNewsPending);
}

// The server cuts the news connection: the last-check line tells the failure as a failed
// check's, with the server, and the connection is made again.
void TImapWatchTest::droppedIdleConnectionIsToldAsTheLastCheck() {
    switchOnAndIdle();
    QVERIFY(FDovecot->KillImapSessions());
    const QString dropped =
        ": failed: connection closed by the server, waiting for the IDLE reply "
        "(127.0.0.1:" +
        QString::number(FDovecot->imapPort()) + ")";
    QTRY_VERIFY_WITH_TIMEOUT(ShownToolTip(*FForm->StatBar).endsWith(dropped), NewsLimitMs);
    QVERIFY(IdlesWithin(*FForm, NewsLimitMs));
    QVERIFY(FDovecot->Deliver());
    QTRY_COMPARE_WITH_TIMEOUT(shown(), Announcement(3), NewsLimitMs);
}

QTEST_MAIN(TImapWatchTest)
#include "imap_watch_test.moc"
