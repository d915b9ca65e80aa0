// The announcement as the window makes it on the simulated chip, with a stand-in mail watch
// whose checks find the messages each test gives: what the module's rows show, how long the
// device stays open, and what ends a row's scrolling.
#include "announcer/marquee.h"
#include "display/glyph_table.h"
#include "display_settings_keys/display_settings_keys.h"
#include "gui/tray_icon.h"
#include "gui/u_main.h"
#include "gui/window_lookup/no_window_lookup.h"
#include "simulated_window.h"
#include "support/announcer_access.h"
#include "watch_fixture.h"

#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// Finds what each test gives, and keeps how many messages each check was asked for.
class TStandInWatch final : public TWindowMailWatch, public TMailWatch {
  public:
    QList<TWatchCheck> checks;  // the next check's first; an empty list finds nothing
    QList<int> asked;
    std::function<void()> editSettings;  // what the user does in the settings dialog

    TMailWatch& Watch() override { return *this; }
    bool SwitchOn(QWidget*) override { return true; }
    bool EditSettings(QWidget*) override {
        if (editSettings) editSettings();
        return true;
    }
    TWatchCheck Check(int newestWanted) override {
        asked.append(newestWanted);
        if (checks.isEmpty())
            return {.succeeded = true, .count = 0, .newest = {}, .description = "0"};
        return checks.takeFirst();
    }
    QString InboxWindowTitle() const override { return {}; }
    int Interval() const override { return 300; }
    void FollowNews() override {}
    void StopNews() override {}
    void OnNews(TNewsHandlers) override {}
    void Announced(const TWatchCheck&) override {}
    void OnActionFailed(std::function<void(const QString&)>) override {}
    bool ClearWhenRead() const override { return false; }
};

class TAnnouncingForm : public TM_form, public TAnnouncerAccess {
  public:
    explicit TAnnouncingForm(const TDisplaySetup& setup)
        : TAnnouncingForm(setup, std::make_shared<THeld>(std::make_unique<TStandInWatch>())) {}

    TStandInWatch& Watch() const { return FWatch; }

  private:
    // Held until the window's first use takes it over; the watch stays where it is.
    using THeld = std::unique_ptr<TStandInWatch>;

    TAnnouncingForm(const TDisplaySetup& setup, const std::shared_ptr<THeld>& held)
        : TM_form(
              std::make_unique<TNoWindowLookup>(),
              [held](QString&) -> std::unique_ptr<TWindowMailWatch> { return std::move(*held); },
              setup),
          TAnnouncerAccess(Announcer()),
          FWatch(**held) {}

    TStandInWatch& FWatch;
};

// What the user does to end an announcement.
using TEnd = std::function<void(TAnnouncingForm&)>;

template <typename TButton>
TEnd Click(TButton* TM_form::*button) {
    return [button](TAnnouncingForm& form) { QTest::mouseClick(form.*button, Qt::LeftButton); };
}

// An item of the tray icon's menu, chosen as a user would choose it.
TEnd TrayItem(const char* name) {
    return [name](TAnnouncingForm& form) {
        for (QAction* item : form.TrayIcon->contextMenu()->actions()) {
            if (item->objectName() == name) item->trigger();
        }
    };
}

TWatchCheck Found(qint32 count, QList<TWatchMessage> newest) {
    return {.succeeded = true, .count = count, .newest = std::move(newest), .description = "x"};
}

const TWatchMessage Newest{"", "Jan Kowalski", "Spotkanie w piątek"};
const TWatchMessage Next{"", "Ala", "Faktura"};
// Too long for a row of 20: it scrolls.
const TWatchMessage LongSubject{"", "Jan", "Zaproszenie na spotkanie w piątek o dziewiątej"};

}  // namespace

class TAnnouncementWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup();

    void rowsShowTheNewestMessages_data();
    void rowsShowTheNewestMessages();
    void polishLettersArriveWithTheirGlyphs();
    void longRowScrollsWhileTheDeviceStaysOpen();
    void scrollingEndsAndTheDeviceCloses_data();
    void scrollingEndsAndTheDeviceCloses();
    void detailsSwitchedOffInTheDialogTakeEffectAtTheNextAnnouncement();
    void trayToolTipHasTheCountAndTheLastCheck();

  private:
    void open(const QString& module, bool details = true);
    // Switches the watch on and runs one check that finds this.
    void announce(const TWatchCheck& check);
    QByteArray shownRow(int row) const;
    bool deviceOpen() const { return FBackend->simulated()->isOpen(); }

    TConfigHome FConfigHome;
    std::unique_ptr<TBackendChain> FBackend;
    std::unique_ptr<TAnnouncingForm> FForm;
};

void TAnnouncementWindowTest::cleanup() {
    FForm.reset();
    FBackend.reset();
}

