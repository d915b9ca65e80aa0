#include "gui/u_main.h"

#include "announcer/announcer.h"
#include "display/FtBbLcd.h"
#include "display/glyph_table.h"
#include "display/module_characters.h"
#include "display_settings_keys/display_settings_keys.h"
#include "gui/device_message.h"
#include "gui/outside_text.h"
#include "gui/tab_order.h"
#include "gui/tray_icon.h"
#include "mail/core/shown_text.h"
#include "mail/core/watch_settings.h"
#include "settings_file/settings_file_path.h"

#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>

#include <utility>

namespace {

constexpr QPoint FormPosition{317, 229};
constexpr QSize ClientSize{261, 185};
constexpr int FontPoints = 8;
constexpr char ClassicFont[] = "MS Sans Serif";

QFont FormFont() {
    QFont font = QFontDatabase::hasFamily(ClassicFont)
                     ? QFont(ClassicFont)
                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(FontPoints);
    return font;
}

// The codes of the eight custom glyphs, 0 to 7, in order.
QByteArray GlyphCodes() {
    QByteArray codes;
    for (int code = 0; code < GlyphCount; ++code) codes.append(static_cast<char>(code));
    return codes;
}

template <typename TControl>
TControl* Place(TControl* control, const char* name, const QRect& geometry) {
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

}  // namespace

TM_form::TM_form(std::unique_ptr<TWindowLookup> inboxLookup, TMailWatchMaker makeMailWatch,
                 const TDisplaySetup& setup, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      FMakeMailWatch(std::move(makeMailWatch)),
      FModule(*FindModuleGeometry(setup.moduleName)),
      FRom(setup.rom),
      FInboxLookup(std::move(inboxLookup)) {
    setObjectName("M_form");
    setWindowTitle(tr("Test Bit Bang"));
    setFont(FormFont());
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setFixedSize(ClientSize);
    move(FormPosition);
    CreateControls();
    FormCreate(setup);
    // As if the user had checked "Poczta" once the window is up: it may ask for the password.
    if (EnabledAtStart(SettingsFilePath())) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                CB_mail->setChecked(true);
                CB_mailClick();
            },
            Qt::QueuedConnection);
    }
}

void TM_form::CreateControls() {
    Bevel1 = Place(new QFrame(this), "Bevel1", {0, 120, 257, 9});
    Bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Bevel1->setFrameRect({0, 0, Bevel1->width(), 2});  // the top edge only, as a dividing line

    BT_open = Place(new QPushButton(tr("Open FT232"), this), "BT_open", {8, 8, 75, 25});
    BT_close = Place(new QPushButton(tr("Close Ft232"), this), "BT_close", {96, 8, 75, 25});
    StatBar = Place(new QStatusBar(this), "StatBar", {0, 166, 261, 19});
    StatBar->setSizeGripEnabled(false);
    StatBar->showMessage(tr("Start"));
    BT_clear = Place(new QPushButton(tr("Clear"), this), "BT_clear", {8, 48, 75, 25});
    BT_set = Place(new QPushButton(tr("CG ram"), this), "BT_set", {8, 80, 75, 25});
    CB_light = Place(new QCheckBox(tr("Podświetlenie"), this), "CB_light", {112, 84, 97, 17});
    CB_light->setEnabled(false);  // usable only while the device is open
    ED_line = Place(new QLineEdit("NAPIS TESTOWY", this), "ED_line", {104, 48, 129, 21});
    ED_line->setMaxLength(FModule.cellCount());
    BT_reset = Place(new QPushButton(tr("CLR"), this), "BT_reset", {128, 128, 57, 25});
    BT_confirm = Place(new QPushButton(tr("OK"), this), "BT_confirm", {200, 128, 49, 25});
    CB_mail = Place(new QCheckBox(tr("Poczta"), this), "CB_mail", {24, 132, 73, 17});
    AC_mailSettings = new QAction(tr("Ustawienia poczty…"), CB_mail);
    AC_mailSettings->setObjectName("AC_mailSettings");
    CB_mail->addAction(AC_mailSettings);
    AC_checkNow = new QAction(tr("Sprawdź teraz"), CB_mail);
    AC_checkNow->setObjectName("AC_checkNow");
    AC_checkNow->setEnabled(false);
    CB_mail->addAction(AC_checkNow);
    CB_mail->setContextMenuPolicy(Qt::ActionsContextMenu);
    TrayIcon = new TTrayIcon({.window = this,
                              .checkNow = AC_checkNow,
                              .confirm = BT_confirm,
                              .reset = BT_reset,
                              .mail = CB_mail,
                              .hide = [this] { HideToTray(); },
                              .quit = [this] { Quit(); }},
                             this);

    SetTabOrder(
        {BT_open, BT_close, BT_clear, BT_set, CB_light, ED_line, BT_reset, BT_confirm, CB_mail});

    connect(BT_open, &QPushButton::clicked, this, &TM_form::BT_openClick);
    connect(BT_close, &QPushButton::clicked, this, &TM_form::BT_closeClick);
    connect(BT_clear, &QPushButton::clicked, this, &TM_form::BT_clearClick);
    connect(BT_set, &QPushButton::clicked, this, &TM_form::BT_setClick);
    // The field reports Enter without consuming it; other keys stay with the field.
    connect(ED_line, &QLineEdit::returnPressed, this, &TM_form::ED_lineKeyPress);
    // Also runs when code changes the box, so the backlight always follows it.
    connect(CB_light, &QCheckBox::toggled, this, &TM_form::CB_lightClick);
    // Clicks only: unchecking the box in code must not run the handler.
    connect(CB_mail, &QCheckBox::clicked, this, &TM_form::CB_mailClick);
    connect(CB_mail, &QCheckBox::toggled, AC_checkNow, &QAction::setEnabled);
    connect(AC_mailSettings, &QAction::triggered, this, &TM_form::AC_mailSettingsExecute);
    connect(AC_checkNow, &QAction::triggered, this, &TM_form::AC_checkNowExecute);
    connect(BT_reset, &QPushButton::clicked, this, &TM_form::BT_resetClick);
    connect(BT_confirm, &QPushButton::clicked, this, &TM_form::BT_confirmClick);
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &TM_form::ApplicationEvents1Idle);
}

