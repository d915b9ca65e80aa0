// The mail watch driven tick by tick, CheckTimerTimer called directly instead of waiting 300 s,
// against a real Dovecot and the emulated module: what is announced, "CLR" and "OK", failed
// checks and the last check's tooltip, refused passwords, settings changed by hand, the
// interval, the switch-on at start, "Sprawdź teraz", the inbox window's pause, and what the
// window does while a slow check runs.
#include "box_reader.h"
#include "device/default_device.h"
#include "display/FtBbLcd.h"
#include "gui/window_lookup/no_window_lookup.h"
#include "mail/mail_check_result.h"
#include "shown_tooltip.h"
#include "support/dovecot_server.h"
#include "support/free_port.h"
#include "support/password_file.h"
#include "support/recording_relay.h"
#include "support/scripted_server.h"
#include "system_input.h"
#include "watch_fixture.h"

#include <qpa/qwindowsysteminterface.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

constexpr char PasswordFile[] = "password";

// The comparisons with the default module's display expect exactly 16 cells, so shorter text is
// filled up with spaces: "Czekam na maile" has 15 characters and gets one, "NOWE MAILE : 3" has 14
// and gets two. Text longer than 16 gets no padding and is not cut.
QByteArray Padded(const QByteArray& text) {
    return text + QByteArray(16 - text.size(), ' ');
}

// A text that neither the waiting message nor an announcement can produce, so finding it after a
// check proves that the display was not written.
QByteArray Marked() {
    return Padded("-");
}

QByteArray Announcement(int count) {
    return Padded("NOWE MAILE : " + QByteArray::number(count));
}

// The timer's period where a test lets ticks pass, instead of a second.
constexpr int QuickTickMs = 10;

// Logs which of the window's events arrive, and whether a check was running then.
class TEventLog : public QObject {
  public:
    // Watching starts with construction. Qt drops the filter by itself when the log is destroyed,
    // so a log declared after the form needs no removal.
    explicit TEventLog(TWatchForm& form) : FForm(form) { form.installEventFilter(this); }
    QStringList entries;

  protected:
    // Returning false passes the event on, so the window paints and hides as it would without the
    // log.
    bool eventFilter(QObject*, QEvent* event) override {
        // Paints outside a check are left out: they come whenever the window system wants them and
        // would make the expected list of entries unpredictable.
        if (event->type() == QEvent::Paint && FForm.Waiting())
            entries << "painted during the check";
        if (event->type() == QEvent::Hide) entries << "closed";
        return false;
    }

  private:
    // Held by reference, so the form must outlive the log.
    TWatchForm& FForm;
};

// The status bar's tooltip without the time of the check it starts with; the tooltip whole when
// it does not start with one.
QString LastCheck(const QStatusBar& bar) {
    // Anchored at the start and including the closing colon and space, so "12:34:56: 2 messages"
    // loses ten characters and leaves "2 messages".
    static const QRegularExpression Time("^\\d\\d:\\d\\d:\\d\\d: ");
    const QString tip = ShownToolTip(bar);
    const QRegularExpressionMatch time = Time.match(tip);
    // The "no time: " prefix makes an exact comparison fail when the time is absent, and the
    // failure output then shows the tooltip as it was.
    return time.hasMatch() ? tip.mid(time.capturedLength()) : "no time: " + tip;
}

// The host and port in the form in which the failure texts quote them in brackets.
QString Loopback(quint16 port) {
    return "127.0.0.1:" + QString::number(port);
}

}  // namespace

// Qt Test runs the private slots as tests, with init and cleanup around each. The settings, the
// simulated chip and the window are new for every test, but the Dovecot server is shared and keeps
// its mail, so a test that depends on a count has to fill the maildrop itself.
class TMailWatchTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void switchingOnWaitsThenAnnouncesAfterFiveTicks();
    void announcesOnTheModulesFirstLine_data();
    void announcesOnTheModulesFirstLine();
    void switchingOffStopsTheTimerAndLeavesTheDisplay();
    void announcesOnlyAGrownCount_data();
    void announcesOnlyAGrownCount();
    void okRepeatsTheAnnouncementWithTheBacklightOff();
    void clrWaitsAgainAndTheNextCountIsAnnounced();
    void failureIsShownWithItsCauseAndLeavesTheWindowClosable();
    void serverTextInTheCauseIsShownAsPlainText_data();
    void serverTextInTheCauseIsShownAsPlainText();
    void lastCheckStaysWhenTheStatusBarShowsSomethingElse_data();
    void lastCheckStaysWhenTheStatusBarShowsSomethingElse();
    void mistypedPasswordReachesTheServerOnce();
    void changedPasswordCommandIsTriedAgain();
    void handEditIsTakenUpByTheNextCheck();
    void controlCharacterInTheHostIsShownCleaned();
    void intervalSetsTheRhythm();
    void enabledSwitchesTheWatchOnAtStart();
    void checkNowAnnouncesAGrownCount();
    void unreachableDisplayStillTakesNoteOfTheCount();
    void duringAnAnnouncementsBoxTicksGoOnAndACheckNestsItsOwn();
    void uncheckingPocztaDuringTheSwitchingOnBoxStopsTheWatch();
    void inboxWindowPausesTheCount();
    void duringASlowCheckCloseAndClickWaitButPaintingGoesOn_data();
    void duringASlowCheckCloseAndClickWaitButPaintingGoesOn();
    void watchThatCannotBeLoadedIsToldAndStaysOff_data();
    void watchThatCannotBeLoadedIsToldAndStaysOff();

  private:
    // The window on a simulated chip with this module behind it, laid out for it.
    void useModule(const QString& name);
    // Writes settings for this port and clicks Poczta. An empty windowTitle is what tests pass
    // when they do not care about the inbox window.
    void switchOn(quint16 port, const QByteArray& windowTitle = {});
    void useServer(quint16 port);
    // The file the settings' password command prints, beside the settings.
    TPasswordFile passwordFile() const;
    QByteArray passwordCommand() const;
    // Puts a mark on the display with the backlight off, for an announcement to replace.
    void MarkDisplay() const;
    // The cells as the simulated module holds them, not what the window believes it has sent.
    QByteArray shown() const { return ShownCells(*FBackend); }
    bool backlightOn() const { return FBackend->module()->view().backlightOn; }

    // Made once in initTestCase and left alone by cleanup.
    std::unique_ptr<TDovecotServer> FDovecot;
    std::unique_ptr<TConfigHome> FConfigHome;
    std::unique_ptr<TBackendChain> FBackend;
    std::unique_ptr<TWatchForm> FForm;
    // Never deleted by this class. OpenWatchWindow fills it in along with the window, so a copy
    // taken before a second useModule should not be used after it.
    TInboxWindowStandIn* FInbox = nullptr;
    // Answers message boxes as they open and keeps their texts in notices. A test that wants to
    // act while a box is open resets it first, or the reader would answer that box before the test
    // could.
    std::unique_ptr<TBoxReader> FBoxes;
};

