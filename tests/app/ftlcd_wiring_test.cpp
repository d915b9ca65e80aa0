// ftlcd's window on a cable of the settings file's [wiring], as a user meets it: the simulated
// module is wired as the settings say, and what it shows, read back from the run's capture on
// the cable the capture names, is the welcome text and the typed Polish letters on their
// glyphs. On a real X server with a window manager, clicked through with xdotool.
#include "xdotool.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// RS on bit 2, E on bit 3, the backlight on bit 1 switched on when high.
constexpr char Settings[] =
    "[display]\nmodule=16x2\n"
    "[wiring]\ne=3\nrs=2\nbacklight=1\nd4=4\nd5=5\nd6=6\nd7=7\nbacklight_active=high\n";

// The first row of the module, as ftlcd-send --replay shows the capture so far.
QString ReplayedRow(const QString& capture) {
    QProcess replay;
    replay.start(FTLCD_SEND, {"--replay", capture, "--module", "16x2", "--show"});
    if (!replay.waitForFinished(StepMs) || replay.exitCode() != 0) return {};
    return QString::fromUtf8(replay.readAllStandardOutput()).section('\n', 0, 0);
}

}  // namespace

class TFtlcdWiringTest : public QObject {
    Q_OBJECT

  private slots:
    void theSettingsCableShowsTheWelcomeTextAndTheGlyphs();
};

void TFtlcdWiringTest::theSettingsCableShowsTheWelcomeTextAndTheGlyphs() {
    const TTestDisplay display(TWindowManager::Openbox);
    QTemporaryDir config;
    QVERIFY(QDir(config.path()).mkpath("ftlcd"));
    QFile file(config.filePath("ftlcd/ftlcd.conf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(Settings), qint64(sizeof Settings - 1));
    file.close();
    QProcessEnvironment environment = OnDisplay(display);
    environment.insert("XDG_CONFIG_HOME", config.path());
    const QString capture = config.filePath("session.jsonl");

    QProcess ftlcd;
    ftlcd.setProcessEnvironment(environment);
    ftlcd.start(FTLCD, {"--simulate", "--capture", capture});
    const QString window =
        Xdotool(environment, {"search", "--sync", "--onlyvisible", "--name", "^Test Bit Bang$"});
    QVERIFY2(!window.isEmpty(), ftlcd.readAllStandardError().constData());
    // "Open FT232", at 8, 8 and 75 x 25 in the window.
    Xdotool(environment, {"mousemove", "--window", window, "45", "20", "click", "1"});
    QTRY_COMPARE_WITH_TIMEOUT(ReplayedRow(capture), "USB DISPLAY - KW", StepMs);

    // The edit field, at 104, 48 and 129 x 21: its text replaced and entered.
    Xdotool(environment, {"mousemove", "--window", window, "168", "58", "click", "1"});
    Xdotool(environment, {"key", "--window", window, "ctrl+a", "BackSpace"});
    Xdotool(environment, {"type", "--window", window, "--delay", "20", "ŁÓDŹ"});
    Xdotool(environment, {"key", "--window", window, "Return"});
    QTRY_COMPARE_WITH_TIMEOUT(ReplayedRow(capture), "\\0\\7D\\5            ", StepMs);

    QFile recorded(capture);
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    QVERIFY(recorded.readAll().contains(
        "\"wiring\":\"e=3,rs=2,backlight=1,d4=4,d5=5,d6=6,d7=7,backlight_active=high\""));
    ftlcd.terminate();
    QVERIFY(ftlcd.waitForFinished(StepMs));
}

QTEST_APPLESS_MAIN(TFtlcdWiringTest)
#include "ftlcd_wiring_test.moc"
