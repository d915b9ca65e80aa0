// The program ftlcd with its window, on an X server of the test's own: the settings file's
// module is the one the simulated module's window shows, unless an option names another; the
// mail stack is loaded only for the mail watch; and one window runs per chip and settings file.
#include "gui/window_lookup/x11_window_lookup.h"
#include "test_display.h"
#include "xdotool.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int WindowLimitMs = 20000;
constexpr char DisplaySettings[] =
    "[device]\ndescription=FT232R USB UART\n[display]\nmodule=20x4\n";

// ftlcd on a display of its own with a settings file of its own, or the one in configFolder.
class TRunningFtlcd {
  public:
    explicit TRunningFtlcd(const QString& configFolder = {})
        : FConfigFolder(configFolder.isEmpty() ? FConfig.path() : configFolder) {}
    // False when the settings cannot be written or the program does not start.
    bool Start(const QByteArray& settings, const QStringList& arguments) {
        QFile file(FConfigFolder + "/ftlcd/ftlcd.conf");
        if (!QDir(FConfigFolder).mkpath("ftlcd") || !file.open(QIODevice::WriteOnly) ||
            file.write(settings) != settings.size()) {
            return false;
        }
        file.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("WAYLAND_DISPLAY");
        environment.remove("QT_QPA_PLATFORM");
        environment.insert("DISPLAY", QString::fromStdString(FDisplay.Name()));
        environment.insert("XDG_CONFIG_HOME", FConfigFolder);
        Process.setProcessEnvironment(environment);
        Process.start(FTLCD, arguments);
        Lookup = TX11WindowLookup::Open(QByteArray::fromStdString(FDisplay.Name()));
        return Process.waitForStarted() && Lookup;
    }
    ~TRunningFtlcd() {
        Process.terminate();
        Process.waitForFinished();
    }
    TRunningFtlcd(const TRunningFtlcd&) = delete;
    TRunningFtlcd& operator=(const TRunningFtlcd&) = delete;

    // Until the window is up, or the program has ended without one.
    bool Shows(const QString& title) {
        return QTest::qWaitFor(
                   [&] { return Lookup->Exists(title) || Process.state() == QProcess::NotRunning; },
                   WindowLimitMs) &&
               Process.state() == QProcess::Running && Lookup->Exists(title);
    }

    // The file names of the shared libraries the program has mapped.
    QByteArray Maps() const {
        QFile maps(QString("/proc/%1/maps").arg(Process.processId()));
        return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
    }

    QProcess Process;
    std::unique_ptr<TX11WindowLookup> Lookup;

    // Presses Enter in the message box the program shows, as a user does.
    void AnswerBox(const QString& title) const {
        const QProcessEnvironment environment = Process.processEnvironment();
        const QString box = Xdotool(
            environment, {"search", "--sync", "--onlyvisible", "--name", "^" + title + "$"});
        Xdotool(environment, {"windowfocus", "--sync", box, "key", "Return"});
    }

    // Until the program has ended by itself.
    bool Ended() {
        return Process.waitForFinished(WindowLimitMs) &&
               Process.exitStatus() == QProcess::NormalExit;
    }

  private:
    const TTestDisplay FDisplay;
    QTemporaryDir FConfig;
    const QString FConfigFolder;
};

}  // namespace

class TFtlcdWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void simulatesTheSettingsModule_data();
    void simulatesTheSettingsModule();
    void loadsTheMailStackForTheWatchOnly_data();
    void loadsTheMailStackForTheWatchOnly();
    void oneWindowPerChipAndSettingsFile_data();
    void oneWindowPerChipAndSettingsFile();
    void aKilledWindowLeavesNoLock();
    void fitsAFortyByTwoOnTheScreen();
    void checkMailStaysEnglish();
};

void TFtlcdWindowTest::simulatesTheSettingsModule_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("shown");

    // In the window's language: the title the module's window had in English was "Simulated LCD".
    QTest::newRow("the settings' module") << QStringList{"--simulate"} << "Symulowany LCD 20x4";
    QTest::newRow("an option's module")
        << QStringList{"--simulate", "--module", "16x2"} << "Symulowany LCD 16x2";
}

