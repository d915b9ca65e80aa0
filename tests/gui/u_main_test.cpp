// The window driven as a user drives it, by clicks and keys, on the simulated chip: judged by
// what the emulated module shows and by the status bar.
#include "gui/u_main.h"
#include "box_reader.h"
#include "chain/backend_chain.h"
#include "device/default_device.h"
#include "display/FtBbLcd.h"
#include "display/glyph_table.h"
#include "gui/device_message.h"
#include "gui/window_lookup/no_window_lookup.h"
#include "simulated_window.h"
#include "support/account_mail_watch_maker.h"
#include "support/announcer_access.h"
#include "support/type_text.h"
#include "system_input.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// The form with the watch's last count and ticks in reach, and no mail client window.
class TTestForm : public TM_form, public TAnnouncerAccess {
  public:
    // Bases are built in the order they are listed, so the form is complete by the time
    // Announcer() is called on it and its result goes to TAnnouncerAccess. Listing
    // TAnnouncerAccess first would call into a form not yet constructed.
    explicit TTestForm(const TDisplaySetup& setup)
        : TM_form(std::make_unique<TNoWindowLookup>(), MakeAccountMailWatch, setup),
          TAnnouncerAccess(Announcer()) {}
};

// The timer's period where a test lets ticks pass, instead of a second.
constexpr int QuickTickMs = 10;

// Another program holds the one chip on the cable for as long as this lives, or until Release.
class THeldChip {
  public:
    // A constructor cannot fail a test, so a chip that could not be taken shows only as Held()
    // being false. Tests check that before they rely on the chip being in use.
    THeldChip() {
        TFtFailure failure;
        FtOpenByDescription(DefaultDeviceDescription, FHandle, failure);
    }
    ~THeldChip() { Release(); }
    bool Held() const { return FHandle != NoDevice; }
    // Forgetting the handle makes a second call do nothing, so a test may let go midway and the
    // destructor will not close the same handle again.
    void Release() {
        if (Held()) FtClose(FHandle);
        FHandle = NoDevice;
    }

  private:
    TFtHandle FHandle = NoDevice;
};

// Runs the event loop until the queue has emptied, as it does between two user actions.
void WaitForIdle() {
    QEventLoop loop;
    // The dispatcher signals this just before it would sleep, which is when no event is left to
    // handle. The connection is made before exec so the signal cannot be missed, and it ends with
    // the local loop.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &loop, &QEventLoop::quit);
    loop.exec();
}

// Types text as a keyboard would deliver it, one key event per character, whatever the
// character (QTest::keyClicks handles ASCII only).
QByteArray Spaces(int count) {
    return QByteArray(count, ' ');
}

QByteArray GlyphCodes() {
    // The length is given because the first code is zero: taken as a C string, the literal would
    // end there and give an empty array.
    return QByteArray("\x00\x01\x02\x03\x04\x05\x06\x07", 8);
}

}  // namespace

