// The program ftlcd with its window, on an X server of the test's own: the settings file's
// module is the one the simulated module's window shows, unless an option names another; and
// the mail stack is loaded only for the mail watch.
#include "gui/window_lookup/x11_window_lookup.h"
#include "test_display.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int WindowLimitMs = 20000;
constexpr char DisplaySettings[] =
    "[device]\ndescription=FT232R USB UART\n[display]\nmodule=20x4\n";

// ftlcd on a display of its own with a settings file of its own.
class TRunningFtlcd {
  public:
    TRunningFtlcd() = default;
    // False when the settings cannot be written or the program does not start.
    bool Start(const QByteArray& settings, const QStringList& arguments) {
        QFile file(FConfig.filePath("ftlcd/ftlcd.conf"));
        if (!QDir(FConfig.path()).mkpath("ftlcd") || !file.open(QIODevice::WriteOnly) ||
            file.write(settings) != settings.size()) {
            return false;
        }
        file.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("WAYLAND_DISPLAY");
        environment.remove("QT_QPA_PLATFORM");
        environment.insert("DISPLAY", QString::fromStdString(FDisplay.Name()));
        environment.insert("XDG_CONFIG_HOME", FConfig.path());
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

  private:
    const TTestDisplay FDisplay;
    QTemporaryDir FConfig;
};

}  // namespace

class TFtlcdWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void simulatesTheSettingsModule_data();
    void simulatesTheSettingsModule();
    void loadsTheMailStackForTheWatchOnly_data();
    void loadsTheMailStackForTheWatchOnly();
};

void TFtlcdWindowTest::simulatesTheSettingsModule_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("shown");

    QTest::newRow("the settings' module") << QStringList{"--simulate"} << "Simulated LCD 20x4";
    QTest::newRow("an option's module")
        << QStringList{"--simulate", "--module", "16x2"} << "Simulated LCD 16x2";
}

void TFtlcdWindowTest::simulatesTheSettingsModule() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, shown);
    TRunningFtlcd ftlcd;
    QVERIFY(ftlcd.Start(DisplaySettings, arguments));
    QVERIFY2(ftlcd.Shows(shown), ftlcd.Process.readAllStandardError().constData());
    QVERIFY(!ftlcd.Lookup->Exists("Simulated LCD 16x1"));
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
    QVERIFY2(ftlcd.Shows("Simulated LCD 20x4"), ftlcd.Process.readAllStandardError().constData());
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

QTEST_GUILESS_MAIN(TFtlcdWindowTest)
#include "ftlcd_window_test.moc"
