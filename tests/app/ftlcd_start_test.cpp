// The program ftlcd as started from a shell: what it prints and its exit status when it must
// not, or need not, open a window.
#include "test_display.h"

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

// The program as a chroot or a namespace without /proc runs it: in a user and mount namespace
// of its own, an empty /proc over the real one; working in folder. The sanitizers read their
// options from /proc/self/environ, so that one file is left, switching off their leak check,
// which needs the rest of /proc.
void StartWithoutProc(QProcess& process, const QString& program, const QStringList& arguments,
                      const QProcessEnvironment& environment, const QString& folder) {
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start("unshare", QStringList{"--user", "--map-root-user", "--mount", "sh", "-c",
                                         "mount -t tmpfs none /proc && mkdir /proc/self && "
                                         "printf 'ASAN_OPTIONS=detect_leaks=0\\0' > "
                                         "/proc/self/environ && exec \"$0\" \"$@\"",
                                         program} +
                                 arguments);
}

// Its lines without the sanitizers' own, which say they cannot read /proc.
QString ProgramLines(const QString& text) {
    QStringList lines = text.split('\n');
    lines.removeIf([](const QString& line) { return line.startsWith("=="); });
    return lines.join('\n');
}

}  // namespace

class TFtlcdStartTest : public QObject {
    Q_OBJECT

  private slots:
    void endsBeforeAnyWindow_data();
    void endsBeforeAnyWindow();
    void saysWhichModuleCannotBeLoaded_data();
    void saysWhichModuleCannotBeLoaded();
    void saysWhichDisplayServerDoesNotAnswer_data();
    void saysWhichDisplayServerDoesNotAnswer();
    void loadsNoModuleByARelativePathWithoutProc_data();
    void loadsNoModuleByARelativePathWithoutProc();
    void refusesALockFolderOthersCanWrite();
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
    QTest::newRow("a bit used twice in the settings' wiring")
        << QStringList{"--simulate"}
        << QByteArray("[wiring]\ne=0\nrs=1\nbacklight=3\nd4=4\nd5=5\nd6=6\nd7=0\n") << true << 2
        << ""
        << "ftlcd: SETTINGS: [wiring] d7 uses bit 0, as e does\n";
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
    // The module file put beside the program, of another build; none when empty.
    QTest::addColumn<QString>("besideIt");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stderrStart");

    QTest::newRow("the mail check") << QStringList{"--check-mail"} << "" << 1
                                    << "ftlcd: the mail check cannot be loaded: "
                                       "libftlcd_check_mail.so is neither in FOLDER nor in ";
    QTest::newRow("the window") << QStringList{"--simulate"} << "" << 1
                                << "ftlcd: the window cannot be loaded: libftlcd_window.so is "
                                   "neither in FOLDER nor in ";
    QTest::newRow("the mail check of another build")
        << QStringList{"--check-mail"} << "libftlcd_check_mail.so" << 1
        << "ftlcd: the mail check cannot be loaded: FOLDER/libftlcd_check_mail.so is of another "
           "build (its version ";
    QTest::newRow("the window of another build")
        << QStringList{"--simulate"} << "libftlcd_window.so" << 1
        << "ftlcd: the window cannot be loaded: FOLDER/libftlcd_window.so is of another build "
           "(its version ";
}

// The program in a folder of its own, its modules neither beside it nor installed, or one of
// another build beside it.
void TFtlcdStartTest::saysWhichModuleCannotBeLoaded() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, besideIt);
    QFETCH(int, exitCode);
    QFETCH(QString, stderrStart);
    QTemporaryDir config;
    QTemporaryDir folder;
    const QString alone = folder.filePath("ftlcd");
    QVERIFY(QFile::copy(FTLCD, alone));
    if (!besideIt.isEmpty()) QVERIFY(QFile::copy(OTHER_BUILD_MODULE, folder.filePath(besideIt)));

    QProcess ftlcd;
    ftlcd.setProcessEnvironment(Environment(true, config));
    ftlcd.start(alone, arguments);
    QVERIFY(ftlcd.waitForFinished());
    const QString err = ftlcd.readAllStandardError();
    QCOMPARE(ftlcd.exitStatus(), QProcess::NormalExit);
    QCOMPARE(ftlcd.exitCode(), exitCode);
    QVERIFY2(err.startsWith(stderrStart.replace("FOLDER", folder.path())), qPrintable(err));
}

void TFtlcdStartTest::saysWhichDisplayServerDoesNotAnswer_data() {
    // NAME=VALUE, RUNTIME for a folder that holds no socket.
    QTest::addColumn<QStringList>("display");
    QTest::addColumn<QString>("stderrText");

    QTest::newRow("an X server") << QStringList{QString("DISPLAY=") + DisplayWithoutServer}
                                 << QString(
                                        "ftlcd: cannot connect to the display server "
                                        "DISPLAY=%1\n")
                                        .arg(DisplayWithoutServer);
    QTest::newRow("a compositor")
        << QStringList{"QT_QPA_PLATFORM=wayland", "XDG_RUNTIME_DIR=RUNTIME",
                       "WAYLAND_DISPLAY=wayland-1"}
        << "ftlcd: cannot connect to the display server WAYLAND_DISPLAY=wayland-1\n";
}

