// The simulated module's window: beside the main window, on the screen whatever the module's
// size and the main window's place, resizable with the picture scaled in whole dots, following
// each display operation, and gone with the main window.
#include "gui/module_window.h"
#include "chain/backend_chain.h"
#include "gui/u_main.h"
#include "gui/virtual_display/virtual_display.h"
#include "gui/window_lookup/no_window_lookup.h"
#include "sim/picture/module_picture.h"
#include "support/account_mail_watch_maker.h"

#include <QScreen>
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
    void staysOnTheScreen_data();
    void staysOnTheScreen();
    void scalesThePictureWhenResized();
    void showsEachDisplayOperation();
    void unhooksTheChainWhenItGoes();

  private:
    // The main window at mainTopLeft (its frame's), and the module's window beside it.
    void ShowWindows(const QString& module, QPoint mainTopLeft);
    // The picture the window shows, where it stands in the window.
    QRect PictureGeometry() const;
    // What the window shows against a picture freshly taken of the module.
    bool showsTheModule() const;

    std::unique_ptr<TBackendChain> FBackend;
    std::unique_ptr<TM_form> FForm;
    TModuleWindow* FWindow = nullptr;
};

void TModuleWindowTest::init() {
    // The screen's top left leaves room on the right for a 16x1 at the usual scale.
    ShowWindows("16x1", QGuiApplication::primaryScreen()->availableGeometry().topLeft());
}

void TModuleWindowTest::ShowWindows(const QString& module, QPoint mainTopLeft) {
    FForm.reset();
    FBackend = std::make_unique<TBackendChain>();
    QString error;
    TSimulation simulation;
    simulation.moduleName = module;
    QVERIFY2(FBackend->build(simulation, QString(), DefaultCableWiring(), QString(), error),
             qPrintable(error));
    FForm = std::make_unique<TM_form>(std::make_unique<TNoWindowLookup>(), MakeAccountMailWatch);
    FForm->move(mainTopLeft);
    FForm->show();
    FWindow = new TModuleWindow(*FForm, *FBackend->module(), FBackend->afterCall());
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow));
}

QRect TModuleWindowTest::PictureGeometry() const {
    return FWindow->findChild<TVirtualDisplay*>()->geometry();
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

void TModuleWindowTest::staysOnTheScreen_data() {
    QTest::addColumn<QString>("module");
    // Where the main window's frame stands, as a fraction of the screen's width and height.
    QTest::addColumn<QPointF>("mainPlace");

    QTest::newRow("16x1, room below only") << "16x1" << QPointF(0.6, 0.0);
    // At the usual scale a 40x2 is wider than the screen.
    QTest::newRow("40x2, top left") << "40x2" << QPointF(0.0, 0.0);
    QTest::newRow("40x2, centred") << "40x2" << QPointF(0.4, 0.4);
    QTest::newRow("20x4, bottom right corner") << "20x4" << QPointF(0.7, 0.75);
}

void TModuleWindowTest::staysOnTheScreen() {
    QFETCH(QString, module);
    QFETCH(QPointF, mainPlace);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ShowWindows(module, screen.topLeft() + QPoint(qRound(screen.width() * mainPlace.x()),
                                                  qRound(screen.height() * mainPlace.y())));
    QVERIFY2(screen.contains(FWindow->frameGeometry()), qPrintable(QString("%1 x %2 at %3, %4")
                                                                       .arg(FWindow->width())
                                                                       .arg(FWindow->height())
                                                                       .arg(FWindow->x())
                                                                       .arg(FWindow->y())));
    // Off the main window whenever the screen has room for both.
    if (FForm->frameGeometry().bottom() + FWindow->frameGeometry().height() < screen.bottom()) {
        QVERIFY(!FWindow->frameGeometry().intersects(FForm->frameGeometry()));
    }
    // Scaled down in whole dots, if at all, keeping the cells' aspect.
    bool wholeDots = false;
    for (int scale = 1; scale <= DefaultDotScale; ++scale) {
        wholeDots |=
            PictureGeometry().size() == ModulePictureSize(FBackend->module()->view(), scale);
    }
    QVERIFY(wholeDots);
}

void TModuleWindowTest::scalesThePictureWhenResized() {
    const TModuleView view = FBackend->module()->view();
    QVERIFY(FWindow->minimumSize() != FWindow->maximumSize());
    for (const int scale : {DefaultDotScale + 2, 1, DefaultDotScale}) {
        // A little more room than the picture needs: it keeps whole dots and stands centred.
        FWindow->resize(ModulePictureSize(view, scale) + QSize(40, 30));
        QTRY_COMPARE(PictureGeometry().size(), ModulePictureSize(view, scale));
        QCOMPARE(PictureGeometry().center(), FWindow->rect().center());
    }
    // Larger than any picture drawn: the largest one shows.
    FWindow->resize(40000, 40000);
    QVERIFY(PictureGeometry().width() > 30000 || PictureGeometry().height() > 30000);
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
