// The program ftlcd as started from a shell: what it prints and its exit status when it must
// not, or need not, open a window.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Also true of an empty text and an empty start; text must be empty when start is.
bool Begins(const QString& text, const QString& start) {
    return text.left(start.size()) == start && text.isEmpty() == start.isEmpty();
}

// No display server; with withDisplay, the offscreen platform: a window would never close by
// itself, so the test hangs if one opens. The user's own settings in home are neither read nor
// touched.
QProcessEnvironment Environment(bool withDisplay, const QTemporaryDir& home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(name);
    }
    if (withDisplay) environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_CONFIG_HOME", home.path());
    return environment;
}

}  // namespace

class TFtlcdStartTest : public QObject {
    Q_OBJECT

  private slots:
    void endsBeforeAnyWindow_data();
    void endsBeforeAnyWindow();
    void saysWhichModuleCannotBeLoaded_data();
    void saysWhichModuleCannotBeLoaded();
};

void TFtlcdStartTest::endsBeforeAnyWindow_data() {
    QTest::addColumn<QStringList>("arguments");
    // The settings file's content; none without one.
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("withDisplay");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stdoutStart");
    QTest::addColumn<QString>("stderrStart");

    QTest::newRow("help") << QStringList{"--help"} << QByteArray() << false << 0 << "Usage: ftlcd "
                          << "";
    QTest::newRow("version") << QStringList{"--version"} << QByteArray() << false << 0
                             << "ftlcd " FTLCD_VERSION << "";
    QTest::newRow("unknown option") << QStringList{"--bogus"} << QByteArray() << true << 2 << ""
                                    << "ftlcd: unknown option \"--bogus\"";
    QTest::newRow("unknown module")
        << QStringList{"--simulate", "--module", "8x1"} << QByteArray() << true << 2 << ""
        << "ftlcd: --module must be one of";
    QTest::newRow("unwritable capture")
        << QStringList{"--simulate", "--capture", "/nonexistent-folder/session.jsonl"}
        << QByteArray() << true << 2 << ""
        << "ftlcd: ";
    QTest::newRow("no display server")
        << QStringList{"--simulate"} << QByteArray() << false << 1 << ""
        << "ftlcd: no display server (DISPLAY and WAYLAND_DISPLAY are empty)\n";
    // The window's chip or module would be wrong: the file is to be mended first.
    QTest::newRow("unknown module in the settings")
        << QStringList{"--simulate"} << QByteArray("[display]\nmodule=16x3\n") << true << 2 << ""
        << "ftlcd: SETTINGS: [display] module must be one of 16x1, 16x2, 20x2, 20x4 or 40x2, "
           "not \"16x3\"\n";
    QTest::newRow("chip named twice in the settings")
        << QStringList{} << QByteArray("[device]\ndescription=FT232R USB UART\nserial=A50285BI\n")
        << true << 2 << ""
        << "ftlcd: SETTINGS: [device] description and [device] serial name the chip twice: keep "
           "one of them\n";
    // Even a module an option replaces: the next run without it would read the file.
    QTest::newRow("unknown module in the settings, beside an option's")
        << QStringList{"--simulate", "--module", "16x2"} << QByteArray("[display]\nmodule=16x3\n")
        << true << 2 << ""
        << "ftlcd: SETTINGS: [display] module";
    // Help reads no settings.
    QTest::newRow("help with unusable settings")
        << QStringList{"--help"} << QByteArray("[display]\nmodule=16x3\n") << false << 0
        << "Usage: ftlcd "
        << "";
}

void TFtlcdStartTest::endsBeforeAnyWindow() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, withDisplay);
    QTemporaryDir config;
    const QString settingsPath = config.filePath("ftlcd/ftlcd.conf");
    QFETCH(QByteArray, settings);
    if (!settings.isEmpty()) {
        QVERIFY(QDir(config.path()).mkpath("ftlcd"));
        QFile file(settingsPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(settings);
    }

    QProcess ftlcd;
    ftlcd.setProcessEnvironment(Environment(withDisplay, config));
    ftlcd.start(FTLCD, arguments);
    QVERIFY(ftlcd.waitForFinished());
    QFETCH(int, exitCode);
    QFETCH(QString, stdoutStart);
    QFETCH(QString, stderrStart);
    stderrStart.replace("SETTINGS", settingsPath);
    const QString out = ftlcd.readAllStandardOutput();
    const QString err = ftlcd.readAllStandardError();
    QCOMPARE(ftlcd.exitStatus(), QProcess::NormalExit);
    QCOMPARE(ftlcd.exitCode(), exitCode);
    QVERIFY2(Begins(out, stdoutStart), qPrintable(out));
    QVERIFY2(Begins(err, stderrStart), qPrintable(err));
}

void TFtlcdStartTest::saysWhichModuleCannotBeLoaded_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stderrStart");

    QTest::newRow("the mail check") << QStringList{"--check-mail"} << 1
                                    << "ftlcd: the mail check cannot be loaded: "
                                       "libftlcd_check_mail.so is neither in FOLDER nor in ";
    QTest::newRow("the window") << QStringList{"--simulate"} << 1
                                << "ftlcd: the window cannot be loaded: libftlcd_window.so is "
                                   "neither in FOLDER nor in ";
}

// The program alone in a folder, its modules neither beside it nor installed.
void TFtlcdStartTest::saysWhichModuleCannotBeLoaded() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, stderrStart);
    QTemporaryDir config;
    QTemporaryDir folder;
    const QString alone = folder.filePath("ftlcd");
    QVERIFY(QFile::copy(FTLCD, alone));

    QProcess ftlcd;
    ftlcd.setProcessEnvironment(Environment(true, config));
    ftlcd.start(alone, arguments);
    QVERIFY(ftlcd.waitForFinished());
    const QString err = ftlcd.readAllStandardError();
    QCOMPARE(ftlcd.exitStatus(), QProcess::NormalExit);
    QCOMPARE(ftlcd.exitCode(), exitCode);
    QVERIFY2(err.startsWith(stderrStart.replace("FOLDER", folder.path())), qPrintable(err));
}

QTEST_APPLESS_MAIN(TFtlcdStartTest)
#include "ftlcd_start_test.moc"