void TMailWatchTest::initTestCase() {
    FDovecot = std::make_unique<TDovecotServer>();
    // A failure here makes Qt Test skip all the tests, so none of them has to check that the
    // server started.
    QVERIFY2(FDovecot->error().isEmpty(), qPrintable(FDovecot->error()));
}

void TMailWatchTest::init() {
    FConfigHome = std::make_unique<TConfigHome>();
    // The password file lies beside the settings, so it can be written only once the new config
    // home exists.
    QVERIFY(passwordFile().Write(TDovecotServer::Password));

    // No settings file has been written by the test at this point, so what a window reads at its
    // opening has to be tested with a second useModule, as enabledSwitchesTheWatchOnAtStart does.
    useModule(DefaultModuleName);
    FBoxes = std::make_unique<TBoxReader>();
}

void TMailWatchTest::useModule(const QString& name) {
    OpenWatchWindow(FBackend, FForm, FInbox, name);
}

// The window goes first because its Lcd() works through the simulated chip in FBackend, and the
// config home goes last because the others may use its files until they end.
void TMailWatchTest::cleanup() {
    FForm.reset();
    FBoxes.reset();
    FBackend.reset();
    FConfigHome.reset();
}

// The settings must be on disk before the click, since switching on already reads them: the
// interval decides the tick count it starts from. A QVERIFY that fails in here returns only from
// this helper; the test is marked failed but its remaining lines still run.
void TMailWatchTest::switchOn(quint16 port, const QByteArray& windowTitle) {
    FConfigHome->Write(SettingsFor(port, TDovecotServer::User, passwordCommand(), windowTitle));
    QTest::mouseClick(FForm->CB_mail, Qt::LeftButton);
    QVERIFY(FForm->CB_mail->isChecked());
    QVERIFY(FForm->CheckTimer->isActive());
}

TPasswordFile TMailWatchTest::passwordFile() const {
    // Derived from the settings path at each call, so it follows the config home of the current
    // test.
    return TPasswordFile(QFileInfo(FConfigHome->SettingsPath()).dir().filePath(PasswordFile));
}

QByteArray TMailWatchTest::passwordCommand() const {
    return passwordFile().Command();
}

void TMailWatchTest::MarkDisplay() const {
    TFtLcd& lcd = FForm->Lcd();
    // The device is opened just for these writes and released again at the end, because the watch
    // opens the same chip itself when it announces.
    lcd.SetActive(true);
    lcd.SetBacklight(false);
    lcd.SetText(Marked());
    lcd.SetActive(false);
}

// As a change made by hand to the settings file: taken up at the next check.
void TMailWatchTest::useServer(quint16 port) {
    FConfigHome->Write(SettingsFor(port, TDovecotServer::User, passwordCommand()));
}