// Each test, and each data row of one, gets a new chain, window and box reader from init and loses
// them in cleanup, so no cell, handle or notice carries over. The checks compare the module's
// cells, which hold character codes and not pixels.
class TM_formTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void startsClosedWithTheTestText();
    void openShowsTheWelcomeTextAndLoadsTheGlyphs();
    void secondOpenDoesNotPrepareAgain();
    void closeAlwaysShowsZero_data();
    void closeAlwaysShowsZero();
    void clearBlanksEveryCell();
    void cgRamShowsTheGlyphsOnlyOnceOpen();
    void enterShowsTheTypedText();
    void enterOnAClosedDeviceChangesNothing();
    void editFieldTakesSixteenCharacters();
    void typedTextArrivesAsTheModulesCodes_data();
    void typedTextArrivesAsTheModulesCodes();
    void typedTextGoesToTheCodesOfTheModulesRom();
    void backlightBoxFollowsTheDeviceAtIdle();
    void backlightBoxSwitchesTheBacklight();
    void unreachableDeviceGivesOneNotice();
    void whileTheBoxIsOpenTheWindowGoesOn();
    void closingTheWindowClosesItsBoxesAndWaitsForTheirHandlers_data();
    void closingTheWindowClosesItsBoxesAndWaitsForTheirHandlers();
    void closingTheWindowClosesTheDevice();
    void tabVisitsTheControlsInOrder();
    void messageBoxHasOneOkButtonAndNoIcon();
    void textFieldAndClearCoverEveryCell_data();
    void textFieldAndClearCoverEveryCell();
    void mailTextsAreOnTheFirstLine_data();
    void mailTextsAreOnTheFirstLine();
    void messageBoxShowsTheReasonAsPlainText();
    void anotherCableShowsWhatTheOwnCableShows_data();
    void anotherCableShowsWhatTheOwnCableShows();

  private:
    // The window on a simulated chip with this module behind it on this cable, laid out for it.
    void useModule(const QString& name, TCharacterRom rom = TCharacterRom::A00,
                   const TCableWiring& wiring = DefaultCableWiring());
    QByteArray shownRow(int row) const;
    QByteArray shown() const;
    void click(QAbstractButton* button) const { QTest::mouseClick(button, Qt::LeftButton); }
    void enterLine(const QString& text) const;
    QString status() const { return FForm->StatBar->currentMessage(); }

    // The chain is declared before the window so that it is destroyed after it, since the window
    // closes its device through the chain.
    std::unique_ptr<TBackendChain> FBackend;
    std::unique_ptr<TTestForm> FForm;
    std::unique_ptr<TBoxReader> FBoxes;
};

// The box reader collects the notices that tests expect to be absent or to match exactly. A test
// that answers boxes itself resets it first.
void TM_formTest::init() {
    useModule(DefaultModuleName);
    FBoxes = std::make_unique<TBoxReader>();
}

// A test may call this again to replace the window init opened. The old window goes before its
// chain does, and the factory hands the new one the same module, ROM and wiring that the simulated
// chip was built with.
void TM_formTest::useModule(const QString& name, TCharacterRom rom, const TCableWiring& wiring) {
    OpenSimulatedWindow(
        FBackend, FForm, name,
        [](const TDisplaySetup& setup) { return std::make_unique<TTestForm>(setup); }, rom,
        wiring);
}

// The window must go before the chain, because closing its device still needs the chip behind it.
void TM_formTest::cleanup() {
    FBoxes.reset();
    FForm.reset();
    FBackend.reset();
}

QByteArray TM_formTest::shown() const {
    return ShownCells(*FBackend);
}

// Cells come row after row as they are read on the glass, so row 1 of a 20x4 is the 20 cells from
// index 20.
QByteArray TM_formTest::shownRow(int row) const {
    const int columns = FBackend->module()->view().columns;
    return shown().mid(qsizetype{row} * columns, columns);
}

// Selecting first makes the typed text replace the old one. Otherwise it would join the 13
// characters of "NAPIS TESTOWY", and a field of 16 would have room for only three more.
void TM_formTest::enterLine(const QString& text) const {
    QTest::keyClick(FForm->ED_line, Qt::Key_A, Qt::ControlModifier);  // select what is there
    TypeText(FForm->ED_line, text);
    QTest::keyClick(FForm->ED_line, Qt::Key_Return);
}

void TM_formTest::startsClosedWithTheTestText() {
    QCOMPARE(FForm->windowTitle(), "Test Bit Bang");
    QCOMPARE(status(), "Start");
    QCOMPARE(FForm->ED_line->text(), "NAPIS TESTOWY");
    QVERIFY(!FBackend->simulated()->isOpen());
    QVERIFY(!FBackend->module()->view().displayOn);
    QVERIFY(!FForm->CheckTimer->isActive());
    // The period is set although the timer is not running yet.
    QCOMPARE(FForm->CheckTimer->interval(), 1000);
}

void TM_formTest::openShowsTheWelcomeTextAndLoadsTheGlyphs() {
    click(FForm->BT_open);
    QVERIFY(FBackend->simulated()->isOpen());
    // The whole display is compared without padding, so the welcome text has to fill the default
    // module's 16 cells exactly.
    QCOMPARE(shown(), QByteArray(TFtLcd::WelcomeText));
    const auto cgram = FBackend->module()->view().cgram;
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(cgram.data()), cgram.size()), GlyphTable());
    QCOMPARE(status(), QString::number(FForm->Lcd().Handle()));
    // "0" is what the status bar shows after a close, so a matching handle alone would not prove
    // that a device is open.
    QVERIFY(status() != "0");
    QVERIFY(FBoxes->notices.isEmpty());
}

