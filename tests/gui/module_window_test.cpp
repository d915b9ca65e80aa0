// The simulated module's window: beside the main window, following each display operation,
// and gone with the main window.
#include "gui/module_window.h"
#include "chain/backend_chain.h"
#include "gui/u_main.h"
#include "gui/virtual_display/virtual_display.h"
#include "gui/window_lookup/no_window_lookup.h"
#include "support/account_mail_watch_maker.h"

#include <QTest>
#include <memory>

namespace {

// A widget's pixels, whether it is on screen or not.
QImage Picture(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class TModuleWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void standsToTheRightOfTheMainWindow();
    void followsTheMainWindowWhenItMoves();
    void showsEachDisplayOperation();
    void unhooksTheChainWhenItGoes();

  private:
    // What the window shows against a picture freshly taken of the module.
    bool showsTheModule() const;

    std::unique_ptr<TBackendChain> FBackend;
    std::unique_ptr<TM_form> FForm;
    TModuleWindow* FWindow = nullptr;
};

void TModuleWindowTest::init() {
    FBackend = std::make_unique<TBackendChain>();
    QString error;
    QVERIFY2(FBackend->build(TSimulation{}, QString(), DefaultCableWiring(), QString(), error),
             qPrintable(error));
    FForm = std::make_unique<TM_form>(std::make_unique<TNoWindowLookup>(), MakeAccountMailWatch);
    FForm->show();
    FWindow = new TModuleWindow(*FForm, *FBackend->module(), FBackend->afterCall());
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow));
}

void TModuleWindowTest::cleanup() {
    FForm.reset();
    FBackend.reset();
}

bool TModuleWindowTest::showsTheModule() const {
    const TLcdModule& module = *FBackend->module();
    TVirtualDisplay fresh([&module] { return module.view(); });
    return Picture(*FWindow->findChild<TVirtualDisplay*>()) == Picture(fresh);
}

void TModuleWindowTest::standsToTheRightOfTheMainWindow() {
    QCOMPARE(FWindow->windowTitle(), "Simulated LCD 16x1");
    QVERIFY(FWindow->frameGeometry().left() > FForm->frameGeometry().right());
    QCOMPARE(FWindow->geometry().top(), FForm->geometry().top());
}

void TModuleWindowTest::followsTheMainWindowWhenItMoves() {
    const QPoint before = FWindow->pos();
    FForm->move(FForm->pos() + QPoint(40, 30));
    QCOMPARE(FWindow->pos(), before + QPoint(40, 30));
}

void TModuleWindowTest::showsEachDisplayOperation() {
    QVERIFY(showsTheModule());
    const QImage switchedOff = Picture(*FWindow->findChild<TVirtualDisplay*>());
    QTest::mouseClick(FForm->BT_open, Qt::LeftButton);
    QVERIFY(showsTheModule());
    QVERIFY(Picture(*FWindow->findChild<TVirtualDisplay*>()) != switchedOff);
    QTest::mouseClick(FForm->BT_set, Qt::LeftButton);
    QVERIFY(showsTheModule());
}

void TModuleWindowTest::unhooksTheChainWhenItGoes() {
    FForm.reset();  // takes its windows with it
    // A chip call after the window has gone reaches the chip and nothing of the window's.
    TFtHandle handle = NoDevice;
    TFtFailure failure;
    QVERIFY(FtOpenByDescription(DefaultDeviceDescription, handle, failure));
    FtClose(handle);
}

QTEST_MAIN(TModuleWindowTest)
#include "module_window_test.moc"