void TMailWatchTest::switchingOnWaitsThenAnnouncesAfterFiveTicks() {
    QVERIFY(FDovecot->FillMaildrop(3));
    // With the default period of 300 ticks the count starts at 295, so the first check comes after
    // five ticks and not after five minutes.
    switchOn(FDovecot->pop3Port());
    QCOMPARE(shown(), Padded("Czekam na maile"));
    QVERIFY(!backlightOn());
    // The chip is held only while something is being written, which leaves it free for other
    // programs between announcements.
    QVERIFY(!FBackend->simulated()->isOpen());
    QCOMPARE(FForm->FTicks, 295);
    QCOMPARE(FForm->CheckTimer->interval(), 1000);

    // Four ticks take the count from 295 to 299, one short of a check. The handler is called
    // directly, so no real seconds pass.
    for (int tick = 1; tick <= 4; ++tick) FForm->CheckTimerTimer();
    QCOMPARE(FForm->FTicks, 299);
    QCOMPARE(shown(), Padded("Czekam na maile"));
    // The fifth tick reaches 300. The check runs inside this call, so the count, the display and
    // the restarted tick counter can be compared straight away.
    FForm->CheckTimerTimer();
    QCOMPARE(FForm->FTicks, 0);
    QCOMPARE(FForm->FNewCount, 3);
    QCOMPARE(shown(), Announcement(3));
    QVERIFY(backlightOn());
    QVERIFY(!FBackend->simulated()->isOpen());
    QVERIFY(FForm->CheckTimer->isActive());  // enabled again after the check
    // A good check writes nothing to the status bar's message, so the text from switching on is
    // still there.
    QCOMPARE(FForm->StatBar->currentMessage(), "Start");
    QVERIFY(FBoxes->notices.isEmpty());
}

void TMailWatchTest::announcesOnTheModulesFirstLine_data() {
    QTest::addColumn<QString>("module");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("firstLine");
    // The newest messages below the count, as far as the rows show them before they scroll.
    QTest::addColumn<QByteArray>("rowsBelow");
    // Two rows of 16: the count fills the first, and the second shows the first 16 characters of
    // the 18-character sender.
    QTest::newRow("16x2") << "16x2" << 12 << QByteArray("NOWE MAILE : 12 ")
                          << QByteArray("sender@example.o");
    // The three rows below the count make 60 cells: the sender filled up to 20, its subject filled
    // up to 20, then the next sender with a colon and a space, which is exactly 20 again.
    QTest::newRow("20x4") << "20x4" << 3 << QByteArray("NOWE MAILE : 3      ")
                          << QByteArray(
                                 "sender@example.org  message 2           sender@example.org: ");
}

void TMailWatchTest::announcesOnTheModulesFirstLine() {
    QFETCH(QString, module);
    QFETCH(int, count);
    QFETCH(QByteArray, firstLine);
    QFETCH(QByteArray, rowsBelow);
    // Replaces the window and chip that init opened for the default module. The view has to be
    // read after this, or it would describe the old module.
    useModule(module);
    const TModuleView view = FBackend->module()->view();
    QVERIFY(FDovecot->FillMaildrop(count));
    switchOn(FDovecot->pop3Port());
    // Padded always fills to 16, so the expected row is built here from the module's own width.
    QCOMPARE(shown().left(view.columns), QByteArray("Czekam na maile").leftJustified(view.columns));

    // Runs a check at once, without counting ticks up to it.
    FForm->RunCheck();
    QCOMPARE(shown().left(view.columns), firstLine);
    QCOMPARE(shown().mid(view.columns), rowsBelow);
    QVERIFY(backlightOn());
    QVERIFY(FBoxes->notices.isEmpty());
}

void TMailWatchTest::switchingOffStopsTheTimerAndLeavesTheDisplay() {
    switchOn(FDovecot->pop3Port());
    const QByteArray before = shown();
    QTest::mouseClick(FForm->CB_mail, Qt::LeftButton);
    QVERIFY(!FForm->CB_mail->isChecked());
    QVERIFY(!FForm->CheckTimer->isActive());
    // Switching off does not blank the module: the waiting text written by switching on stays.
    QCOMPARE(shown(), before);
}

void TMailWatchTest::announcesOnlyAGrownCount_data() {
    // Each check: the count Dovecot holds, or -1 for a check that fails; and what is shown
    // after it, an empty text meaning no announcement.
    QTest::addColumn<QList<int>>("counts");
    // Here -1 means that nothing is announced, while in counts it means that the check fails.
    QTest::addColumn<QList<int>>("announced");
    // A count is announced only when it exceeds the one before it: 0 is not above the initial 0, 3
    // is, the second 3 is not, and 5 is above 3.
    QTest::newRow("0 3 3 5") << QList<int>{0, 3, 3, 5} << QList<int>{-1, 3, -1, 5};
    // The failed check sets the remembered count to 0, so the same 4 afterwards counts as growth
    // and is announced again.
    QTest::newRow("4, failed, 4") << QList<int>{4, -1, 4} << QList<int>{4, -1, 4};
    // The fall to 2 is remembered silently, so 4 is compared with 2 and announced, although it is
    // below the earlier 5.
    QTest::newRow("a fall is taken note of") << QList<int>{5, 2, 4} << QList<int>{5, -1, 4};
}

void TMailWatchTest::announcesOnlyAGrownCount() {
    QFETCH(QList<int>, counts);
    QFETCH(QList<int>, announced);
    // A loopback port on which nothing listens, so a connection to it is refused at once and the
    // check fails without waiting for a timeout.
    const quint16 refused = FreeLoopbackPorts(1).value(0);
    switchOn(FDovecot->pop3Port());
    for (qsizetype check = 0; check < counts.size(); ++check) {
        const int count = counts[check];
        if (count < 0) {
            useServer(refused);
        } else {
            // An earlier round may have pointed the settings at the refused port, so the good port
            // is written again before each counted check.
            useServer(FDovecot->pop3Port());
            QVERIFY(FDovecot->FillMaildrop(count));
        }
        // Marked anew in each round; otherwise the announcement of an earlier round would still be
        // showing and could pass for a new one.
        MarkDisplay();
        FForm->RunCheck();
        // A failed check leaves 0 and not the previous count: for -1 the expected value is
        // qMax(-1, 0), which is 0.
        QCOMPARE(FForm->FNewCount, qMax(count, 0));
        QCOMPARE(FForm->FLastCount, qMax(count, 0));  // in every case
        QCOMPARE(backlightOn(), announced[check] >= 0);
        QCOMPARE(shown(), announced[check] >= 0 ? Announcement(announced[check]) : Marked());
    }
}

