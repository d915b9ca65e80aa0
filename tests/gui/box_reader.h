// The "Device inaccessible" boxes a window opens, found as a user sees them: answered as a user
// would (OK), or left open for a test to act while they wait.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>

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

// Runs act from the event loop once count boxes are open, or warns if they are not within 5 s.
// Returns at once: call it before the action that opens the boxes.
inline void WhenBoxesOpen(qsizetype count, std::function<void()> act) {
    constexpr int WaitMs = 5000;
    QTimer::singleShot(0, [count, act = std::move(act)] {
        if (!QTest::qWaitFor([count] { return OpenBoxes().size() == count; }, WaitMs)) {
            qWarning("%lld boxes are open, not %lld", static_cast<long long>(OpenBoxes().size()),
                     static_cast<long long>(count));
        }
        act();
    });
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