void TM_form::FormCreate(const TDisplaySetup& setup) {
    FLcd = new TFtLcd(this);
    connect(FLcd, &TFtLcd::DeviceInaccessible, this, &TM_form::LcdDeviceInaccessible);
    SetUpLcd(*FLcd, setup);
    FAnnouncer = new TAnnouncer(
        *FLcd, FModule, setup.mailDetails, setup.rom,
        {.inboxOpen = [this](const QString& title) { return FInboxLookup->Exists(title); },
         .waiting = [this] { return Waiting(); }},
        this);
    CheckTimer = FAnnouncer->Timer();
    // The check's wait is the window's: a close request during it waits for its end.
    connect(FAnnouncer, &TAnnouncer::CheckStarted, this, &TM_form::BeginWait);
    connect(FAnnouncer, &TAnnouncer::CheckEnded, this, &TM_form::EndWait);
    connect(FAnnouncer, &TAnnouncer::Checked, this, [this](const TWatchCheck& check) {
        if (!check.succeeded) StatBar->showMessage(tr(CheckFailedText));
    });
    connect(FAnnouncer, &TAnnouncer::ReportChanged, this, &TM_form::ShowToolTip);
    connect(FAnnouncer, &TAnnouncer::BacklightSwitchedOff, CB_light,
            [this] { CB_light->setChecked(false); });
}

void TM_form::BT_openClick() {
    FAnnouncer->EndMarquee();
    FLcd->SetActive(true);
    if (!FLcd->Active()) return;  // the component has told the user
    StatBar->showMessage(QString::number(FLcd->Handle()));
    FLcd->WriteCGRam(GlyphTable());
}

void TM_form::BT_closeClick() {
    FAnnouncer->EndMarquee();
    FLcd->SetActive(false);
    StatBar->showMessage("0");
}

void TM_form::BT_clearClick() {
    FAnnouncer->EndMarquee();
    FLcd->SetText(QByteArray(FModule.cellCount(), ' '));
}

void TM_form::BT_setClick() {
    FAnnouncer->EndMarquee();
    FLcd->SetText(GlyphCodes());
}

void TM_form::ED_lineKeyPress() {
    FAnnouncer->EndMarquee();
    FLcd->SetText(ToModuleCodes(ED_line->text(), FRom));
}

void TM_form::CB_lightClick() {
    FLcd->SetBacklight(CB_light->isChecked());
}

void TM_form::ApplicationEvents1Idle() {
    // Only while the user has the device open: a scrolling announcement holds it open too.
    CB_light->setEnabled(FLcd->Active() && !FAnnouncer->MarqueeRunning());
}

