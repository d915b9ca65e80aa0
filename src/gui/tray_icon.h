// The window's icon in the system tray: the new-mail count and the last checks in its tooltip,
// and a menu that reaches the window's own controls, so each item does what its control does.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <functional>

class TTrayIcon : public QSystemTrayIcon {
    Q_OBJECT

  public:
    static constexpr char ShowWindowText[] = QT_TR_NOOP("Pokaż okno");
    static constexpr char HideWindowText[] = QT_TR_NOOP("Ukryj okno");
    static constexpr char QuitText[] = QT_TR_NOOP("Zakończ");
    static constexpr char StillRunningText[] =
        QT_TR_NOOP("ftlcd działa dalej w zasobniku systemowym");

    // The window's controls the menu clicks, how the window goes to the tray, and how it is left
    // for good.
    struct TControls {
        QWidget* window;
        QAction* checkNow;
        QPushButton* confirm;
        QPushButton* reset;
        QCheckBox* mail;
        std::function<void()> hide;
        std::function<void()> quit;
    };

    // Shown only where a tray exists.
    TTrayIcon(const TControls& controls, QObject* parent);

    // The window went on in the tray: said once in a run.
    void TellHidden();

  private:
    void ToggleWindow();

    TControls FControls;
    QMenu FMenu;
    QAction* FWindowItem;
    bool FToldHidden = false;
};
