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

// The id of the ftlcd window embedded in trayer's panel, empty while there is none.
QString TrayIconWindow(const QProcessEnvironment& environment) {
    QProcess tree;
    tree.setProcessEnvironment(environment);
    tree.start("xwininfo", {"-root", "-tree"});
    if (!tree.waitForFinished(StepMs)) return {};
    const QByteArrayList lines = tree.readAllStandardOutput().split('\n');
    // xwininfo indents each window below its parent: the panel's children are the lines after
    // it that are indented further.
    const auto indent = [](const QByteArray& line) { return line.size() - line.trimmed().size(); };
    qsizetype panelIndent = -1;
    for (const QByteArray& line : lines) {
        if (panelIndent >= 0 && indent(line) <= panelIndent) panelIndent = -1;
        if (line.contains("(\"panel\" \"trayer\")")) {
            panelIndent = indent(line);
        } else if (panelIndent >= 0 && line.contains("(\"ftlcd\" \"ftlcd\")")) {
            return QString::fromUtf8(line.trimmed().split(' ').first());
        }
    }
    return {};
}

bool IconInTray(const QProcessEnvironment& environment) {
    return !TrayIconWindow(environment).isEmpty();
}

// ftlcd's windows that are mapped: a menu that pops up adds one.
qsizetype ShownWindows(const QProcessEnvironment& environment) {
    QProcess search;
    search.setProcessEnvironment(environment);
    search.start("xdotool", {"search", "--onlyvisible", "--class", "ftlcd"});
    if (!search.waitForFinished(StepMs)) return -1;
    return search.readAllStandardOutput().count('\n');
}

bool MainWindowShown(const QProcessEnvironment& environment) {
    return !Xdotool(environment, {"search", "--onlyvisible", "--name", MainTitle}).isEmpty();
}

// A display of the test's own with openbox and, when asked, trayer; ftlcd on it with a settings
// file of its own.
class TTrayDesktop {
  public:
    explicit TTrayDesktop(bool tray)
        : FDisplay(TWindowManager::Openbox), Environment(OnDisplay(FDisplay)) {
        if (tray)
            FTrayer.emplace(std::vector<std::string>{"trayer"},
                            std::map<std::string, std::string>{{"DISPLAY", FDisplay.Name()}});
    }
    ~TTrayDesktop() {
        Ftlcd.terminate();
        Ftlcd.waitForFinished(StepMs);
    }
    TTrayDesktop(const TTrayDesktop&) = delete;
    TTrayDesktop& operator=(const TTrayDesktop&) = delete;

    // False when the settings cannot be written or the program does not start.
    bool Start(const QByteArray& settings, const QStringList& arguments) {
        QFile file(FConfig.filePath("ftlcd/ftlcd.conf"));
        if (!QDir(FConfig.path()).mkpath("ftlcd") || !file.open(QIODevice::WriteOnly) ||
            file.write(settings) != settings.size()) {
            return false;
        }
        file.close();
        QProcessEnvironment programEnvironment = Environment;
        programEnvironment.insert("XDG_CONFIG_HOME", FConfig.path());
        // What libraries keep until the end is theirs, not a fault of the close.
        programEnvironment.insert("LSAN_OPTIONS", "suppressions=" LSAN_SUPPRESSIONS);
        Ftlcd.setProcessEnvironment(programEnvironment);
        Ftlcd.start(FTLCD, arguments);
        return Ftlcd.waitForStarted();
    }

  private:
    TTestDisplay FDisplay;
    std::optional<TChildProcess> FTrayer;
    QTemporaryDir FConfig;

  public:
    const QProcessEnvironment Environment;
    QProcess Ftlcd;
};

}  // namespace

class TFtlcdTrayTest : public QObject {
    Q_OBJECT

  private slots:
    void closeAndStartFollowTheTray_data();
    void closeAndStartFollowTheTray();
    void iconAndMenuReachTheWindow_data();
    void iconAndMenuReachTheWindow();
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
    TTrayDesktop desktop(tray);
    const QProcessEnvironment& environment = desktop.Environment;
    QProcess& ftlcd = desktop.Ftlcd;
    QStringList arguments{"--simulate"};
    if (minimized) arguments << "--minimized";
    QVERIFY(desktop.Start(DisplaySettings + watch, arguments));

    // The simulated module's window stands for the hardware: it is shown in every case.
    QVERIFY(!Xdotool(environment,
                     {"search", "--sync", "--onlyvisible", "--name", "^Symulowany LCD 16x1$"})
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
}

void TFtlcdTrayTest::iconAndMenuReachTheWindow_data() {
    // The keys that choose an item in the menu the icon pops up, from its last item up.
    QTest::addColumn<QStringList>("keys");
    // Whether the program has ended afterwards, with the window's close.
    QTest::addColumn<bool>("ends");
    // Whether a close request ends the program afterwards (the watch is off).
    QTest::addColumn<bool>("closeEnds");

    QTest::newRow("Zakończ") << QStringList{"Up", "Return"} << true << false;
    QTest::newRow("Poczta off") << QStringList{"Up", "Up", "Return"} << false << true;
}

void TFtlcdTrayTest::iconAndMenuReachTheWindow() {
    QFETCH(QStringList, keys);
    QFETCH(bool, ends);
    QFETCH(bool, closeEnds);
    TTrayDesktop desktop(true);
    const QProcessEnvironment& environment = desktop.Environment;
    QProcess& ftlcd = desktop.Ftlcd;
    QVERIFY(desktop.Start(QByteArray(DisplaySettings) + WatchOn, {"--simulate"}));
    QTRY_VERIFY_WITH_TIMEOUT(IconInTray(environment), StepMs);
    QTRY_VERIFY_WITH_TIMEOUT(MainWindowShown(environment), StepMs);
    const QString icon = TrayIconWindow(environment);

    // A click on the icon hides the window, another shows it again: a few pixels apart, so
    // that the two are not taken for a double click.
    Xdotool(environment, {"mousemove", "--window", icon, "3", "3", "click", "1"});
    QTRY_VERIFY_WITH_TIMEOUT(!MainWindowShown(environment), StepMs);
    Xdotool(environment, {"mousemove", "--window", icon, "18", "18", "click", "1"});
    QTRY_VERIFY_WITH_TIMEOUT(MainWindowShown(environment), StepMs);

    const qsizetype withoutMenu = ShownWindows(environment);
    Xdotool(environment, {"mousemove", "--window", icon, "5", "5", "click", "3"});
    QTRY_COMPARE_WITH_TIMEOUT(ShownWindows(environment), withoutMenu + 1, StepMs);
    Xdotool(environment, QStringList{"key", "--delay", "100"} + keys);
    if (ends) {
        QVERIFY(ftlcd.waitForFinished(StepMs));
        QCOMPARE(ftlcd.exitCode(), 0);
        return;
    }
    const QString window = Xdotool(environment, {"search", "--onlyvisible", "--name", MainTitle});
    Xdotool(environment, {"windowactivate", "--sync", window, "key", "alt+F4"});
    QCOMPARE(ftlcd.waitForFinished(StepMs), closeEnds);
}

QTEST_GUILESS_MAIN(TFtlcdTrayTest)
#include "ftlcd_tray_test.moc"