// Qt's platform would abort the program, with a hint to reinstall it.
void TFtlcdStartTest::saysWhichDisplayServerDoesNotAnswer() {
    QFETCH(QStringList, display);
    QFETCH(QString, stderrText);
    QTemporaryDir config;
    QTemporaryDir runtime;
    QProcessEnvironment environment = Environment(false, config);
    for (const QString& entry : display) {
        environment.insert(entry.section('=', 0, 0),
                           entry.section('=', 1).replace("RUNTIME", runtime.path()));
    }

    QProcess ftlcd;
    ftlcd.setProcessEnvironment(environment);
    ftlcd.start(FTLCD, {"--simulate"});
    QVERIFY(ftlcd.waitForFinished());
    QCOMPARE(ftlcd.exitStatus(), QProcess::NormalExit);
    QCOMPARE(ftlcd.exitCode(), 1);
    QCOMPARE(QString(ftlcd.readAllStandardError()), stderrText);
}

void TFtlcdStartTest::loadsNoModuleByARelativePathWithoutProc_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stderrStart");

    QTest::newRow("started by a relative path")
        << "./ftlcd" << 1
        << "ftlcd: the mail check cannot be loaded: " CHECK_MAIL_MODULE
           " is not looked for: the "
           "program's own folder is unknown: /proc/self/exe cannot be read (No such file or "
           "directory) and the program was started as \"./ftlcd\", not by an absolute path\n";
    QTest::newRow("started by its path, alone")
        << "ALONE/ftlcd" << 1
        << "ftlcd: the mail check cannot be loaded: " CHECK_MAIL_MODULE
           " is neither in ALONE nor "
           "in INSTALLED\n";
    // Finds its own module and reads the (missing) settings.
    QTest::newRow("started by its path, beside its modules")
        << FTLCD << 2 << "ftlcd: SETTINGS: [pop3] host is not set";
}

// The module planted where the installed folder would be if the program's folder were the
// empty path: below the current folder's parent.
void TFtlcdStartTest::loadsNoModuleByARelativePathWithoutProc() {
    QProcess probe;
    StartWithoutProc(probe, "true", {}, QProcessEnvironment::systemEnvironment(), QDir::tempPath());
    if (!probe.waitForFinished() || probe.exitCode() != 0) {
        QSKIP(qPrintable("no user and mount namespace here: " + probe.readAllStandardError()));
    }
    QFETCH(QString, program);
    QFETCH(int, exitCode);
    QFETCH(QString, stderrStart);
    QTemporaryDir config;
    QTemporaryDir root;
    const QString working = root.filePath("here/work");
    const QString planted = QDir::cleanPath(working + "/" INSTALLED_MODULE_DIR);
    const QString alone = root.filePath("alone/bin");
    for (const QString& folder : {working, planted, alone}) QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::copy(PLANTED_MODULE, planted + "/" CHECK_MAIL_MODULE));
    QVERIFY(QFile::copy(FTLCD, working + "/ftlcd"));
    QVERIFY(QFile::copy(FTLCD, alone + "/ftlcd"));

    QProcess ftlcd;
    StartWithoutProc(ftlcd, program.replace("ALONE", alone), {"--check-mail"},
                     Environment(false, config), working);
    QVERIFY(ftlcd.waitForFinished());
    const QString err = ProgramLines(ftlcd.readAllStandardError());
    QVERIFY2(!err.contains("the planted module ran"), qPrintable(err));
    QCOMPARE(ftlcd.exitStatus(), QProcess::NormalExit);
    QCOMPARE(ftlcd.exitCode(), exitCode);
    stderrStart.replace("ALONE", alone)
        .replace("INSTALLED", QDir::cleanPath(alone + "/" INSTALLED_MODULE_DIR))
        .replace("SETTINGS", config.filePath("ftlcd/ftlcd.conf"));
    QVERIFY2(err.startsWith(stderrStart), qPrintable(err));
}

// Whoever can write the folder could free another window's lock or hold this one's.
void TFtlcdStartTest::refusesALockFolderOthersCanWrite() {
    QTemporaryDir config;
    QTemporaryDir runtime;
    const QString folder = runtime.filePath("ftlcd");
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::WriteOther | QFile::ExeOther));
    QProcessEnvironment environment = Environment(true, config);
    environment.insert("XDG_RUNTIME_DIR", runtime.path());

    QProcess ftlcd;
    ftlcd.setProcessEnvironment(environment);
    ftlcd.start(FTLCD, {"--simulate"});
    QVERIFY(ftlcd.waitForFinished());
    QCOMPARE(ftlcd.exitStatus(), QProcess::NormalExit);
    QCOMPARE(ftlcd.exitCode(), 3);
    QCOMPARE(QString(ftlcd.readAllStandardError()),
             "ftlcd: others can write the lock folder " + folder + " (mode 0703)\n");
}

QTEST_APPLESS_MAIN(TFtlcdStartTest)
#include "ftlcd_start_test.moc"
