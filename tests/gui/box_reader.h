// The "Device inaccessible" boxes a window opens, found as a user sees them: answered as a user
// would (OK), or left open for a test to act while they wait.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

// The message boxes on the screen. They have no parent and no modality, so they are found
// among the top-level windows.
inline QList<QMessageBox*> OpenBoxes() {
    QList<QMessageBox*> boxes;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (box != nullptr && box->isVisible()) boxes << box;
    }
    return boxes;
}

// Closes every open box, as its title bar's close button would.
inline void CloseOpenBoxes() {
    for (QMessageBox* box : OpenBoxes()) box->close();
}

// Runs act from the event loop once count boxes are open. If they are not within 5 s, warns and
// closes the open ones instead, so that no wait is left hanging. Returns at once: call it before
// the action that opens the boxes.
inline void WhenBoxesOpen(qsizetype count, std::function<void()> act) {
    constexpr int PollMs = 10;
    constexpr int Polls = 500;
    auto* poll = new QTimer;
    auto left = std::make_shared<int>(Polls);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, left, count, act = std::move(act)] {
        if (OpenBoxes().size() == count) {
            poll->stop();
            act();
        } else if (--*left == 0) {
            poll->stop();
            qWarning("%lld boxes are open, not %lld", static_cast<long long>(OpenBoxes().size()),
                     static_cast<long long>(count));
            CloseOpenBoxes();
        } else {
            return;
        }
        poll->deleteLater();
    });
    poll->start(PollMs);
}

// Answers every message box the window opens, as a user would (OK), and notes what it said:
// "caption: text: reason". Polls, as the window goes on while a box is open.
class TBoxReader {
  public:
    static constexpr int PollMs = 10;

    TBoxReader() {
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            for (QMessageBox* box : OpenBoxes()) {
                notices << box->windowTitle() + ": " + box->text() + ": " + box->informativeText();
                box->button(QMessageBox::Ok)->click();
            }
        });
        FTimer.start(PollMs);
    }

    QStringList notices;

  private:
    QTimer FTimer;
};