void TM_formTest::secondOpenDoesNotPrepareAgain() {
    click(FForm->BT_open);
    // Text other than the welcome text is put on the display, so that a second preparation would
    // be seen overwriting it.
    enterLine("ABC");
    click(FForm->BT_open);
    QVERIFY(FBackend->simulated()->isOpen());
    QCOMPARE(shown(), "ABC" + Spaces(13));  // no welcome text again
    QCOMPARE(status(), QString::number(FForm->Lcd().Handle()));
    QVERIFY(FBoxes->notices.isEmpty());
}

void TM_formTest::closeAlwaysShowsZero_data() {
    QTest::addColumn<bool>("openFirst");
    QTest::newRow("after an open") << true;
    QTest::newRow("with nothing open") << false;
}

void TM_formTest::closeAlwaysShowsZero() {
    QFETCH(bool, openFirst);
    if (openFirst) click(FForm->BT_open);
    click(FForm->BT_close);
    QCOMPARE(status(), "0");
    QVERIFY(!FBackend->simulated()->isOpen());
    // The second click finds nothing open in either data row, and the status must still be "0"
    // rather than a notice or the earlier text.
    click(FForm->BT_close);
    QCOMPARE(status(), "0");
}

void TM_formTest::clearBlanksEveryCell() {
    click(FForm->BT_open);
    click(FForm->BT_clear);
    QCOMPARE(shown(), Spaces(16));
}

void TM_formTest::cgRamShowsTheGlyphsOnlyOnceOpen() {
    // The cells are noted before the click, so the check holds whatever a module contains before
    // it is first prepared.
    const TModuleView before = FBackend->module()->view();
    click(FForm->BT_set);
    QCOMPARE(FBackend->module()->view().cells, before.cells);
    QVERIFY(!FBackend->module()->view().displayOn);

    click(FForm->BT_open);
    QCOMPARE(shown(), QByteArray(TFtLcd::WelcomeText));  // not the earlier glyph codes
    click(FForm->BT_set);
    // Codes 0 to 7 select the eight glyphs loaded into the module's CGRAM; blanks fill the other
    // eight cells.
    QCOMPARE(shown(), GlyphCodes() + Spaces(8));
}

void TM_formTest::enterShowsTheTypedText() {
    click(FForm->BT_open);
    FForm->ED_line->setFocus();
    // Return is pressed with nothing typed, so the field's initial text is sent as it stands: 13
    // characters and three blanks.
    QTest::keyClick(FForm->ED_line, Qt::Key_Return);
    QCOMPARE(shown(), "NAPIS TESTOWY" + Spaces(3));
    enterLine("ABC");
    QCOMPARE(shown(), "ABC" + Spaces(13));
}

void TM_formTest::enterOnAClosedDeviceChangesNothing() {
    click(FForm->BT_open);
    click(FForm->BT_close);
    // Closing leaves the module's cells as they were, so the welcome text still being there shows
    // that "ABC" was not sent.
    enterLine("ABC");
    QCOMPARE(shown(), QByteArray(TFtLcd::WelcomeText));
    click(FForm->BT_open);  // every open shows the welcome text, not the remembered text
    QCOMPARE(shown(), QByteArray(TFtLcd::WelcomeText));
}

void TM_formTest::editFieldTakesSixteenCharacters() {
    click(FForm->BT_open);
    // Twenty letters, A to T, are typed; the last four, Q to T, must reach neither the field nor
    // the module.
    enterLine("ABCDEFGHIJKLMNOPQRST");
    QCOMPARE(FForm->ED_line->text(), "ABCDEFGHIJKLMNOP");
    QCOMPARE(shown(), "ABCDEFGHIJKLMNOP");
}

