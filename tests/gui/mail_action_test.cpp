// What the mail watch does besides announcing, against a real Dovecot and the emulated module:
// the command on new mail runs with the announced count, the window never waits for it, and its
// failure is told in the status bar's tooltip; with clear_when_read, mail read elsewhere takes
// the announcement back at the next check or with the news, as CLR does. And all of it at once,
// as a user meets it: two mailboxes on a 20x4, the newest messages on the rows below the count.
#include "announcer/marquee.h"
#include "display/module_characters.h"
#include "shown_tooltip.h"
#include "support/dovecot_server.h"
#include "support/password_file.h"
#include "watch_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTest>

namespace {

constexpr int NewsLimitMs = 10000;
constexpr int SocketLimitMs = 5000;
// Where no server listens: a check there fails at once.
constexpr quint16 NoServerPort = 1;

QByteArray Padded(const QByteArray& text) {
    return text + QByteArray(16 - text.size(), ' ');
}

QByteArray Announcement(int count) {
    return Padded("NOWE MAILE : " + QByteArray::number(count));
}

// A value as the settings file takes it whole: in double quotes, its quotes and backslashes
// escaped.
QByteArray IniQuoted(QByteArray value) {
    return '"' + value.replace('\\', "\\\\").replace('"', "\\\"") + '"';
}

// The mail read in a mail client elsewhere: on a connection of its own, every message of the
// inbox flagged \Seen.
bool ReadElsewhere(quint16 imapPort) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, imapPort);
    if (!socket.waitForConnected(SocketLimitMs)) return false;
    // Until the line that starts with tag (a tagged reply, or "*" for the greeting): whether it
    // says OK.
    const auto replied = [&socket](const QByteArray& tag) {
        for (;;) {
            while (!socket.canReadLine()) {
                if (!socket.waitForReadyRead(SocketLimitMs)) return false;
            }
            const QByteArray line = socket.readLine();
            if (line.startsWith(tag + " ")) return line.startsWith(tag + " OK");
        }
    };
    if (!replied("*")) return false;
    const QByteArray commands[] = {
        QByteArray("a LOGIN ") + TDovecotServer::User + " " + TDovecotServer::Password,
        "b SELECT INBOX", "c STORE 1:* +FLAGS (\\Seen)", "d LOGOUT"};
    for (const QByteArray& command : commands) {
        socket.write(command + "\r\n");
        if (!replied(command.left(1))) return false;
    }
    return true;
}

}  // namespace

class TMailActionTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void announcementRunsTheCommandWithTheNews();
    void windowDoesNotWaitForTheCommand();
    void failedCommandIsToldInTheToolTip();
    void readMailTakesTheAnnouncementBack_data();
    void readMailTakesTheAnnouncementBack();
    void twoMailboxesOnA20x4();

  private:
    // The watch on the POP3 server, with the command on new mail, switched on.
    void switchOnWithCommand(const QByteArray& command);
    // The watch on the IMAP server, with [watch] lines, switched on.
    void switchOnImap(const QByteArray& watchLines);
    QByteArray serverLines(const char* protocol, quint16 port) const;
    QByteArray imapSettings(quint16 port, const QByteArray& watchLines) const;
    QString filePath(const QString& name) const { return FFiles.filePath(name); }
    QByteArray fileContent(const QString& name) const {
        QFile file(filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QByteArray shown() const { return ShownCells(*FBackend); }
    bool backlightOn() const { return FBackend->module()->view().backlightOn; }

    std::unique_ptr<TDovecotServer> FDovecot;
    std::unique_ptr<TConfigHome> FConfigHome;
    std::unique_ptr<TBackendChain> FBackend;
    std::unique_ptr<TWatchForm> FForm;
    TInboxWindowStandIn* FInbox = nullptr;
    QTemporaryDir FFiles;
};

void TMailActionTest::init() {
    FDovecot = std::make_unique<TDovecotServer>();
    QVERIFY2(FDovecot->error().isEmpty(), qPrintable(FDovecot->error()));
    FConfigHome = std::make_unique<TConfigHome>();
    OpenWatchWindow(FBackend, FForm, FInbox);
}

void TMailActionTest::cleanup() {
    FForm.reset();
    FBackend.reset();
    FConfigHome.reset();
    FDovecot.reset();
}

QByteArray TMailActionTest::serverLines(const char* protocol, quint16 port) const {
    const TPasswordFile password(QFileInfo(FConfigHome->SettingsPath()).dir().filePath("password"));
    if (!password.Write(TDovecotServer::Password)) return {};
    return QByteArray("[") + protocol + "]\nhost=127.0.0.1\nport=" + QByteArray::number(port) +
           "\nuser=" + TDovecotServer::User + "\npassword_command=\"" + password.Command() + "\"\n";
}

void TMailActionTest::switchOnWithCommand(const QByteArray& command) {
    FConfigHome->Write(serverLines("pop3", FDovecot->pop3Port()) +
                       "[watch]\non_new_mail=" + IniQuoted(command) + "\n");
    QTest::mouseClick(FForm->CB_mail, Qt::LeftButton);
    QVERIFY(FForm->CheckTimer->isActive());
}

QByteArray TMailActionTest::imapSettings(quint16 port, const QByteArray& watchLines) const {
    return serverLines("imap", port) + "[watch]\nprotocol=imap\n" + watchLines;
}

void TMailActionTest::switchOnImap(const QByteArray& watchLines) {
    FConfigHome->Write(imapSettings(FDovecot->imapPort(), watchLines));
    QTest::mouseClick(FForm->CB_mail, Qt::LeftButton);
    QVERIFY(FForm->CheckTimer->isActive());
}

// Once per announcement, and only then: a count that stays runs nothing.
void TMailActionTest::announcementRunsTheCommandWithTheNews() {
    QVERIFY(FDovecot->FillMaildrop(2));
    switchOnWithCommand(
        "printf '%s/%s/%s/%s\\n' \"$FTLCD_NEW\" \"${FTLCD_ACCOUNT-unset}\" "
        "\"$FTLCD_FROM\" \"$FTLCD_SUBJECT\" >> '" +
        QFile::encodeName(filePath("runs")) + "'");
    FForm->RunCheck();
    QCOMPARE(shown(), Announcement(2));
    const QByteArray first = "2//sender@example.org/message 1\n";
    QTRY_COMPARE(fileContent("runs"), first);
    FForm->RunCheck();
    QVERIFY(FDovecot->Deliver());
    FForm->RunCheck();
    QCOMPARE(shown(), Announcement(3));
    QTRY_COMPARE(fileContent("runs"), first + "3//sender@example.org/delivered 1\n");
}

// The check's handler returns while the command still runs: this one runs until the test lets
// it end, and would have been ended at its limit, leaving no mark, had the window waited for it.
void TMailActionTest::windowDoesNotWaitForTheCommand() {
    QVERIFY(FDovecot->FillMaildrop(1));
    const QByteArray go = QFile::encodeName(filePath("go"));
    const QByteArray done = QFile::encodeName(filePath("done"));
    switchOnWithCommand("while [ ! -e '" + go + "' ]; do sleep 0.05; done; touch '" + done + "'");
    FForm->RunCheck();
    QCOMPARE(shown(), Announcement(1));
    QVERIFY(!FForm->Waiting());
    QVERIFY(QFile(filePath("go")).open(QIODevice::WriteOnly));
    QTRY_VERIFY(QFile::exists(filePath("done")));
}

// Below the last check's line, with its time; the next announcement's command starts afresh.
void TMailActionTest::failedCommandIsToldInTheToolTip() {
    QVERIFY(FDovecot->FillMaildrop(1));
    const QByteArray flag = QFile::encodeName(filePath("succeed"));
    switchOnWithCommand("[ -e '" + flag + "' ] || exit 4");
    FForm->RunCheck();
    QTRY_VERIFY(ShownToolTip(*FForm->StatBar).endsWith(": on_new_mail failed with exit status 4"));
    const QStringList lines = ShownToolTip(*FForm->StatBar).split('\n');
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].endsWith(": 1 message"), qPrintable(lines[0]));

    QVERIFY(QFile(filePath("succeed")).open(QIODevice::WriteOnly));
    QVERIFY(FDovecot->Deliver());
    FForm->RunCheck();
    QCOMPARE(shown(), Announcement(2));
    QVERIFY(!ShownToolTip(*FForm->StatBar).contains("on_new_mail"));
}

void TMailActionTest::readMailTakesTheAnnouncementBack_data() {
    QTest::addColumn<bool>("clearWhenRead");
    QTest::addColumn<bool>("byNews");
    QTest::addColumn<bool>("failedCheckBetween");
    QTest::newRow("atTheNextCheck") << true << false << false;
    QTest::newRow("withTheNews") << true << true << false;
    // The failed check takes note of 0, but the announcement is still on the display.
    QTest::newRow("afterAFailedCheck") << true << false << true;
    QTest::newRow("notWhenFalse") << false << false << false;
}