void TMailWatchTest::okRepeatsTheAnnouncementWithTheBacklightOff() {
    QVERIFY(FDovecot->FillMaildrop(5));
    switchOn(FDovecot->pop3Port());
    FForm->RunCheck();
    QVERIFY(backlightOn());
    QTest::mouseClick(FForm->BT_confirm, Qt::LeftButton);
    QCOMPARE(shown(), Announcement(5));
    QVERIFY(!backlightOn());
    QVERIFY(!FBackend->simulated()->isOpen());
    // "OK" keeps the remembered count, which is why the next check's 5 is not above it and leaves
    // the backlight off.
    QCOMPARE(FForm->FLastCount, 5);

    FForm->RunCheck();
    QCOMPARE(FForm->FNewCount, 5);
    QVERIFY(!backlightOn());  // nothing announced
}

void TMailWatchTest::clrWaitsAgainAndTheNextCountIsAnnounced() {
    QVERIFY(FDovecot->FillMaildrop(1));
    switchOn(FDovecot->pop3Port());
    FForm->RunCheck();
    QCOMPARE(shown(), Announcement(1));
    QTest::mouseClick(FForm->BT_reset, Qt::LeftButton);
    QCOMPARE(shown(), Padded("Czekam na maile"));
    QVERIFY(!backlightOn());
    // "CLR" forgets the count, so the unchanged single message is above 0 at the next check and is
    // announced a second time.
    QCOMPARE(FForm->FLastCount, 0);
    QVERIFY(!FForm->CB_light->isChecked());
    QVERIFY(!FBackend->simulated()->isOpen());

    FForm->RunCheck();  // the same 1 again
    QCOMPARE(shown(), Announcement(1));
    QVERIFY(backlightOn());
}

void TMailWatchTest::failureIsShownWithItsCauseAndLeavesTheWindowClosable() {
    const quint16 refused = FreeLoopbackPorts(1).value(0);
    switchOn(refused);
    FForm->RunCheck();
    // The message is a fixed text for any failure; the particular cause is found only in the
    // tooltip.
    QCOMPARE(FForm->StatBar->currentMessage(), "Błąd połączenia z serwerem POP3");
    QCOMPARE(LastCheck(*FForm->StatBar), "failed: connection refused (" + Loopback(refused) + ")");
    QCOMPARE(FForm->FNewCount, 0);
    QVERIFY(!FForm->Waiting());
    QVERIFY(FForm->CheckTimer->isActive());

    // A later good check does not clear the text; the tooltip tells the recovery.
    QVERIFY(FDovecot->FillMaildrop(2));
    useServer(FDovecot->pop3Port());
    FForm->RunCheck();
    QCOMPARE(FForm->FNewCount, 2);
    QCOMPARE(FForm->StatBar->currentMessage(), "Błąd połączenia z serwerem POP3");
    QCOMPARE(LastCheck(*FForm->StatBar), "2 messages");
    QVERIFY(FDovecot->FillMaildrop(1));
    FForm->RunCheck();
    QCOMPARE(LastCheck(*FForm->StatBar), "1 message");
    // close() returns false while a check is running, so true here shows that the failed check
    // left no waiting state behind.
    QVERIFY(FForm->close());
}

void TMailWatchTest::serverTextInTheCauseIsShownAsPlainText_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("shown");
    // Qt tooltips render text that looks like HTML, so this reply would turn into a heading and an
    // image if it were passed on as it came. The row expects the tags to be readable as typed.
    const QByteArray markup = "<h1 style='color:red'>BIG</h1><img src='/etc/passwd'>";
    QTest::newRow("markup") << markup << QString(markup);
    // The override character would reverse the text after it on screen. It is replaced by a
    // question mark, and the characters around it stay: "busy ?!won".
    QTest::newRow("bidi override") << QByteArray("busy \u202E!won") << "busy ?!won";
}

// A server, or anyone on a plain connection, chooses the refusal's text.
void TMailWatchTest::serverTextInTheCauseIsShownAsPlainText() {
    QFETCH(QByteArray, reply);
    QFETCH(QString, shown);
    // The server refuses in its greeting, so the check ends before any user name or password is
    // sent.
    TScriptedServer server({Say("-ERR " + reply + "\r\n")});
    switchOn(server.port());
    FForm->RunCheck();
    QCOMPARE(LastCheck(*FForm->StatBar), "failed: the server's greeting refused the session: " +
                                             shown + " (" + Loopback(server.port()) + ")");
}