void TM_formTest::typedTextArrivesAsTheModulesCodes_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("cells");

    // Ź and Ż share glyph 5, so the word gives Ł 0, Ó 7, D 44, Ź 5, space 20, Ż 5, Ó 7, Ł 0, W 57.
    // The length is explicit because the zero code of Ł would end a C string.
    QTest::newRow("Polish capitals on their glyphs")
        << "ŁÓDŹ ŻÓŁW" << QByteArray("\x00\x07\x44\x05\x20\x05\x07\x00\x57", 9);
    // Nine letters fall on eight glyphs, ź and ż both on 5, so every glyph code is used at least
    // once.
    QTest::newRow("small letters on the capitals' glyphs")
        << "ąćęłńóśźż" << QByteArray("\x03\x04\x06\x00\x01\x07\x02\x05\x05", 9);
    // On A00, ä has a code of its own, é loses its accent, the backslash goes to a near sign and
    // the check mark becomes a question mark. The literal is split because the letter e after \xE1
    // would be read as another hex digit.
    QTest::newRow("ROM letters and near signs") << "äé\\✓"
                                                << QByteArray(
                                                       "\xE1"
                                                       "e\xA4?");
}

void TM_formTest::typedTextArrivesAsTheModulesCodes() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, cells);
    click(FForm->BT_open);
    enterLine(typed);
    // The field keeps the characters as typed; only what goes to the module is translated.
    QCOMPARE(FForm->ED_line->text(), typed);
    QCOMPARE(shown(), cells + Spaces(16 - cells.size()));
}

// On an A02 module the line's accented letters keep their accents, and its own backslash and
// tilde are used; Polish letters stay on the glyphs. The emulated module draws A02's patterns.
void TM_formTest::typedTextGoesToTheCodesOfTheModulesRom() {
    // This replaces the A00 window from init. There é becomes a plain e and the backslash A4; here
    // é is E9 and the backslash is sent as itself, while ó stays on glyph 7.
    useModule(DefaultModuleName, TCharacterRom::A02);
    click(FForm->BT_open);
    enterLine("Äé\\~ßó");
    QCOMPARE(shown(), QByteArray("\xC4\xE9\\~\xDF\x07", 6) + Spaces(10));
    QCOMPARE(FBackend->module()->view().rom, TCharacterRom::A02);
}

void TM_formTest::backlightBoxFollowsTheDeviceAtIdle() {
    // The box is enabled or disabled when the event loop goes idle, not by the click on Open or
    // Close, so each check waits for that first.
    WaitForIdle();
    QVERIFY(!FForm->CB_light->isEnabled());
    click(FForm->BT_open);
    WaitForIdle();
    QVERIFY(FForm->CB_light->isEnabled());
    click(FForm->BT_close);
    WaitForIdle();
    QVERIFY(!FForm->CB_light->isEnabled());
}

void TM_formTest::backlightBoxSwitchesTheBacklight() {
    click(FForm->BT_open);
    // Until the loop has been idle the box is still disabled, and a click on it would change
    // nothing.
    WaitForIdle();
    QVERIFY(!FBackend->module()->view().backlightOn);
    click(FForm->CB_light);
    QVERIFY(FBackend->module()->view().backlightOn);
    click(FForm->CB_light);
    QVERIFY(!FBackend->module()->view().backlightOn);
}

void TM_formTest::unreachableDeviceGivesOneNotice() {
    // Another program holds the one chip on the cable.
    TFtHandle held = NoDevice;
    TFtFailure failure;
    QVERIFY(FtOpenByDescription(DefaultDeviceDescription, held, failure));

    click(FForm->BT_open);
    // The whole list is compared, so a second notice would fail too. The PID is the test's own,
    // since the chip is held from within this process.
    QCOMPARE(FBoxes->notices,
             QStringList{"Stop: Device inaccessible: the display is in use by PID " +
                         QString::number(QCoreApplication::applicationPid())});
    // A failed open leaves the status as it was, showing neither a handle nor the "0" of a close.
    QCOMPARE(status(), "Start");
    WaitForIdle();
    QVERIFY(!FForm->CB_light->isEnabled());
    FtClose(held);
}

