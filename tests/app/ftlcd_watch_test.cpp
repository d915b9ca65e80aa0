// ftlcd --watch as a user runs it in the background: on the emulated chip, with a Dovecot and a
// session bus of the test's own and no X display. What the module shows is read in the watch's
// log, as a user without the hardware reads it; OK and CLR come by --acknowledge and --reset, a
// check at once by the bus; one watch or window per chip; the log free of secrets; the end on
// SIGTERM.
#include "support/dovecot_server.h"
#include "support/password_file.h"
#include "test_display.h"
#include "test_windows.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

namespace {

constexpr int StepMs = 15000;
// The first check comes 5 ticks after the start.
constexpr int FirstCheckMs = 20000;

// A session bus of the test's own, for as long as it lives.
class TSessionBus {
  public:
    TSessionBus() {
        FDaemon.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
        if (FDaemon.waitForStarted() && FDaemon.waitForReadyRead(StepMs))
            FAddress = QString::fromUtf8(FDaemon.readLine().trimmed());
    }
    ~TSessionBus() {
        FDaemon.terminate();
        FDaemon.waitForFinished(StepMs);
    }
    TSessionBus(const TSessionBus&) = delete;
    TSessionBus& operator=(const TSessionBus&) = delete;

    const QString& Address() const { return FAddress; }

  private:
    QProcess FDaemon;
    QString FAddress;
};

// What ftlcd wrote on standard error and its status.
struct TRun {
    int status = -1;
    QString err;
};

// A settings file, a Dovecot, a bus and ftlcd's runs on them.
class TWatchDesk {
  public:
    TWatchDesk() : FPassword(FConfig.filePath("secret")) {
        Environment = QProcessEnvironment::systemEnvironment();
        Environment.remove("DISPLAY");
        Environment.remove("WAYLAND_DISPLAY");
        Environment.remove("QT_QPA_PLATFORM");
        Environment.insert("XDG_CONFIG_HOME", FConfig.path());
        Environment.insert("DBUS_SESSION_BUS_ADDRESS", Bus.Address());
        FPassword.Write(TDovecotServer::Password);
    }

    // The settings file: an IMAP account on the test's Dovecot, its password from a command,
    // and extra lines.
    bool Settings(const QByteArray& extra = {}) const {
        const QByteArray lines =
            "[watch]\nprotocol=imap\n" + extra +
            "[imap]\nhost=127.0.0.1\nport=" + QByteArray::number(Dovecot.imapPort()) +
            "\nuser=" + TDovecotServer::User + "\npassword_command=\"" + FPassword.Command() +
            "\"\n";
        QFile file(FConfig.filePath("ftlcd/ftlcd.conf"));
        return QDir(FConfig.path()).mkpath("ftlcd") &&
               file.open(QIODevice::WriteOnly | QIODevice::Truncate,
                         QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
               file.write(lines) == lines.size();
    }

    void StartWatch(const QStringList& arguments = {"--watch", "--simulate"}) {
        Watch.setProcessEnvironment(Environment);
        Watch.start(FTLCD, arguments);
    }

    // Waits until the watch's log holds text after the first from characters; the log read so
    // far is in Log.
    bool Logged(const QString& text, int limitMs = StepMs, qsizetype from = 0) {
        return QTest::qWaitFor(
            [&] {
                Log += QString::fromUtf8(Watch.readAllStandardError());
                return Log.indexOf(text, from) >= 0;
            },
            limitMs);
    }

    // ftlcd run to its end with these arguments.
    TRun Run(const QStringList& arguments) const {
        QProcess ftlcd;
        ftlcd.setProcessEnvironment(Environment);
        ftlcd.start(FTLCD, arguments);
        if (!ftlcd.waitForFinished(StepMs)) return {};
        return {ftlcd.exitCode(), QString::fromUtf8(ftlcd.readAllStandardError())};
    }

    // Ends the watch as systemd stops it; its status, -1 when it did not end.
    int Stop() {
        if (Watch.state() != QProcess::Running) return Watch.exitCode();
        ::kill(pid_t(Watch.processId()), SIGTERM);
        if (!Watch.waitForFinished(StepMs)) return -1;
        Log += QString::fromUtf8(Watch.readAllStandardError());
        return Watch.exitStatus() == QProcess::NormalExit ? Watch.exitCode() : -1;
    }

    ~TWatchDesk() {
        Watch.kill();
        Watch.waitForFinished(StepMs);
    }
    TWatchDesk(const TWatchDesk&) = delete;
    TWatchDesk& operator=(const TWatchDesk&) = delete;

  private:
    QTemporaryDir FConfig;
    TPasswordFile FPassword;

  public:
    TDovecotServer Dovecot;
    TSessionBus Bus;
    QProcessEnvironment Environment;
    QProcess Watch;
    QString Log;
};

constexpr char Shows[] = "ftlcd: the simulated display shows: ";

}  // namespace

class TFtlcdWatchTest : public QObject {
    Q_OBJECT