void TMailWatchTest::lastCheckStaysWhenTheStatusBarShowsSomethingElse_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("shown");
    // The button is given by its object name, for findChild, with the text that clicking it puts
    // on the status bar.
    QTest::newRow("Open FT232") << "BT_open"
                                << "1";
    QTest::newRow("Close Ft232") << "BT_close"
                                 << "0";
}

void TMailWatchTest::lastCheckStaysWhenTheStatusBarShowsSomethingElse() {
    QFETCH(QString, button);
    QFETCH(QString, shown);
    const quint16 refused = FreeLoopbackPorts(1).value(0);
    switchOn(refused);
    FForm->RunCheck();
    const QString failed = "failed: connection refused (" + Loopback(refused) + ")";
    QCOMPARE(LastCheck(*FForm->StatBar), failed);
    QTest::mouseClick(FForm->findChild<QPushButton*>(button), Qt::LeftButton);
    QCOMPARE(FForm->StatBar->currentMessage(), shown);
    // The click replaced the message but not the tooltip, so the last check's cause can still be
    // read.
    QCOMPARE(LastCheck(*FForm->StatBar), failed);
}

void TMailWatchTest::mistypedPasswordReachesTheServerOnce() {
    bool asked = false;
    // Has to be armed before the click that opens the prompt, because that click returns only when
    // the modal dialog has closed. It also clears asked, so an answer to an earlier prompt cannot
    // count for a later one.
    const auto answerPrompt = [&asked](const QString& password) {
        asked = false;
        // The password is captured by value because this runs after answerPrompt has returned;
        // asked belongs to the test and outlives both.
        WhenModalOpens([&asked, password](QDialog* dialog) {
            auto* prompt = qobject_cast<QInputDialog*>(dialog);
            QVERIFY(prompt != nullptr);
            asked = true;
            prompt->setTextValue(password);
            prompt->accept();
        });
    };
    // Stands between the window and Dovecot and records what passes, so the test can count how
    // often the password was really sent.
    TRecordingRelay relay(FDovecot->pop3Port());
    // With no password command in the settings, switching on has to ask for the password.
    FConfigHome->Write(SettingsFor(relay.port(), TDovecotServer::User, {}));  // nothing stored
    answerPrompt("mistyped");
    QTest::mouseClick(FForm->CB_mail, Qt::LeftButton);
    QVERIFY(asked);
    QVERIFY(FForm->CB_mail->isChecked());
    FForm->RunCheck();
    QCOMPARE(relay.Finish().count("PASS mistyped"), 1);
    QVERIFY2(LastCheck(*FForm->StatBar).startsWith("failed: PASS refused by the server: "),
             qPrintable(LastCheck(*FForm->StatBar)));

    // Nothing listens on the relay's port any more: a connection would be refused.
    const QString refusedBefore =
        "failed: the server refused this password: enter it again in Ustawienia poczty (" +
        Loopback(relay.port()) + ")";
    // The same password is refused without a connection. Had the check tried the server, the cause
    // would be "connection refused", as nothing answers on that port now.
    FForm->RunCheck();
    QCOMPARE(LastCheck(*FForm->StatBar), refusedBefore);
    QCOMPARE(FForm->StatBar->currentMessage(), "Błąd połączenia z serwerem POP3");
    QCOMPARE(FForm->FNewCount, 0);

    // Switching on again asks again, and the new password goes to the server.
    QTest::mouseClick(FForm->CB_mail, Qt::LeftButton);
    answerPrompt("retyped");
    QTest::mouseClick(FForm->CB_mail, Qt::LeftButton);
    QVERIFY(asked);
    FForm->RunCheck();
    // "Connection refused" is the wanted result here: it shows that the new password is no longer
    // held back and the check went to the network again.
    QCOMPARE(LastCheck(*FForm->StatBar),
             "failed: connection refused (" + Loopback(relay.port()) + ")");
}

void TMailWatchTest::changedPasswordCommandIsTriedAgain() {
    QVERIFY(FDovecot->FillMaildrop(4));
    QVERIFY(passwordFile().Write("wrong"));
    switchOn(FDovecot->pop3Port());
    FForm->RunCheck();
    QVERIFY2(
        LastCheck(*FForm->StatBar)
            .startsWith(
                "failed: mend password_command (what it prints); PASS refused by the server: "),
        qPrintable(LastCheck(*FForm->StatBar)));
    // The command still prints the refused password, so this check stops before logging in, and
    // its text differs from the first refusal's.
    FForm->RunCheck();
    QVERIFY2(
        LastCheck(*FForm->StatBar)
            .startsWith(
                "failed: the server refused this password: mend password_command (what it prints)"),
        qPrintable(LastCheck(*FForm->StatBar)));

    // Only the file's content changes, not the settings. The next check can notice it only by
    // running the command again and comparing what it prints with the refused password.
    QVERIFY(passwordFile().Write(TDovecotServer::Password));
    FForm->RunCheck();
    QCOMPARE(LastCheck(*FForm->StatBar), "4 messages");
    QCOMPARE(FForm->FLastCount, 4);
}