void TFtlcdWindowTest::simulatesTheSettingsModule() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, shown);
    TRunningFtlcd ftlcd;
    QVERIFY(ftlcd.Start(DisplaySettings, arguments));
    QVERIFY2(ftlcd.Shows(shown), ftlcd.Process.readAllStandardError().constData());
    QVERIFY(!ftlcd.Lookup->Exists("Symulowany LCD 16x1"));
}

void TFtlcdWindowTest::loadsTheMailStackForTheWatchOnly_data() {
    QTest::addColumn<QByteArray>("watch");
    QTest::addColumn<bool>("loaded");

    QTest::newRow("watch off") << QByteArray() << false;
    // Switched on at start without a dialog: the settings are usable and a command has the
    // password. The first check is five seconds away, so nothing connects meanwhile.
    QTest::newRow("watch enabled at start")
        << QByteArray(
               "[watch]\nenabled=true\n[pop3]\nhost=127.0.0.1\nuser=u\n"
               "password_command=echo p\n")
        << true;
}

void TFtlcdWindowTest::loadsTheMailStackForTheWatchOnly() {
    QFETCH(QByteArray, watch);
    QFETCH(bool, loaded);
    TRunningFtlcd ftlcd;
    QVERIFY(ftlcd.Start(DisplaySettings + watch, {"--simulate"}));
    QVERIFY2(ftlcd.Shows("Symulowany LCD 20x4"), ftlcd.Process.readAllStandardError().constData());
    const QByteArrayList mailStack = {"libftlcd_mail_watch.so", "libQt6Network.so",
                                      "libqt6keychain.so"};
    if (loaded) {
        for (const QByteArray& library : mailStack)
            QTRY_VERIFY2_WITH_TIMEOUT(ftlcd.Maps().contains(library), library, WindowLimitMs);
    } else {
        // The window has painted and handled its queued start-up calls by now.
        QTest::qWait(300);
        const QByteArray maps = ftlcd.Maps();
        QVERIFY(maps.contains("libftlcd_window.so"));
        for (const QByteArray& library : mailStack) QVERIFY2(!maps.contains(library), library);
    }
}

void TFtlcdWindowTest::oneWindowPerChipAndSettingsFile_data() {
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<bool>("sameSettingsFile");
    // What the second prints on standard error, PID for the first's; empty when it runs.
    QTest::addColumn<QString>("refusal");

    QTest::newRow("the settings' chip twice")
        << QStringList{"--simulate"} << QStringList{"--simulate"} << true
        << "ftlcd: already running for the simulated display \"FT232R USB UART\" (PID PID)\n";
    QTest::newRow("one serial twice")
        << QStringList{"--simulate", "--serial", "A1"}
        << QStringList{"--simulate", "--serial", "A1"} << true
        << "ftlcd: already running for the simulated display with the serial number \"A1\" "
           "(PID PID)\n";
    QTest::newRow("two serials") << QStringList{"--simulate", "--serial", "A1"}
                                 << QStringList{"--simulate", "--serial", "B2"} << true << "";
    QTest::newRow("one chip, two settings files")
        << QStringList{"--simulate"} << QStringList{"--simulate"} << false << "";
    QTest::newRow("the simulated chip and the real one of its name")
        << QStringList{"--simulate"} << QStringList{} << true << "";
}

void TFtlcdWindowTest::oneWindowPerChipAndSettingsFile() {
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(bool, sameSettingsFile);
    QFETCH(QString, refusal);
    QTemporaryDir shared;
    TRunningFtlcd firstWindow(shared.path());
    QVERIFY(firstWindow.Start(DisplaySettings, first));
    QVERIFY2(firstWindow.Shows("Test Bit Bang"),
             firstWindow.Process.readAllStandardError().constData());

    TRunningFtlcd secondWindow(sameSettingsFile ? shared.path() : QString());
    QVERIFY(secondWindow.Start(DisplaySettings, second));
    if (refusal.isEmpty()) {
        QVERIFY2(secondWindow.Shows("Test Bit Bang"),
                 secondWindow.Process.readAllStandardError().constData());
        return;
    }
    // Started from a menu, the user reads why in a box rather than on standard error.
    QVERIFY(secondWindow.Shows("ftlcd"));
    secondWindow.AnswerBox("ftlcd");
    QVERIFY(secondWindow.Ended());
    QCOMPARE(QString(secondWindow.Process.readAllStandardError()),
             refusal.replace("PID)", QString::number(firstWindow.Process.processId()) + ")"));
    QCOMPARE(secondWindow.Process.exitCode(), 3);
    QVERIFY(!secondWindow.Lookup->Exists("Test Bit Bang"));
}