void TMailActionTest::readMailTakesTheAnnouncementBack() {
    QFETCH(bool, clearWhenRead);
    QFETCH(bool, byNews);
    QFETCH(bool, failedCheckBetween);
    QVERIFY(FDovecot->FillMailbox(1, 1));
    const QByteArray watchLines =
        QByteArray("clear_when_read=") + (clearWhenRead ? "true" : "false") + "\n";
    switchOnImap(watchLines);
    FForm->RunCheck();
    QCOMPARE(shown(), Announcement(1));
    QVERIFY(backlightOn());
    QVERIFY(IdlesWithin(*FForm, NewsLimitMs));
    if (failedCheckBetween) {
        FConfigHome->Write(imapSettings(NoServerPort, watchLines));
        FForm->RunCheck();
        QCOMPARE(FForm->FLastCount, 0);
        QCOMPARE(shown(), Announcement(1));
        FConfigHome->Write(imapSettings(FDovecot->imapPort(), watchLines));
    }

    QVERIFY(ReadElsewhere(FDovecot->imapPort()));
    if (byNews) {
        QTRY_COMPARE_WITH_TIMEOUT(shown(), Padded("Czekam na maile"), NewsLimitMs);
    } else {
        FForm->RunCheck();
    }
    if (clearWhenRead) {
        QCOMPARE(shown(), Padded("Czekam na maile"));
        QVERIFY(!backlightOn());
        QVERIFY(!FForm->CB_light->isChecked());
    } else {
        QCOMPARE(shown(), Announcement(1));
        QVERIFY(backlightOn());
    }
    QCOMPARE(FForm->FLastCount, 0);
}

QTEST_MAIN(TMailActionTest)
// The newest message is the first mailbox's, in Polish and in ISO-8859-2; the second mailbox's,
// older, has a subject longer than its row, which scrolls beside its tag. The command is told the
// newest; once the mail has been read elsewhere in both, the display waits again.
void TMailActionTest::twoMailboxesOnA20x4() {
    TDovecotServer second;
    QVERIFY2(second.error().isEmpty(), qPrintable(second.error()));
    QVERIFY(
        FDovecot->Deliver("From: =?UTF-8?Q?Pawe=C5=82_Nowak?= <pawel@example.pl>\r\n"
                          "Subject: =?ISO-8859-2?Q?Zam=F3wienie_=B1=EA?=\r\n"
                          "Date: Sat, 2 Jan 2027 09:30:00 +0100\r\n\r\nHello.\r\n"));
    QVERIFY(
        second.Deliver("From: Sklep <shop@example.com>\r\n"
                       "Subject: Your order has been shipped\r\n"
                       "Date: Sat, 2 Jan 2027 08:00:00 +0100\r\n\r\nHello.\r\n"));
    FForm.reset();
    FBackend.reset();
    OpenWatchWindow(FBackend, FForm, FInbox, "20x4");
    const QByteArray command =
        "printf '%s|%s|%s|%s' \"$FTLCD_NEW\" \"$FTLCD_ACCOUNT\" "
        "\"$FTLCD_FROM\" \"$FTLCD_SUBJECT\" > '" +
        QFile::encodeName(filePath("news")) + "'";
    QByteArray firstAccount = imapSettings(
        FDovecot->imapPort(), "on_new_mail=" + IniQuoted(command) + "\nclear_when_read=true\n");
    firstAccount.replace("[imap]\n", "[imap]\ntag=PRV\n");
    QByteArray secondAccount = serverLines("imap", second.imapPort());
    secondAccount.replace("[imap]\n", "[account2]\nprotocol=imap\ntag=SŁU\n");
    FConfigHome->Write(firstAccount + secondAccount);
    QTest::mouseClick(FForm->CB_mail, Qt::LeftButton);
    QVERIFY(FForm->CheckTimer->isActive());
    FForm->RunCheck();

    const auto row = [](const QString& text) {
        return ToModuleCodes(text).leftJustified(20, ' ', true);
    };
    const QByteArray longRow = ToModuleCodes("SŁU Sklep: Your order has been shipped");
    const QByteArray announced =
        row("NOWE MAILE : 2") + row("PRV Paweł Nowak") + row("Zamówienie ąę") + longRow.left(20);
    QCOMPARE(shown(), announced);
    QVERIFY(backlightOn());
    QTRY_COMPARE(QString::fromUtf8(fileContent("news")), "2|PRV|Paweł Nowak|Zamówienie ąę");
    // The long row moves once its pause at the start is over; the device stays open meanwhile.
    QVERIFY(FBackend->simulated()->isOpen());
    for (int step = 0; step <= TMarquee::StartPauseSteps; ++step) FForm->FMarquee->Step();
    // Its tag stays in its cells; the rest moves in the cells after it.
    QCOMPARE(shown(), announced.left(60) + longRow.left(4) + longRow.mid(5, 16));

    // Read in the first mailbox: nothing new, so the row stops and the device is closed; the
    // second mailbox's message is still unseen, so the announcement stays.
    QVERIFY(ReadElsewhere(FDovecot->imapPort()));
    FForm->RunCheck();
    QVERIFY(!FForm->FMarquee->Running());
    QVERIFY(!FBackend->simulated()->isOpen());
    QVERIFY(backlightOn());
    QVERIFY(ReadElsewhere(second.imapPort()));
    FForm->RunCheck();
    QCOMPARE(shown(), row("Czekam na maile") + QByteArray(60, ' '));
    QVERIFY(!backlightOn());
}

#include "mail_action_test.moc"