void TMailWatchTest::handEditIsTakenUpByTheNextCheck() {
    QVERIFY(FDovecot->FillMaildrop(2));
    const quint16 refused = FreeLoopbackPorts(1).value(0);
    switchOn(refused);
    FForm->RunCheck();
    QCOMPARE(FForm->FNewCount, 0);
    // The host, by name this time, the port and the rhythm.
    FConfigHome->Write(SettingsFor(FDovecot->pop3Port(), TDovecotServer::User, passwordCommand())
                           .replace("host=127.0.0.1", "host=localhost") +
                       "[watch]\ninterval=10\n");
    FForm->RunCheck();
    QCOMPARE(FForm->FNewCount, 2);
    QCOMPARE(shown(), Announcement(2));
    QVERIFY(FDovecot->FillMaildrop(3));
    // The check above left the tick counter at 0, so ten ticks reach the new interval of 10; with
    // the default 300 no check would have run.
    for (int tick = 0; tick < 10; ++tick) FForm->CheckTimerTimer();
    QCOMPARE(FForm->FNewCount, 3);

    // A file made unusable fails the check and names the key.
    FConfigHome->Write("[pop3]\nuser=alice\n");
    FForm->RunCheck();
    // Only the end is compared, since the text in front of it is not what this test is about.
    QVERIFY2(LastCheck(*FForm->StatBar).endsWith(": [pop3] host is not set"),
             qPrintable(LastCheck(*FForm->StatBar)));
    QCOMPARE(FForm->FLastCount, 0);
}

void TMailWatchTest::controlCharacterInTheHostIsShownCleaned() {
    switchOn(FDovecot->pop3Port());
    // Only the escape character is replaced; the printable "[2J" behind it stays, so the host is
    // shown as "ev?[2Jil".
    FConfigHome->Write(SettingsFor(FDovecot->pop3Port(), TDovecotServer::User, passwordCommand())
                           .replace("host=127.0.0.1", "host=ev\x1b[2Jil"));
    FForm->RunCheck();
    QCOMPARE(LastCheck(*FForm->StatBar),
             "failed: host not found (ev?[2Jil:" + QString::number(FDovecot->pop3Port()) + ")");
}

void TMailWatchTest::intervalSetsTheRhythm() {
    QVERIFY(FDovecot->FillMaildrop(1));
    FConfigHome->Write(SettingsFor(FDovecot->pop3Port(), TDovecotServer::User, passwordCommand()) +
                       "[watch]\ninterval=10\n");
    QTest::mouseClick(FForm->CB_mail, Qt::LeftButton);
    QCOMPARE(FForm->FTicks, 5);  // the first check still 5 counted ticks on
    // Four ticks take the count from 5 to 9; the fifth, below, reaches 10 and checks.
    for (int tick = 1; tick < 5; ++tick) FForm->CheckTimerTimer();
    QCOMPARE(FForm->FNewCount, 0);
    FForm->CheckTimerTimer();
    QCOMPARE(FForm->FNewCount, 1);
    QCOMPARE(FForm->FTicks, 0);

    QVERIFY(FDovecot->FillMaildrop(3));
    // After a check the count starts from 0, so a full ten ticks are needed now: nine change
    // nothing and the tenth finds the 3 messages.
    for (int tick = 1; tick < 10; ++tick) FForm->CheckTimerTimer();
    QCOMPARE(FForm->FNewCount, 1);
    FForm->CheckTimerTimer();
    QCOMPARE(FForm->FNewCount, 3);
    QCOMPARE(shown(), Announcement(3));
}

void TMailWatchTest::enabledSwitchesTheWatchOnAtStart() {
    QVERIFY(FDovecot->FillMaildrop(2));
    FConfigHome->Write(SettingsFor(FDovecot->pop3Port(), TDovecotServer::User, passwordCommand()) +
                       "[watch]\nenabled=true\n");
    // The window from init opened before enabled=true was written, so a new one is needed to see
    // the setting at its start.
    useModule(DefaultModuleName);
    // Polls with the event loop running, because the watch may switch itself on only after the
    // window has been opened.
    QTRY_VERIFY(FForm->CB_mail->isChecked());
    QVERIFY(FForm->CheckTimer->isActive());
    QVERIFY(FForm->AC_checkNow->isEnabled());
    QCOMPARE(shown(), Padded("Czekam na maile"));
    FForm->RunCheck();
    QCOMPARE(shown(), Announcement(2));
}

void TMailWatchTest::checkNowAnnouncesAGrownCount() {
    QVERIFY(!FForm->AC_checkNow->isEnabled());
    // The action is attached to the Poczta box itself, and it is enabled only while the watch is
    // on.
    QVERIFY(FForm->CB_mail->actions().contains(FForm->AC_checkNow));
    QVERIFY(FDovecot->FillMaildrop(1));
    switchOn(FDovecot->pop3Port());
    QVERIFY(FForm->AC_checkNow->isEnabled());
    FForm->AC_checkNow->trigger();
    // A check asked for by hand also restarts the count, so the next timed one comes a full
    // interval later.
    QCOMPARE(FForm->FTicks, 0);
    QCOMPARE(shown(), Announcement(1));
    MarkDisplay();
    FForm->AC_checkNow->trigger();
    QCOMPARE(shown(), Marked());  // the same count: nothing announced
    QVERIFY(FDovecot->FillMaildrop(3));
    FForm->AC_checkNow->trigger();
    QCOMPARE(shown(), Announcement(3));
    QCOMPARE(FForm->FLastCount, 3);
    QVERIFY(FForm->CheckTimer->isActive());

    QTest::mouseClick(FForm->CB_mail, Qt::LeftButton);
    QVERIFY(!FForm->AC_checkNow->isEnabled());
}