// The system lets go of a crashed window's lock: the next one runs.
void TFtlcdWindowTest::aKilledWindowLeavesNoLock() {
    QTemporaryDir shared;
    {
        TRunningFtlcd killed(shared.path());
        QVERIFY(killed.Start(DisplaySettings, {"--simulate"}));
        QVERIFY(killed.Shows("Test Bit Bang"));
        killed.Process.kill();
        QVERIFY(killed.Process.waitForFinished());
    }
    TRunningFtlcd next(shared.path());
    QVERIFY(next.Start(DisplaySettings, {"--simulate"}));
    QVERIFY2(next.Shows("Test Bit Bang"), next.Process.readAllStandardError().constData());
}

// A 40x2 at the usual scale is wider than a 1280-pixel screen beside the main window: the
// module's window shows on the screen all the same, framed by a window manager, and a user can
// make it larger.
void TFtlcdWindowTest::fitsAFortyByTwoOnTheScreen() {
    const QRect screen(0, 0, 1280, 1024);
    const TTestDisplay display(TWindowManager::Openbox, "1280x1024x24");
    const QProcessEnvironment environment = OnDisplay(display);
    QTemporaryDir config;
    QProcessEnvironment own = environment;
    own.insert("XDG_CONFIG_HOME", config.path());
    QProcess ftlcd;
    ftlcd.setProcessEnvironment(own);
    ftlcd.start(FTLCD, {"--simulate", "--module", "40x2"});
    const auto cleanup = qScopeGuard([&] {
        ftlcd.terminate();
        ftlcd.waitForFinished();
    });
    const QString window = Xdotool(
        environment, {"search", "--sync", "--onlyvisible", "--name", "^Symulowany LCD 40x2$"});
    QVERIFY2(!window.isEmpty(), ftlcd.readAllStandardError().constData());
    // The client area, as xdotool reads it: X, Y, WIDTH and HEIGHT lines.
    const auto geometry = [&] {
        QProcess xdotool;
        xdotool.setProcessEnvironment(environment);
        xdotool.start("xdotool", {"getwindowgeometry", "--shell", window});
        xdotool.waitForFinished(StepMs);
        QMap<QString, int> values;
        for (const QString& line : QString(xdotool.readAllStandardOutput()).split('\n')) {
            values[line.section('=', 0, 0)] = line.section('=', 1).toInt();
        }
        return QRect(values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]);
    };
    const QRect placed = geometry();
    QVERIFY2(screen.contains(placed), qPrintable(QString("%1x%2 at %3,%4")
                                                     .arg(placed.width())
                                                     .arg(placed.height())
                                                     .arg(placed.x())
                                                     .arg(placed.y())));
    const QSize larger = placed.size() + QSize(100, 60);
    Xdotool(environment, {"windowsize", "--sync", window, QString::number(larger.width()),
                          QString::number(larger.height())});
    QTRY_COMPARE_WITH_TIMEOUT(geometry().size(), larger, StepMs);
}

// The window's language is the window's alone: with the same settings and display, the mail
// check says its cause in English, as scripts and bug reports read it.
void TFtlcdWindowTest::checkMailStaysEnglish() {
    TRunningFtlcd ftlcd;
    QVERIFY(ftlcd.Start(DisplaySettings + QByteArray("[pop3]\nhost=127.0.0.1\nport=1\nuser=u\n"
                                                     "password_command=echo p\n"),
                        {"--check-mail"}));
    QVERIFY(ftlcd.Ended());
    QCOMPARE(ftlcd.Process.readAllStandardError(), "ftlcd: 127.0.0.1:1: connection refused\n");
    QCOMPARE(ftlcd.Process.exitCode(), 1);
}

QTEST_GUILESS_MAIN(TFtlcdWindowTest)
#include "ftlcd_window_test.moc"
