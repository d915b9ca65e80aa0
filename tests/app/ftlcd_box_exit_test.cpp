// The program ftlcd on a real X server with a window manager, driven with xdotool as a user
// drives it: with no device attached, "Open FT232" opens the "Device inaccessible" box, and
// closing the main window while that box waits ends the program cleanly.
#include "xdotool.h"

#include <QProcess>
#include <QTest>

class TFtlcdBoxExitTest : public QObject {
    Q_OBJECT

  private slots:
    void closingTheWindowWhileTheBoxWaitsEndsTheProgram();
};

void TFtlcdBoxExitTest::closingTheWindowWhileTheBoxWaitsEndsTheProgram() {
    const TTestDisplay display(TWindowManager::Openbox);
    QProcessEnvironment environment = OnDisplay(display);
    // What the libraries keep until exit is theirs; anything of the program's still counts.
    environment.insert("LSAN_OPTIONS", "suppressions=" LSAN_SUPPRESSIONS);

    QProcess ftlcd;
    ftlcd.setProcessEnvironment(environment);
    ftlcd.start(FTLCD, {});
    const QString window =
        Xdotool(environment, {"search", "--sync", "--onlyvisible", "--name", "^Test Bit Bang$"});
    QVERIFY(!window.isEmpty());
    // "Open FT232", at 8, 8 and 75 x 25 in the window.
    Xdotool(environment, {"mousemove", "--window", window, "45", "20", "click", "1"});
    QVERIFY(
        !Xdotool(environment, {"search", "--sync", "--onlyvisible", "--name", "^Stop$"}).isEmpty());
    // openbox's Alt+F4 asks the main window to close, as its title bar's button does.
    Xdotool(environment, {"windowactivate", "--sync", window, "key", "alt+F4"});

    QVERIFY(ftlcd.waitForFinished(StepMs));
    const QString errors = QString::fromUtf8(ftlcd.readAllStandardError());
    QVERIFY2(!errors.contains("Sanitizer"), qPrintable(errors));
    QCOMPARE(ftlcd.exitStatus(), QProcess::NormalExit);
    QCOMPARE(ftlcd.exitCode(), 0);
}

QTEST_APPLESS_MAIN(TFtlcdBoxExitTest)
#include "ftlcd_box_exit_test.moc"