void TMailWatchTest::unreachableDisplayStillTakesNoteOfTheCount() {
    QVERIFY(FDovecot->FillMaildrop(3));
    // Switched on while the chip is still free; with the chip held, the waiting text would fail as
    // well and open a second box.
    switchOn(FDovecot->pop3Port());
    TFtHandle held = NoDevice;  // another program holds the chip
    TFtFailure failure;
    QVERIFY(FtOpenByDescription(DefaultDeviceDescription, held, failure));
    FForm->RunCheck();
    QCOMPARE(FBoxes->notices.size(), 1);
    QVERIFY(FBoxes->notices.front().startsWith("Stop: Device inaccessible: "));
    // The count is remembered although it could not be shown, so an unchanged 3 does not bring up
    // the same box at every check.
    QCOMPARE(FForm->FLastCount, 3);
    FtClose(held);
}

void TMailWatchTest::duringAnAnnouncementsBoxTicksGoOnAndACheckNestsItsOwn() {
    QVERIFY(FDovecot->FillMaildrop(3));
    TFtHandle held = NoDevice;  // another program holds the chip
    TFtFailure failure;
    QVERIFY(FtOpenByDescription(DefaultDeviceDescription, held, failure));
    switchOn(FDovecot->pop3Port());  // its box answered by the reader
    FBoxes.reset();                  // the rest this test answers itself
    FForm->CheckTimer->setInterval(QuickTickMs);
    // Starting from -1 tells a callback that never ran apart from one that saw 0.
    qint32 ticksAtTheFirstBox = -1;
    qint32 countInside = -1;
    qint32 lastCountInside = -1;
    bool refilled = false;
    // Armed before RunCheck, which does not return until its box has been closed. The callback
    // runs inside that box's event loop, where the timer keeps ticking.
    WhenBoxesOpen(1, [&] {
        ticksAtTheFirstBox = FForm->FTicks;
        refilled = FDovecot->FillMaildrop(5);
        // The count becomes 297, so the real timer, at 10 ms a tick, reaches 300 and starts a
        // second check while the first one's box is open.
        FForm->FTicks = TAnnouncer::CheckPeriodTicks - 3;  // three counted ticks to the next check
        WhenBoxesOpen(2, [&] {
            countInside = FForm->FNewCount;
            lastCountInside = FForm->FLastCount;  // the first announcement still waits
            // Closes both boxes, which lets the inner check and then the outer one finish.
            CloseOpenBoxes();
        });
    });
    FForm->RunCheck();  // the announcement of 3 meets the held chip
    FtClose(held);
    QVERIFY(refilled);
    // The counter is set back before the announcement, so ticks during a box already count towards
    // the next check.
    QCOMPARE(ticksAtTheFirstBox, 0);
    QCOMPARE(countInside, 5);
    // The remembered count changes only after an announcement has returned, so with both boxes
    // still open it is the initial 0.
    QCOMPARE(lastCountInside, 0);
    QCOMPARE(FForm->FNewCount, 5);
    QCOMPARE(FForm->FLastCount, 5);  // the latest check's count, whichever handler ends last
    QVERIFY(FForm->CheckTimer->isActive());
}

void TMailWatchTest::uncheckingPocztaDuringTheSwitchingOnBoxStopsTheWatch() {
    FBoxes.reset();  // this test answers the box itself
    TFtHandle held = NoDevice;
    TFtFailure failure;
    QVERIFY(FtOpenByDescription(DefaultDeviceDescription, held, failure));
    FConfigHome->Write(SettingsFor(FDovecot->pop3Port(), TDovecotServer::User, passwordCommand()));
    // The second click unchecks Poczta while the handler of the first is still waiting in its box.
    // When that handler goes on, it must not start the timer for a watch that is already off.
    WhenBoxesOpen(1, [&] {
        SystemClick(FForm->CB_mail);
        CloseOpenBoxes();
    });
    SystemClick(FForm->CB_mail);  // returns once its box has gone
    FtClose(held);
    QVERIFY(!FForm->CB_mail->isChecked());
    QVERIFY(!FForm->CheckTimer->isActive());
}

void TMailWatchTest::inboxWindowPausesTheCount() {
    const QByteArray title = "Odebrane - Poczta Żółwia";
    switchOn(FDovecot->pop3Port(), title);
    FInbox->Open(QString::fromUtf8(title));
    // None of these ten ticks counts while the inbox window is open; otherwise the fifth would
    // have started a check.
    for (int tick = 0; tick < 10; ++tick) FForm->CheckTimerTimer();
    QCOMPARE(FForm->FTicks, 295);
    QCOMPARE(FInbox->AskedTitles().value(0), QString::fromUtf8(title));

    FInbox->Open("Skrzynka odbiorcza - Outlook Express");  // another title: not the one watched
    FForm->CheckTimerTimer();
    QCOMPARE(FForm->FTicks, 296);
    FInbox->Close();
    // With no inbox window at all the count goes on from where it stopped, 296 to 297, and does
    // not start afresh.
    FForm->CheckTimerTimer();
    QCOMPARE(FForm->FTicks, 297);
}

