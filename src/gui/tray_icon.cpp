#include "gui/tray_icon.h"

#include <QIcon>
#include <utility>

namespace {

// The desktop entry's icon, built in: the tray shows it whether or not ftlcd is installed.
constexpr char IconResource[] = ":/ftlcd/ftlcd.png";

}  // namespace

TTrayIcon::TTrayIcon(const TControls& controls, QObject* parent)
    : QSystemTrayIcon(QIcon(IconResource), parent), FControls(controls) {
    setObjectName("TrayIcon");
    FMenu.setObjectName("TrayMenu");
    FWindowItem = FMenu.addAction(tr(HideWindowText), this, &TTrayIcon::ToggleWindow);
    FWindowItem->setObjectName("TrayWindow");
    // The window's own action: the same handler, enabled while the watch is on.
    FMenu.addAction(FControls.checkNow);
    FMenu.addAction(FControls.confirm->text(), FControls.confirm, &QPushButton::click)
        ->setObjectName("TrayConfirm");
    FMenu.addAction(FControls.reset->text(), FControls.reset, &QPushButton::click)
        ->setObjectName("TrayReset");
    QAction* mail = FMenu.addAction(FControls.mail->text());
    mail->setObjectName("TrayMail");
    mail->setCheckable(true);
    // A click on the box, which runs its handler; the box's state, however it changed, shows.
    connect(mail, &QAction::triggered, FControls.mail, [this, mail] {
        mail->setChecked(FControls.mail->isChecked());
        FControls.mail->click();
    });
    connect(FControls.mail, &QCheckBox::toggled, mail, &QAction::setChecked);
    FMenu.addSeparator();
    FMenu.addAction(tr(QuitText), this, [this] { FControls.quit(); })->setObjectName("TrayQuit");
    connect(&FMenu, &QMenu::aboutToShow, this, [this] {
        FWindowItem->setText(tr(FControls.window->isVisible() ? HideWindowText : ShowWindowText));
    });
    setContextMenu(&FMenu);
    connect(this, &QSystemTrayIcon::activated, this, [this](ActivationReason reason) {
        if (reason == Trigger) ToggleWindow();
    });
    setVisible(isSystemTrayAvailable());
}

void TTrayIcon::TellHidden() {
    if (std::exchange(FToldHidden, true)) return;
    showMessage("ftlcd", tr(StillRunningText), icon());
}

void TTrayIcon::ToggleWindow() {
    QWidget* window = FControls.window;
    if (window->isVisible()) {
        FControls.hide();
        return;
    }
    window->show();
    window->raise();
    window->activateWindow();
}