  private slots:
    void announcesAndIsAnsweredFromTheCommandLine();
    void aCheckAtOnceOverTheBus();
    void oneWatchOrWindowPerChip();
    void withNoWatchTheCallsSaySo_data();
    void withNoWatchTheCallsSaySo();
    void aMissingPasswordIsToldAndTriedAgain();
    void unusableSettingsEndTheStart();
    void theInboxWindowPausesTheCountOnADisplay();
    void theUnitsCommandStartsAgainAfterACrash();
};

void TFtlcdWatchTest::announcesAndIsAnsweredFromTheCommandLine() {
    TWatchDesk desk;
    QVERIFY2(desk.Dovecot.error().isEmpty(), qPrintable(desk.Dovecot.error()));
    QVERIFY(desk.Settings("interval=10\n"));
    QVERIFY(desk.Dovecot.FillMailbox(1, 0));
    desk.StartWatch();
    QVERIFY2(desk.Logged(Shows + QString("Czekam na maile (backlight: off)")),
             qPrintable(desk.Log));
    QVERIFY2(desk.Logged(Shows + QString("NOWE MAILE : 1 (backlight: on)"), FirstCheckMs),
             qPrintable(desk.Log));
    QVERIFY2(desk.Log.contains("ftlcd: check: "), qPrintable(desk.Log));
    QVERIFY2(desk.Log.contains("no X display"), qPrintable(desk.Log));

    // A message delivered later is announced by the next check, the news's or the tick's.
    QVERIFY(desk.Dovecot.Deliver());
    QVERIFY2(desk.Logged(Shows + QString("NOWE MAILE : 2 (backlight: on)"), FirstCheckMs),
             qPrintable(desk.Log));

    const TRun acknowledge = desk.Run({"--simulate", "--acknowledge"});
    QCOMPARE(acknowledge.err, QString());
    QCOMPARE(acknowledge.status, 0);
    QVERIFY2(desk.Logged(Shows + QString("NOWE MAILE : 2 (backlight: off)")), qPrintable(desk.Log));
    const TRun reset = desk.Run({"--simulate", "--reset"});
    QCOMPARE(reset.status, 0);
    QVERIFY2(desk.Logged(Shows + QString("Czekam na maile (backlight: off)"), StepMs,
                         desk.Log.indexOf("NOWE MAILE : 2 (backlight: off)")),
             qPrintable(desk.Log));

    QCOMPARE(desk.Stop(), 0);
    QVERIFY2(desk.Log.endsWith("ftlcd: the watch has ended\n"), qPrintable(desk.Log));
    // Once only, and never the password.
    QCOMPARE(desk.Log.count("no X display"), 1);
    QVERIFY(!desk.Log.contains(TDovecotServer::Password));
}

void TFtlcdWatchTest::aCheckAtOnceOverTheBus() {
    TWatchDesk desk;
    QVERIFY(desk.Settings());
    QVERIFY(desk.Dovecot.FillMailbox(3, 0));
    desk.StartWatch();
    QVERIFY2(desk.Logged(Shows + QString("Czekam na maile")), qPrintable(desk.Log));
    // Long before the first tick's check.
    QDBusConnection bus = QDBusConnection::connectToBus(desk.Bus.Address(), "watch test");
    QDBusInterface watch("org.ftlcd.Watch", "/org/ftlcd/Watch", "org.ftlcd.Watch", bus);
    QVERIFY2(watch.isValid(), qPrintable(watch.lastError().message()));
    QCOMPARE(watch.property("Count").toInt(), 0);
    QVERIFY(watch.call("CheckNow").type() != QDBusMessage::ErrorMessage);
    QVERIFY2(desk.Logged(Shows + QString("NOWE MAILE : 3"), 4000), qPrintable(desk.Log));
    QCOMPARE(watch.property("Count").toInt(), 3);
    QDBusConnection::disconnectFromBus("watch test");
}

void TFtlcdWatchTest::oneWatchOrWindowPerChip() {
    TWatchDesk desk;
    QVERIFY(desk.Settings());
    desk.StartWatch();
    QVERIFY2(desk.Logged(Shows + QString("Czekam na maile")), qPrintable(desk.Log));
    const QString pid = QString::number(desk.Watch.processId());

    const TRun window = desk.Run({"--simulate"});
    QCOMPARE(window.status, 3);
    QCOMPARE(window.err, "ftlcd: the mail watch (ftlcd --watch, PID " + pid +
                             ") owns the simulated display \"usb_lcd_driver\": ftlcd "
                             "--acknowledge and --reset reach it; stop it first (systemctl "
                             "--user stop ftlcd-watch) to open the window\n");
    const TRun second = desk.Run({"--watch", "--simulate"});
    QCOMPARE(second.status, 3);
    QCOMPARE(second.err, "ftlcd: the mail watch (ftlcd --watch, PID " + pid +
                             ") already runs for the simulated display \"usb_lcd_driver\"\n");
    // Another chip has a watch of its own.
    QProcess otherWatch;
    otherWatch.setProcessEnvironment(desk.Environment);
    otherWatch.start(FTLCD, {"--watch", "--simulate", "--serial", "FTLCDSIM"});
    QVERIFY(otherWatch.waitForStarted());
    QByteArray otherLog;
    QVERIFY(QTest::qWaitFor(
        [&] {
            return (otherLog += otherWatch.readAllStandardError()).contains("watching 1 mailbox");
        },
        StepMs));
    otherWatch.terminate();
    QVERIFY(otherWatch.waitForFinished(StepMs));
    QCOMPARE(otherWatch.exitCode(), 0);
    QCOMPARE(desk.Stop(), 0);
}

void TFtlcdWatchTest::withNoWatchTheCallsSaySo_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("bus");
    QTest::newRow("OK, no watch on the bus") << "--acknowledge" << true;
    QTest::newRow("CLR, no watch on the bus") << "--reset" << true;
    QTest::newRow("CLR, no bus at all") << "--reset" << false;
}

