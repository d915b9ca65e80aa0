// The program ftlcd as started from a shell: what it prints and its exit status when it must
// not, or need not, open a window.
#include <QProcess>
#include <QTest>

namespace {

// Also true of an empty text and an empty start; text must be empty when start is.
bool Begins(const QString& text, const QString& start) {
    return text.left(start.size()) == start && text.isEmpty() == start.isEmpty();
}

}  // namespace

class TFtlcdStartTest : public QObject {
    Q_OBJECT

  private slots:
    void endsBeforeAnyWindow_data();
    void endsBeforeAnyWindow();
};

void TFtlcdStartTest::endsBeforeAnyWindow_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("withDisplay");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stdoutStart");
    QTest::addColumn<QString>("stderrStart");

    QTest::newRow("help") << QStringList{"--help"} << false << 0 << "Usage: ftlcd "
                          << "";
    QTest::newRow("version") << QStringList{"--version"} << false << 0 << "ftlcd " FTLCD_VERSION
                             << "";
    QTest::newRow("unknown option") << QStringList{"--bogus"} << true << 2 << ""
                                    << "ftlcd: unknown option \"--bogus\"";
    QTest::newRow("unknown module")
        << QStringList{"--simulate", "--module", "8x1"} << true << 2 << ""
        << "ftlcd: --module must be one of";
    QTest::newRow("unwritable capture")
        << QStringList{"--simulate", "--capture", "/nonexistent-folder/session.jsonl"} << true << 2
        << ""
        << "ftlcd: ";
    QTest::newRow("no display server")
        << QStringList{"--simulate"} << false << 1 << ""
        << "ftlcd: no display server (DISPLAY and WAYLAND_DISPLAY are empty)\n";
}

void TFtlcdStartTest::endsBeforeAnyWindow() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, withDisplay);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(name);
    }
    // A window would never close by itself: with a display, the test hangs if one opens.
    if (withDisplay) environment.insert("QT_QPA_PLATFORM", "offscreen");

    QProcess ftlcd;
    ftlcd.setProcessEnvironment(environment);
    ftlcd.start(FTLCD, arguments);
    QVERIFY(ftlcd.waitForFinished());
    QFETCH(int, exitCode);
    QFETCH(QString, stdoutStart);
    QFETCH(QString, stderrStart);
    const QString out = ftlcd.readAllStandardOutput();
    const QString err = ftlcd.readAllStandardError();
    QCOMPARE(ftlcd.exitStatus(), QProcess::NormalExit);
    QCOMPARE(ftlcd.exitCode(), exitCode);
    QVERIFY2(Begins(out, stdoutStart), qPrintable(out));
    QVERIFY2(Begins(err, stderrStart), qPrintable(err));
}

QTEST_APPLESS_MAIN(TFtlcdStartTest)
#include "ftlcd_start_test.moc"
