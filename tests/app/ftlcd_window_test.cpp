// The program ftlcd with its window, on an X server of the test's own: the settings file's
// module is the one the simulated module's window shows, unless an option names another.
#include "gui/window_lookup/x11_window_lookup.h"
#include "test_display.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TFtlcdWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void simulatesTheSettingsModule_data();
    void simulatesTheSettingsModule();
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
    const TTestDisplay display;
    QTemporaryDir config;
    QVERIFY(QDir(config.path()).mkpath("ftlcd"));
    QFile settings(config.filePath("ftlcd/ftlcd.conf"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[device]\ndescription=FT232R USB UART\n[display]\nmodule=20x4\n");
    settings.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    environment.insert("DISPLAY", QString::fromStdString(display.Name()));
    environment.insert("XDG_CONFIG_HOME", config.path());
    QProcess ftlcd;
    ftlcd.setProcessEnvironment(environment);
    ftlcd.start(FTLCD, arguments);
    QVERIFY(ftlcd.waitForStarted());

    const auto lookup = TX11WindowLookup::Open(QByteArray::fromStdString(display.Name()));
    QVERIFY(lookup);
    // Until the window is up, or the program has ended without one.
    QTRY_VERIFY_WITH_TIMEOUT(lookup->Exists(shown) || ftlcd.state() == QProcess::NotRunning, 20000);
    QVERIFY2(ftlcd.state() == QProcess::Running, ftlcd.readAllStandardError().constData());
    QVERIFY(lookup->Exists(shown));
    QVERIFY(!lookup->Exists("Simulated LCD 16x1"));
    ftlcd.terminate();
    QVERIFY(ftlcd.waitForFinished());
}

QTEST_GUILESS_MAIN(TFtlcdWindowTest)
#include "ftlcd_window_test.moc"