void TAnnouncementWindowTest::open(const QString& module, bool details) {
    OpenSimulatedWindow(FBackend, FForm, module, [details](TDisplaySetup setup) {
        setup.mailDetails = details;
        return std::make_unique<TAnnouncingForm>(setup);
    });
}

void TAnnouncementWindowTest::announce(const TWatchCheck& check) {
    QTest::mouseClick(FForm->CB_mail, Qt::LeftButton);
    QVERIFY(FForm->CB_mail->isChecked());
    FForm->Watch().checks = {check};
    FForm->AC_checkNow->trigger();
}

QByteArray TAnnouncementWindowTest::shownRow(int row) const {
    const int columns = FBackend->module()->view().columns;
    return ShownCells(*FBackend).mid(qsizetype{row} * columns, columns);
}

void TAnnouncementWindowTest::rowsShowTheNewestMessages_data() {
    QTest::addColumn<QString>("module");
    QTest::addColumn<bool>("details");
    QTest::addColumn<int>("asked");
    QTest::addColumn<QList<QByteArray>>("rows");

    // As today: the count alone, on a 16x1 and wherever the details are not wanted.
    QTest::newRow("16x1") << "16x1" << true << 0 << QList<QByteArray>{"NOWE MAILE : 3  "};
    QTest::newRow("20x4 count only")
        << "20x4" << false << 0
        << QList<QByteArray>{"NOWE MAILE : 3      ", QByteArray(20, ' '), QByteArray(20, ' '),
                             QByteArray(20, ' ')};
    QTest::newRow("16x2") << "16x2" << true << 1
                          << QList<QByteArray>{"NOWE MAILE : 3  ", "Ala: Faktura    "};
    QTest::newRow("20x4") << "20x4" << true << 2
                          << QList<QByteArray>{"NOWE MAILE : 3      ", "Ala                 ",
                                               "Faktura             ", "Jan Kowalski: Spotka"};
}

void TAnnouncementWindowTest::rowsShowTheNewestMessages() {
    QFETCH(QString, module);
    QFETCH(bool, details);
    open(module, details);
    announce(Found(3, {Next, Newest}));

    QFETCH(int, asked);
    QCOMPARE(FForm->Watch().asked, QList<int>{asked});
    QFETCH(QList<QByteArray>, rows);
    for (int row = 0; row < rows.size(); ++row) QCOMPARE(shownRow(row), rows[row]);
    QVERIFY(FBackend->module()->view().backlightOn);
    // The last row's text is cut, not scrolled, while the rows fit: the row that is too long
    // scrolls, and only on a module that shows it.
    QCOMPARE(deviceOpen(), module == "20x4" && details);
}

void TAnnouncementWindowTest::polishLettersArriveWithTheirGlyphs() {
    open("20x2");
    announce(Found(1, {{"", "Łucja", "Żółw"}}));
    // Ł Ż Ó are the glyphs 0, 5 and 7; the others are letters without their accents.
    QCOMPARE(shownRow(1), QByteArray("\x00ucja: \x05\x07\x00w", 11).leftJustified(20));
    const TModuleView view = FBackend->module()->view();
    const QByteArray glyphs = GlyphTable();
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(view.cgram.data()), 64), glyphs);
    QVERIFY(!deviceOpen());
}

void TAnnouncementWindowTest::longRowScrollsWhileTheDeviceStaysOpen() {
    open("20x4");
    announce(Found(1, {LongSubject}));
    QVERIFY(deviceOpen());
    QVERIFY(FForm->FMarquee->Running());
    const QByteArray subject = "Zaproszenie na spotkanie w piatek o dziewiatej";
    QCOMPARE(shownRow(2), subject.left(20));
    // The test panel's backlight box is the user's while the user has opened the device.
    QTest::qWait(0);
    QVERIFY(!FForm->CB_light->isEnabled());

    for (int i = 0; i <= TMarquee::StartPauseSteps; ++i) FForm->FMarquee->Step();
    QCOMPARE(shownRow(2), subject.mid(1, 20));
    QCOMPARE(shownRow(0), QByteArray("NOWE MAILE : 1      "));
    QCOMPARE(shownRow(1), QByteArray("Jan                 "));
    QCOMPARE(shownRow(3), QByteArray(20, ' '));
}

