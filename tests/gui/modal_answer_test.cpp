// The fixture that answers a modal dialog, on its own faults: a dialog that never opens, and an
// answer that leaves its dialog open, each fail the test with a message at once. Run by ctest
// case by case, each passing when its case fails so (tests/gui/CMakeLists.txt).
#include "watch_fixture.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include <chrono>

using namespace std::chrono_literals;

class TModalAnswerTest : public QObject {
    Q_OBJECT

  private slots:
    void noDialogOpens();
    void answerLeavesTheDialogOpen();
};

void TModalAnswerTest::noDialogOpens() {
    WhenModalOpens([](QDialog* dialog) { dialog->accept(); }, 200ms);
    QTest::qWait(1000);
}

void TModalAnswerTest::answerLeavesTheDialogOpen() {
    WhenModalOpens([](QDialog* dialog) { QVERIFY(dialog->windowTitle() == "Inne pytanie"); });
    QMessageBox box(QMessageBox::Question, "Pytanie", "Tak?", QMessageBox::Yes);
    box.exec();
}

QTEST_MAIN(TModalAnswerTest)
#include "modal_answer_test.moc"