bool TM_form::MailWatchReady() {
    if (FMailWatch) return true;
    QString error;
    FMailWatch = FMakeMailWatch(error);
    if (!FMailWatch) {
        // The loader's words quote file names and the dynamic linker: cleaned once, here.
        const QString shown = ShownText(error);
        const QString missing = tr(MailWatchMissingText);
        StatBar->showMessage(missing + OutsideText(shown));
        StatBar->setToolTip(OutsideToolTip(missing + shown));
        return false;
    }
    FAnnouncer->SetMailWatch(FMailWatch->Watch());
    return true;
}

void TM_form::CB_mailClick() {
    if (!CB_mail->isChecked()) {
        FAnnouncer->SwitchOff();
        return;
    }
    // Without the watch, or when the user cancelled the settings or the password.
    if (!MailWatchReady() || !FMailWatch->SwitchOn(this)) {
        CB_mail->setChecked(false);
        return;
    }
    TakeUpMailDetails();  // switching on may have opened the settings dialog
    if (CB_mail->isChecked()) FAnnouncer->SwitchOn();  // the user may have unchecked it meanwhile
}

void TM_form::AC_mailSettingsExecute() {
    // The next check reads the saved settings by itself; while the watch runs, an account that
    // has no password yet is asked for one now, as at switching on.
    if (!MailWatchReady() || !FMailWatch->EditSettings(this)) return;
    TakeUpMailDetails();
    if (CB_mail->isChecked()) FMailWatch->SwitchOn(this);
}

void TM_form::TakeUpMailDetails() {
    FAnnouncer->SetMailDetails(MailDetailsIn(SettingsFilePath(), FAnnouncer->MailDetails()));
}

void TM_form::AC_checkNowExecute() {
    if (CB_mail->isChecked() && MailWatchReady()) FAnnouncer->CheckNow();
}

void TM_form::ShowToolTip() {
    const QStringList lines = FAnnouncer->Report();
    // Each line cut on its own, so that a long one leaves the others in sight.
    StatBar->setToolTip(OutsideToolTip(lines));
    TrayIcon->setToolTip(OutsideToolTip(
        QStringList{tr("Nowe maile: %1").arg(QString::number(FAnnouncer->Count()))} + lines));
}

void TM_form::BT_resetClick() {
    FAnnouncer->Reset();
}

void TM_form::BT_confirmClick() {
    FAnnouncer->Acknowledge();
}

void TM_form::LcdDeviceInaccessible(const TFtFailure& failure) {
    BeginWait();
    FDeviceMessages.Show(failure);
    EndWait();
}

void TM_form::BeginWait() {
    ++FWaits;
}

void TM_form::EndWait() {
    if (--FWaits > 0 || !FCloseWaiting) return;
    FCloseWaiting = false;
    // After the handler that waited has finished, as a queued request would be.
    QMetaObject::invokeMethod(this, &TM_form::CloseWhenWaitsHaveReturned, Qt::QueuedConnection);
}

bool TM_form::StartInTray() {
    if (!TrayIcon->isVisible()) return false;
    HideToTray();
    return true;
}

void TM_form::HideToTray() {
    QList<QWidget*> besides;
    for (QWidget* window : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (window->windowType() == Qt::Tool && window->isVisible()) besides.append(window);
    }
    hide();
    for (QWidget* window : besides) window->show();
}

void TM_form::Quit() {
    FQuitting = true;
    close();
}

void TM_form::closeEvent(QCloseEvent* event) {
    // While the watch runs, it goes on in the tray; the user leaves by the tray's menu.
    if (!FQuitting && CB_mail->isChecked() && TrayIcon->isVisible()) {
        HideToTray();
        TrayIcon->TellHidden();
        event->ignore();
        return;
    }
    if (FWaits > 0) {
        FCloseWaiting = true;
        // The user is leaving: the boxes go with the window, and their handlers go on.
        FDeviceMessages.CloseAll();
        event->ignore();
        return;
    }
    FormClose();
}

void TM_form::FormClose() {
    FAnnouncer->EndMarquee();
    FLcd->SetActive(false);
    emit Closed();
}

void TM_form::CloseWhenWaitsHaveReturned() {
    // Clicks and keys that came before the close request were held back during a check; they
    // are handled first, in their order.
    QCoreApplication::processEvents();
    close();
}