void TM_formTest::whileTheBoxIsOpenTheWindowGoesOn() {
    FBoxes.reset();  // this test answers the box itself
    THeldChip held;
    QVERIFY(held.Held());
    TAccountMailWatch watch;  // the ticks count toward its checks
    FForm->Announcer().SetMailWatch(watch);
    // Three ticks then take some 30 ms instead of three seconds, well inside the default limit of
    // the wait below.
    FForm->CheckTimer->setInterval(QuickTickMs);
    FForm->CheckTimer->start();
    QStringList seen;  // what the window did while the box was open
    // Armed before the click, because the click on Open does not return until its box is closed.
    // Steps are noted in a list rather than checked here: a failed QVERIFY would leave only the
    // lambda, with the box still open.
    WhenBoxesOpen(1, [&] {
        FForm->ED_line->clear();
        SystemKeys(FForm->ED_line, "ABC");
        seen << "typed " + FForm->ED_line->text();
        const qint32 ticks = FForm->FTicks;
        if (QTest::qWaitFor([&] { return FForm->FTicks >= ticks + 3; })) seen << "ticks counted";
        FForm->CheckTimer->stop();
        held.Release();  // the other program lets go: a second "Open FT232" gets the chip
        // The click goes through the window system's modality rules, so a box that blocked the
        // window would swallow it and "opened" would be absent from the list.
        SystemClick(FForm->BT_open);
        if (FBackend->simulated()->isOpen()) seen << "opened";
        // The backlight box is enabled only once the loop is idle after the open.
        WaitForIdle();
        SystemClick(FForm->CB_light);
        if (FBackend->module()->view().backlightOn) seen << "backlight on";
        CloseOpenBoxes();
    });
    click(FForm->BT_open);
    QCOMPARE(seen, (QStringList{"typed ABC", "ticks counted", "opened", "backlight on"}));
    // The first "Open FT232" goes on, and finds the device open.
    QCOMPARE(status(), QString::number(FForm->Lcd().Handle()));
    // The text typed while the box was open was never entered with Return, so the module shows the
    // welcome text and not "ABC".
    QCOMPARE(shown(), QByteArray(TFtLcd::WelcomeText));
    const auto cgram = FBackend->module()->view().cgram;
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(cgram.data()), cgram.size()), GlyphTable());
}

void TM_formTest::closingTheWindowClosesItsBoxesAndWaitsForTheirHandlers_data() {
    QTest::addColumn<bool>("nested");
    QTest::newRow("one box") << false;
    QTest::newRow("CLR's box inside the wait of Open's") << true;
}

void TM_formTest::closingTheWindowClosesItsBoxesAndWaitsForTheirHandlers() {
    QFETCH(bool, nested);
    FBoxes.reset();  // this test answers the boxes itself
    THeldChip held;
    QVERIFY(held.Held());
    QStringList log;
    // The close is refused while a handler still waits on its box, yet the boxes are gone as soon
    // as it returns. CloseOpenBoxes has nothing left to do then; if a box did stay, it lets the
    // test end with a wrong log instead of hanging.
    const auto closeWindow = [&] {
        log << (SystemClose(FForm.get()) ? "closed at once" : "close held");
        log << QString::number(OpenBoxes().size()) + " boxes open";
        CloseOpenBoxes();
    };
    if (nested) {
        // Once Open's box is up, a second watch is armed and CLR is clicked, which brings up its
        // own box. With both open the window is closed, and the handlers finish from the inside
        // out: CLR's first, then Open's.
        WhenBoxesOpen(1, [&] {
            WhenBoxesOpen(2, closeWindow);
            SystemClick(FForm->BT_reset);
            log << "CLR went on";
        });
    } else {
        WhenBoxesOpen(1, closeWindow);
    }
    click(FForm->BT_open);
    log << "Open went on";
    // The window is still there when Open's handler returns, and hides only when the event loop
    // runs again, hence the retrying check.
    QVERIFY(FForm->isVisible());
    QTRY_VERIFY(!FForm->isVisible());
    QStringList expected{"close held", "0 boxes open", "Open went on"};
    // Index 2 is between "0 boxes open" and "Open went on", the place where the inner handler
    // finishes.
    if (nested) expected.insert(2, "CLR went on");
    QCOMPARE(log, expected);
}

void TM_formTest::closingTheWindowClosesTheDevice() {
    click(FForm->BT_open);
    // With no box open, the close is taken at once.
    QVERIFY(FForm->close());
    QVERIFY(!FForm->isVisible());
    QVERIFY(!FBackend->simulated()->isOpen());
}