void TFtlcdWatchTest::withNoWatchTheCallsSaySo() {
    QFETCH(QString, call);
    QFETCH(bool, bus);
    TWatchDesk desk;
    QVERIFY(desk.Settings());
    if (!bus) desk.Environment.remove("DBUS_SESSION_BUS_ADDRESS");
    const TRun run = desk.Run({call});
    QCOMPARE(run.status, 1);
    QVERIFY2(
        run.err.startsWith(bus ? "ftlcd: no watch is running" : "ftlcd: no watch can be reached"),
        qPrintable(run.err));
}

void TFtlcdWatchTest::aMissingPasswordIsToldAndTriedAgain() {
    TWatchDesk desk;
    // No command, and no keyring on this bus: nothing has the password, and nobody is asked.
    QVERIFY(desk.Settings("interval=10\n"));
    QFile file(desk.Environment.value("XDG_CONFIG_HOME") + "/ftlcd/ftlcd.conf");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray lines = file.readAll();
    file.close();
    QByteArray without;
    for (const QByteArray& line : lines.split('\n'))
        if (!line.startsWith("password_command")) without += line + '\n';
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(without);
    file.close();
    desk.StartWatch();
    QVERIFY2(desk.Logged("ftlcd: check: ", FirstCheckMs), qPrintable(desk.Log));
    const qsizetype first = desk.Log.indexOf("ftlcd: check: ");
    QVERIFY2(desk.Logged("password"), qPrintable(desk.Log));
    // Tried again at the next check, the watch still running.
    QVERIFY2(desk.Logged("ftlcd: check: ", FirstCheckMs, first + 1), qPrintable(desk.Log));
    QCOMPARE(desk.Watch.state(), QProcess::Running);
    QCOMPARE(desk.Stop(), 0);
}

