// Answers every message box a window opens, as a user would (OK), and notes what it said.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

// Answers every message box the window opens, as a user would (OK), and notes what it said:
// "caption: text: reason". Polls, as the box runs its own event loop.
class TBoxReader {
  public:
    static constexpr int PollMs = 10;

    TBoxReader() {
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            notices << box->windowTitle() + ": " + box->text() + ": " + box->informativeText();
            box->button(QMessageBox::Ok)->click();
        });
        FTimer.start(PollMs);
    }

    QStringList notices;

  private:
    QTimer FTimer;
};