void TMailWatchTest::duringASlowCheckCloseAndClickWaitButPaintingGoesOn_data() {
    // The title bar's close button arrives as window system input, which the check's event
    // loop holds back; a close asked for by the program (a session ending, say) is not.
    QTest::addColumn<bool>("fromTheTitleBar");
    QTest::newRow("title bar's close") << true;
    QTest::newRow("close asked for by the program") << false;
}

void TMailWatchTest::duringASlowCheckCloseAndClickWaitButPaintingGoesOn() {
    QFETCH(bool, fromTheTitleBar);
    constexpr int GreetingByteMs = 40;  // the check takes over half a second
    TServerScript script = GoodExchange(2);
    // Only the greeting is sent byte by byte; the rest of the exchange runs at full speed and
    // reports 2 messages.
    script.front() = Dribble(script.front().bytes, GreetingByteMs);
    TScriptedServer slow(script);
    switchOn(slow.port());
    QWindow* window = FForm->windowHandle();
    const QPointF clear = FForm->BT_clear->geometry().center();

    TEventLog log(*FForm);
    QObject::connect(FForm->BT_clear, &QPushButton::clicked, &log,
                     [&log] { log.entries << "Clear"; });
    // Fires 100 ms in, while the greeting is still dribbling, from the event loop that the check
    // itself runs.
    QTimer::singleShot(100, FForm.get(), [&] {
        QVERIFY(FForm->Waiting());
        // A click on "Clear" as the window system delivers it, a close request, a repaint.
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, clear, window->mapToGlobal(clear), Qt::LeftButton, Qt::LeftButton,
            QEvent::MouseButtonPress);
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, clear, window->mapToGlobal(clear), Qt::NoButton, Qt::LeftButton,
            QEvent::MouseButtonRelease);
        if (fromTheTitleBar) {
            QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                window);
        } else {
            // A close asked for by the program reaches the window at once; it is refused for now
            // and carried out after the check.
            QVERIFY(!FForm->close());
        }
        FForm->update();
    });
    FForm->RunCheck();
    log.entries << "check returned";
    QCOMPARE(FForm->FLastCount, 2);
    // RunCheck itself does not close the window; the waiting close needs the event loop, which
    // QTRY_VERIFY runs next.
    QVERIFY(FForm->isVisible());

    QTRY_VERIFY(!FForm->isVisible());
    // The order is the point: painting happens during the check, while the click and the close
    // wait for its end, and the click is still handled before the window goes.
    QCOMPARE(log.entries,
             (QStringList{"painted during the check", "check returned", "Clear", "closed"}));
    QVERIFY(slow.Finish().closed);
}

void TMailWatchTest::watchThatCannotBeLoadedIsToldAndStaysOff_data() {
    QTest::addColumn<QString>("use");
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("shownWhy");
    const QString why = "libftlcd_mail_watch.so is neither in /a nor in /b";
    QTest::newRow("Poczta clicked") << "click" << why << why;
    QTest::newRow("its settings opened") << "settings" << why << why;
    QTest::newRow("enabled at start") << "start" << why << why;
    // The loader quotes file names: a control character in one is shown cleaned.
    QTest::newRow("a control character in the reason") << "click"
                                                       << "/a/\x1b[2J: cannot open"
                                                       << "/a/?[2J: cannot open";
}

void TMailWatchTest::watchThatCannotBeLoadedIsToldAndStaysOff() {
    QFETCH(QString, use);
    QFETCH(QString, why);
    QFETCH(QString, shownWhy);
    // Only the "start" row enables the watch, so in the other rows the loader is asked because of
    // the click or the menu action and nothing else.
    FConfigHome->Write(SettingsFor(FDovecot->pop3Port(), TDovecotServer::User, passwordCommand()) +
                       "[watch]\nenabled=" + (use == "start" ? "true" : "false") + "\n");
    int asked = 0;
    // Built directly and not through OpenWatchWindow, so that the test can pass in a loader that
    // fails: it counts the calls, gives the reason and returns no watch.
    TM_form form(std::make_unique<TNoWindowLookup>(),
                 [&](QString& error) -> std::unique_ptr<TWindowMailWatch> {
                     ++asked;
                     error = why;
                     return nullptr;
                 });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (use == "click") QTest::mouseClick(form.CB_mail, Qt::LeftButton);
    if (use == "settings") form.AC_mailSettings->trigger();
    // Polled because at start the request may come only from the event loop. Each use must ask the
    // loader exactly once.
    QTRY_COMPARE(asked, 1);
    QCOMPARE(form.StatBar->currentMessage(), TM_form::MailWatchMissingText + shownWhy);
    QCOMPARE(ShownToolTip(*form.StatBar), TM_form::MailWatchMissingText + shownWhy);
    // The click had checked Poczta, so the failed load has to take the check mark back.
    QVERIFY(!form.CB_mail->isChecked());
    QVERIFY(!form.CheckTimer->isActive());
    QVERIFY(!form.AC_checkNow->isEnabled());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);  // no dialog asked for anything
}

// Supplies main with a QApplication. The generated moc file is included below because the Q_OBJECT
// class is declared in this source file and not in a header.
QTEST_MAIN(TMailWatchTest)
#include "mail_watch_test.moc"