void TM_formTest::tabVisitsTheControlsInOrder() {
    click(FForm->BT_open);  // enables the backlight box at the next idle
    // Tab skips a disabled control, so the backlight box has to be enabled before the round
    // starts.
    WaitForIdle();
    FForm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FForm.get()));
    FForm->BT_open->setFocus();
    // The round starts from BT_open and the list ends with it, so nine presses must lead back to
    // the start without missing or adding a control.
    const QWidget* const order[] = {FForm->BT_close,   FForm->BT_clear, FForm->BT_set,
                                    FForm->CB_light,   FForm->ED_line,  FForm->BT_reset,
                                    FForm->BT_confirm, FForm->CB_mail,  FForm->BT_open};
    for (const QWidget* expected : order) {
        // Each key goes to the control that has the focus now, so the focus moves on from where
        // the last press left it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected);
    }
}

void TM_formTest::messageBoxHasOneOkButtonAndNoIcon() {
    const auto box = MakeDeviceMessageBox({TFtError::DeviceNotFound, "device not found"});
    QCOMPARE(box->text(), "Device inaccessible");
    QCOMPARE(box->informativeText(), "device not found");
    QCOMPARE(box->windowTitle(), "Stop");
    QCOMPARE(box->standardButtons(), QMessageBox::Ok);
    QCOMPARE(box->icon(), QMessageBox::NoIcon);
    QVERIFY(box->parentWidget() == nullptr);
    // A box that is not modal leaves the window usable while it is open.
    QCOMPARE(box->windowModality(), Qt::NonModal);
}

void TM_formTest::textFieldAndClearCoverEveryCell_data() {
    QTest::addColumn<QString>("module");
    QTest::addColumn<int>("cells");
    QTest::newRow("16x1") << "16x1" << 16;
    QTest::newRow("16x2") << "16x2" << 32;
    QTest::newRow("20x4") << "20x4" << 80;
    QTest::newRow("40x2") << "40x2" << 80;
}

void TM_formTest::textFieldAndClearCoverEveryCell() {
    QFETCH(QString, module);
    QFETCH(int, cells);
    useModule(module);
    // Letters and digits, which every character map sends as themselves.
    const QString symbols = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    QString typed;
    // Five characters more than fit are typed, to be cut off. The 62 symbols repeat only after a
    // row's length, so the rows differ: on a 20x4 they begin with 0, K, e and y, and swapped rows
    // would show.
    for (int i = 0; i < cells + 5; ++i) typed += symbols[i % symbols.size()];

    click(FForm->BT_open);
    enterLine(typed);
    QCOMPARE(FForm->ED_line->text(), typed.left(cells));
    // Row by row, as a reader reads the module, whatever DDRAM addresses its rows have.
    QCOMPARE(shown(), typed.left(cells).toLatin1());
    click(FForm->BT_clear);
    QCOMPARE(shown(), Spaces(cells));
}

void TM_formTest::mailTextsAreOnTheFirstLine_data() {
    QTest::addColumn<QString>("module");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("firstLine");
    // The line of a 16x1 module is both its halves.
    QTest::newRow("16x1, 12") << "16x1" << 12 << QByteArray("NOWE MAILE : 12 ");
    // "NOWE MAILE : " takes 13 cells, so three digits just fill the 16.
    QTest::newRow("16x1, 123") << "16x1" << 123 << QByteArray("NOWE MAILE : 123");
    // Without the spaces around the colon the words take 11 cells, which leaves room for five
    // digits.
    QTest::newRow("16x1, 12345") << "16x1" << 12345 << QByteArray("NOWE MAILE:12345");
    // Six digits would need 17 cells even in the short form, so the count is shown as 9999+, again
    // 16 in all.
    QTest::newRow("16x1, 123456") << "16x1" << 123456 << QByteArray("NOWE MAILE:9999+");
    QTest::newRow("16x2, 12") << "16x2" << 12 << QByteArray("NOWE MAILE : 12 ");
    QTest::newRow("20x4, 3") << "20x4" << 3 << QByteArray("NOWE MAILE : 3      ");
    // Twenty columns hold the spaced form with seven digits: 13 + 7.
    QTest::newRow("20x4, 1234567") << "20x4" << 1234567 << QByteArray("NOWE MAILE : 1234567");
    QTest::newRow("40x2, 123456") << "40x2" << 123456
                                  << QByteArray("NOWE MAILE : 123456").leftJustified(40);
}

