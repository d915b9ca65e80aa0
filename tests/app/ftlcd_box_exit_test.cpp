// The program ftlcd on a real X server with a window manager, driven with xdotool as a user
// drives it: with no device attached, "Open FT232" opens the "Device inaccessible" box, and
// closing the main window while that box waits ends the program cleanly.
#include "test_display.h"

#include <QProcess>
#include <QTest>

namespace {

constexpr int StepMs = 10000;

// Runs xdotool on the display; returns the first line it printed (a window id, for a search).
QString Xdotool(const QProcessEnvironment& environment, const QStringList& arguments) {
    QProcess xdotool;
    xdotool.setProcessEnvironment(environment);
    xdotool.start("xdotool", arguments);
    if (!xdotool.waitForFinished(StepMs)) return {};
    return QString::fromUtf8(xdotool.readAllStandardOutput()).section('\n', 0, 0).trimmed();
}

}  // namespace

class TFtlcdBoxExitTest : public QObject {
    Q_OBJECT

  private slots:
    void closingTheWindowWhileTheBoxWaitsEndsTheProgram();
};

void TFtlcdBoxExitTest::closingTheWindowWhileTheBoxWaitsEndsTheProgram() {
    const TTestDisplay display(TWindowManager::Openbox);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("DISPLAY", QString::fromStdString(display.Name()));
    environment.insert("QT_QPA_PLATFORM", "xcb");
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
