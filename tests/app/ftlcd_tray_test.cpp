// ftlcd in the system tray, on an X server of the test's own with openbox and, where a row asks
// for one, trayer as the tray: the icon is there only with a tray; a close with the watch on
// hides the window to the tray, and a close with it off ends the program; --minimized starts in
// the tray, or shown with a line on standard error where no tray exists.
#include "child_process.h"
#include "test_display.h"
#include "xdotool.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

constexpr char MainTitle[] = "^Test Bit Bang$";
constexpr char DisplaySettings[] = "[device]\ndescription=FT232R USB UART\n";
// On, with a server that refuses: the checks fail, the watch runs on.
constexpr char WatchOn[] =
    "[watch]\nenabled=true\n[pop3]\nhost=127.0.0.1\nport=1\nuser=u\npassword_command=echo p\n";

// The X tree holds an ftlcd window embedded in trayer's panel.
bool IconInTray(const QProcessEnvironment& environment) {
    QProcess tree;
    tree.setProcessEnvironment(environment);
    tree.start("xwininfo", {"-root", "-tree"});
    if (!tree.waitForFinished(StepMs)) return false;
    const QByteArray lines = tree.readAllStandardOutput();
    const qsizetype panel = lines.indexOf("(\"panel\" \"trayer\")");
    return panel >= 0 && lines.indexOf("(\"ftlcd\" \"ftlcd\")", panel) > panel;
}

bool MainWindowShown(const QProcessEnvironment& environment) {
    return !Xdotool(environment, {"search", "--onlyvisible", "--name", MainTitle}).isEmpty();
}

}  // namespace

class TFtlcdTrayTest : public QObject {
    Q_OBJECT

  private slots:
    void closeAndStartFollowTheTray_data();
    void closeAndStartFollowTheTray();
};

void TFtlcdTrayTest::closeAndStartFollowTheTray_data() {
    QTest::addColumn<bool>("tray");
    QTest::addColumn<QByteArray>("watch");
    QTest::addColumn<bool>("minimized");
    // After a close request: whether the program runs on, hidden.
    QTest::addColumn<bool>("runsOnHidden");

    QTest::newRow("tray, watch on") << true << QByteArray(WatchOn) << false << true;
    QTest::newRow("tray, watch off") << true << QByteArray() << false << false;
    QTest::newRow("no tray, watch on") << false << QByteArray(WatchOn) << false << false;
    QTest::newRow("tray, --minimized") << true << QByteArray(WatchOn) << true << true;
    QTest::newRow("no tray, --minimized") << false << QByteArray(WatchOn) << true << false;
}

void TFtlcdTrayTest::closeAndStartFollowTheTray() {
    QFETCH(bool, tray);
    QFETCH(QByteArray, watch);
    QFETCH(bool, minimized);
    QFETCH(bool, runsOnHidden);
    TTestDisplay display(TWindowManager::Openbox);
    const QProcessEnvironment environment = OnDisplay(display);
    std::optional<TChildProcess> trayer;
    if (tray)
        trayer.emplace(std::vector<std::string>{"trayer"},
                       std::map<std::string, std::string>{{"DISPLAY", display.Name()}});

    QTemporaryDir config;
    QFile settings(config.filePath("ftlcd/ftlcd.conf"));
    QVERIFY(QDir(config.path()).mkpath("ftlcd") && settings.open(QIODevice::WriteOnly));
    settings.write(DisplaySettings + watch);
    settings.close();
    QProcessEnvironment programEnvironment = environment;
    programEnvironment.insert("XDG_CONFIG_HOME", config.path());
    QProcess ftlcd;
    ftlcd.setProcessEnvironment(programEnvironment);
    QStringList arguments{"--simulate"};
    if (minimized) arguments << "--minimized";
    ftlcd.start(FTLCD, arguments);
    QVERIFY(ftlcd.waitForStarted());

    // The simulated module's window stands for the hardware: it is shown in every case.
    QVERIFY(!Xdotool(environment,
                     {"search", "--sync", "--onlyvisible", "--name", "^Simulated LCD 16x1$"})
                 .isEmpty());
    if (tray) {
        QTRY_VERIFY_WITH_TIMEOUT(IconInTray(environment), StepMs);
    }
    if (minimized && tray) {
        QVERIFY(!MainWindowShown(environment));
        QVERIFY(!ftlcd.readAllStandardError().contains("no system tray"));
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(MainWindowShown(environment), StepMs);
    if (minimized) {
        QByteArray errors;
        QTRY_VERIFY_WITH_TIMEOUT(
            (errors += ftlcd.readAllStandardError()).contains("no system tray"), StepMs);
    }

    const QString window = Xdotool(environment, {"search", "--onlyvisible", "--name", MainTitle});
    Xdotool(environment, {"windowactivate", "--sync", window, "key", "alt+F4"});
    if (runsOnHidden) {
        QTRY_VERIFY_WITH_TIMEOUT(!MainWindowShown(environment), StepMs);
        QCOMPARE(ftlcd.state(), QProcess::Running);
        QVERIFY(IconInTray(environment));
    } else {
        QVERIFY(ftlcd.waitForFinished(StepMs));
        QCOMPARE(ftlcd.exitCode(), 0);
    }
    ftlcd.terminate();
    ftlcd.waitForFinished(StepMs);
}

QTEST_GUILESS_MAIN(TFtlcdTrayTest)
#include "ftlcd_tray_test.moc"
