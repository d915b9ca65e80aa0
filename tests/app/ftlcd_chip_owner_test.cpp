// ftlcd's window and ftlcd-send on one chip, as a user meets them: while the window has the
// simulated chip open ("Open FT232"), ftlcd-send waits for it and then fails naming the
// window's PID; once the window has closed it ("Close Ft232"), ftlcd-send's text goes through.
// On a real X server with a window manager, clicked through with xdotool.
#include "xdotool.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// How often ftlcd-send is tried while the window's open may not have come yet: the click is
// taken in the window's own time.
constexpr int SendTries = 10;

struct TSent {
    int status = -1;
    QString err;
};

TSent Send(const QProcessEnvironment& environment) {
    QProcess send;
    send.setProcessEnvironment(environment);
    send.start(FTLCD_SEND, {"--simulate", "--text", "ABC"});
    if (!send.waitForFinished(StepMs)) return {};
    return {send.exitCode(), QString::fromUtf8(send.readAllStandardError())};
}

}  // namespace

class TFtlcdChipOwnerTest : public QObject {
    Q_OBJECT

  private slots:
    void theSenderWaitsForTheWindowsOpenChip();
};

void TFtlcdChipOwnerTest::theSenderWaitsForTheWindowsOpenChip() {
    const TTestDisplay display(TWindowManager::Openbox);
    QTemporaryDir config;
    QProcessEnvironment environment = OnDisplay(display);
    environment.insert("XDG_CONFIG_HOME", config.path());

    QProcess ftlcd;
    ftlcd.setProcessEnvironment(environment);
    ftlcd.start(FTLCD, {"--simulate"});
    const QString window =
        Xdotool(environment, {"search", "--sync", "--onlyvisible", "--name", "^Test Bit Bang$"});
    QVERIFY(!window.isEmpty());
    // "Open FT232", at 8, 8 and 75 x 25 in the window.
    Xdotool(environment, {"mousemove", "--window", window, "45", "20", "click", "1"});

    const QString inUse =
        QStringLiteral("ftlcd-send: Device inaccessible: the display is in use by PID %1\n")
            .arg(ftlcd.processId());
    TSent refused;
    for (int i = 0; i < SendTries && refused.err != inUse; ++i) refused = Send(environment);
    QCOMPARE(refused.err, inUse);
    QCOMPARE(refused.status, 2);

    // "Close Ft232", at 96, 8 and 75 x 25.
    Xdotool(environment, {"mousemove", "--window", window, "133", "20", "click", "1"});
    const TSent sent = Send(environment);
    QVERIFY2(sent.status == 0, qPrintable(sent.err));

    ftlcd.terminate();
    QVERIFY(ftlcd.waitForFinished(StepMs));
}

QTEST_APPLESS_MAIN(TFtlcdChipOwnerTest)
#include "ftlcd_chip_owner_test.moc"