void TFtlcdWatchTest::unusableSettingsEndTheStart() {
    TWatchDesk desk;
    QVERIFY(desk.Settings("interval=often\n"));
    const TRun run = desk.Run({"--watch", "--simulate"});
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains("interval"), qPrintable(run.err));
}

// Where an X display is named, the mail client's open inbox window holds the count, as in the
// window; closed, the count goes on.
void TFtlcdWatchTest::theInboxWindowPausesTheCountOnADisplay() {
    const TTestDisplay display;
    TTestWindows windows(display.Name());
    const xcb_window_t inbox = windows.Create({TTitleProperty::NetWmName, "Odebrane - Poczta"});
    TWatchDesk desk;
    QVERIFY(desk.Settings("window_title=Odebrane - Poczta\n"));
    desk.Environment.insert("DISPLAY", QString::fromStdString(display.Name()));
    desk.StartWatch();
    QVERIFY2(desk.Logged(Shows + QString("Czekam na maile")), qPrintable(desk.Log));
    // Past the first check's 5 ticks, none has come.
    QVERIFY(!desk.Logged("ftlcd: check: ", 8000));
    QVERIFY2(!desk.Log.contains("X display"), qPrintable(desk.Log));
    windows.Destroy(inbox);
    QVERIFY2(desk.Logged("ftlcd: check: ", FirstCheckMs), qPrintable(desk.Log));
    QCOMPARE(desk.Stop(), 0);
}

// No user manager runs here: the unit's command is run as systemd runs it for the user, with no
// display and the session bus, then killed as a crash, and run again as Restart=on-failure would.
void TFtlcdWatchTest::theUnitsCommandStartsAgainAfterACrash() {
    QFile unit(WATCH_UNIT);
    QVERIFY(unit.open(QIODevice::ReadOnly));
    QStringList command;
    bool restarts = false;
    for (const QByteArray& line : unit.readAll().split('\n')) {
        if (line.startsWith("ExecStart="))
            command = QString::fromUtf8(line.mid(int(qstrlen("ExecStart=")))).split(' ');
        if (line == "Restart=on-failure") restarts = true;
    }
    QVERIFY(restarts);
    QCOMPARE(command.value(0), INSTALLED_FTLCD);
    TWatchDesk desk;
    QVERIFY(desk.Settings());
    for (int start = 0; start < 2; ++start) {
        desk.Log.clear();
        desk.StartWatch(command.mid(1));
        QVERIFY2(desk.Logged("ftlcd: watching 1 mailbox"), qPrintable(desk.Log));
        const TRun reset = desk.Run({"--reset"});
        QVERIFY2(reset.status == 0, qPrintable(reset.err));
        desk.Watch.kill();
        QVERIFY(desk.Watch.waitForFinished(StepMs));
        QCOMPARE(desk.Watch.exitStatus(), QProcess::CrashExit);
    }
}

QTEST_GUILESS_MAIN(TFtlcdWatchTest)
#include "ftlcd_watch_test.moc"