void TM_formTest::mailTextsAreOnTheFirstLine() {
    QFETCH(QString, module);
    QFETCH(int, count);
    QFETCH(QByteArray, firstLine);
    useModule(module);
    const TModuleView view = FBackend->module()->view();
    // Empty on a module of one row; on a 20x4 it is 3 x 20 = 60 blanks.
    const auto blankRest = Spaces((view.rows - 1) * view.columns);

    // Open has not been clicked: CLR has to get its text onto the module starting from a closed
    // device.
    click(FForm->BT_reset);  // "CLR"
    QCOMPARE(shownRow(0), QByteArray("Czekam na maile").leftJustified(view.columns));
    QCOMPARE(shown().mid(view.columns), blankRest);
    // The count is set directly, standing in for a mail check's result.
    FForm->FLastCount = count;
    click(FForm->BT_confirm);  // "OK": the announcement of the last count
    QCOMPARE(shownRow(0), firstLine);
    QCOMPARE(shown().mid(view.columns), blankRest);
    QVERIFY(FBoxes->notices.isEmpty());
}

// A reason may carry a device's own description or serial number.
void TM_formTest::messageBoxShowsTheReasonAsPlainText() {
    const auto box =
        MakeDeviceMessageBox({TFtError::DeviceNotFound, "no <b>usb_lcd</b><img src='/x'>\u202E"});
    // The markup arrives as the characters it consists of, while the right-to-left override, which
    // would reorder the text on screen, is replaced by a question mark.
    QCOMPARE(box->informativeText(), "no <b>usb_lcd</b><img src='/x'>?");
    const QList<QLabel*> labels = box->findChildren<QLabel*>();
    // Without this the loop below would pass when no label was found.
    QVERIFY(!labels.isEmpty());
    for (const QLabel* label : labels) QCOMPARE(label->textFormat(), Qt::PlainText);
}

void TM_formTest::anotherCableShowsWhatTheOwnCableShows_data() {
    QTest::addColumn<QString>("wiring");
    QTest::newRow("the own cable") << "";
    QTest::newRow("RS on 2, E on 3, the backlight on 1 switched on when high")
        << "e=3,rs=2,backlight=1,d4=4,d5=5,d6=6,d7=7,backlight_active=high";
}

// The window's welcome text, glyphs, typed Polish letters, announcement and backlight land on
// the cable's bits: the module on that cable shows them as the own cable's does.
void TM_formTest::anotherCableShowsWhatTheOwnCableShows() {
    QFETCH(QString, wiring);
    useModule("20x4", TCharacterRom::A00, *CableWiringFromList(wiring).wiring);
    click(FForm->BT_open);
    QCOMPARE(shownRow(0), QByteArray(TFtLcd::WelcomeText).leftJustified(20));
    const auto cgram = FBackend->module()->view().cgram;
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(cgram.data()), cgram.size()), GlyphTable());
    enterLine("ŁÓDŹ ŻÓŁW");
    // Nine codes and eleven blanks make up the 20 columns; the codes are those the own cable gives
    // for the same word.
    QCOMPARE(shownRow(0), QByteArray("\x00\x07\x44\x05\x20\x05\x07\x00\x57", 9).leftJustified(20));
    FForm->FLastCount = 3;
    click(FForm->BT_confirm);
    QCOMPARE(shownRow(0), QByteArray("NOWE MAILE : 3").leftJustified(20));
    WaitForIdle();
    // Two clicks take the box through both its states, so a backlight line with the wrong polarity
    // would fail.
    for (int i = 0; i < 2; ++i) {
        click(FForm->CB_light);
        QCOMPARE(FBackend->module()->view().backlightOn, FForm->CB_light->isChecked());
    }
    // No notice means that none of the steps above failed to reach the device.
    QVERIFY(FBoxes->notices.isEmpty());
}

QTEST_MAIN(TM_formTest)
#include "u_main_test.moc"