void TAnnouncementWindowTest::scrollingEndsAndTheDeviceCloses_data() {
    QTest::addColumn<TEnd>("end");
    QTest::addColumn<QByteArray>("firstRow");  // what the module's first row shows after it
    QTest::addColumn<bool>("opened");          // the user has the device open after it

    QTest::newRow("OK") << Click(&TM_form::BT_confirm) << QByteArray("NOWE MAILE : 1") << false;
    QTest::newRow("CLR") << Click(&TM_form::BT_reset) << QByteArray("Czekam na maile") << false;
    QTest::newRow("a check that finds nothing new") << TEnd([](TAnnouncingForm& form) {
        form.Watch().checks = {Found(1, {LongSubject})};
        form.AC_checkNow->trigger();
    }) << QByteArray("NOWE MAILE : 1") << false;
    QTest::newRow("the watch switched off")
        << Click(&TM_form::CB_mail) << QByteArray("NOWE MAILE : 1") << false;
    // The tray's items do what the window's controls do.
    QTest::newRow("the tray's OK")
        << TrayItem("TrayConfirm") << QByteArray("NOWE MAILE : 1") << false;
    QTest::newRow("the tray's CLR")
        << TrayItem("TrayReset") << QByteArray("Czekam na maile") << false;
    QTest::newRow("the tray's check") << TEnd([](TAnnouncingForm& form) {
        form.Watch().checks = {Found(1, {LongSubject})};
        TrayItem("AC_checkNow")(form);
    }) << QByteArray("NOWE MAILE : 1") << false;
    QTest::newRow("the tray's Poczta off")
        << TrayItem("TrayMail") << QByteArray("NOWE MAILE : 1") << false;
    QTest::newRow("the window closed") << TEnd([](TAnnouncingForm& form) { form.close(); })
                                       << QByteArray("NOWE MAILE : 1") << false;
    // The test panel's writes: each as it does on a closed device.
    QTest::newRow("the device closed")
        << Click(&TM_form::BT_close) << QByteArray("NOWE MAILE : 1") << false;
    QTest::newRow("the device opened")
        << Click(&TM_form::BT_open) << QByteArray("USB DISPLAY - KW") << true;
    QTest::newRow("cleared") << Click(&TM_form::BT_clear) << QByteArray("NOWE MAILE : 1") << false;
    QTest::newRow("the glyphs shown")
        << Click(&TM_form::BT_set) << QByteArray("NOWE MAILE : 1") << false;
    QTest::newRow("a text entered")
        << TEnd([](TAnnouncingForm& form) { QTest::keyClick(form.ED_line, Qt::Key_Return); })
        << QByteArray("NOWE MAILE : 1") << false;
}

void TAnnouncementWindowTest::scrollingEndsAndTheDeviceCloses() {
    QFETCH(TEnd, end);
    QFETCH(QByteArray, firstRow);
    open("20x4");
    announce(Found(1, {LongSubject}));
    QVERIFY(FForm->FMarquee->Running());

    end(*FForm);
    QVERIFY(!FForm->FMarquee->Running());
    // The tray's item follows the box, whichever of the two was used.
    for (QAction* item : FForm->TrayIcon->contextMenu()->actions()) {
        if (item->objectName() == "TrayMail")
            QCOMPARE(item->isChecked(), FForm->CB_mail->isChecked());
    }
    QFETCH(bool, opened);
    QCOMPARE(deviceOpen(), opened);
    QCOMPARE(shownRow(0).trimmed(), firstRow);
    // Whatever the end left on the module, no step of the marquee comes after it.
    const std::vector<std::uint8_t> cells = FBackend->module()->view().cells;
    for (int i = 0; i <= TMarquee::StartPauseSteps; ++i) FForm->FMarquee->Step();
    QCOMPARE(FBackend->module()->view().cells, cells);
}

void TAnnouncementWindowTest::detailsSwitchedOffInTheDialogTakeEffectAtTheNextAnnouncement() {
    open("20x4");
    const QString path = FConfigHome.SettingsPath();
    FForm->Watch().editSettings = [path] { QCOMPARE(WriteMailDetails(path, false), QString()); };
    announce(Found(1, {Newest}));
    QCOMPARE(shownRow(1), QByteArray("Jan Kowalski        "));

    FForm->AC_mailSettings->trigger();
    FForm->Watch().checks = {Found(2, {Next, Newest})};
    FForm->AC_checkNow->trigger();
    QCOMPARE(FForm->Watch().asked, (QList<int>{2, 0}));
    QCOMPARE(shownRow(0), QByteArray("NOWE MAILE : 2      "));
    QCOMPARE(shownRow(1), QByteArray(20, ' '));
}

QTEST_MAIN(TAnnouncementWindowTest)
#include "announcement_window_test.moc"

void TAnnouncementWindowTest::trayToolTipHasTheCountAndTheLastCheck() {
    open("20x4");
    TWatchCheck found = Found(2, {Next, Newest});
    found.description = "12:00:00: skrzynka 2";
    announce(found);
    QString toolTip = FForm->TrayIcon->toolTip();
    QVERIFY2(toolTip.contains("Nowe maile: 2") && toolTip.contains("12:00:00: skrzynka 2"),
             qPrintable(toolTip));
    // Each check's own count, also when it finds nothing new.
    FForm->Watch().checks = {{.succeeded = true, .count = 0, .newest = {}, .description = "0"}};
    FForm->AC_checkNow->trigger();
    toolTip = FForm->TrayIcon->toolTip();
    QVERIFY2(toolTip.contains("Nowe maile: 0") && !toolTip.contains("skrzynka"),
             qPrintable(toolTip));
}
