// ftlcd --check-mail as a user or a script runs it: without a display server, with the mail
// settings under XDG_CONFIG_HOME, the count on standard output or the cause on standard error.
// The password shows up in neither.
#include "support/dovecot_server.h"
#include "support/file_modes.h"

#include "support/process_end.h"
#include "support/qt_printers.h"
#include "support/scripted_server.h"

#include "mail/core/shown_text.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QUdpSocket>

#include <sys/stat.h>
#include <csignal>

namespace {

struct TRun {
    int exitCode = -1;
    QString out;
    QString err;
    qint64 elapsedMs = 0;
};

class TCheckMailCommand : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(SettingsFolder()));
        // The password comes from a file of its own, so it is not in the settings file either.
        QFile password(FConfigHome.path() + "/password");
        ASSERT_TRUE(password.open(QIODevice::WriteOnly));
        password.write(QByteArray(TDovecotServer::Password) + "\n");
    }

    // A script of the user's in the settings' folder, for password_command.
    QByteArray WriteScript(const QByteArray& body) {
        QFile script(FConfigHome.path() + "/password-command");
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n" + body + "\n");
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        return QFile::encodeName(script.fileName());
    }

    // A password command that starts a child, says which (ChildPid) and waits for it.
    void WriteSettingsWithAWaitingChild(quint16 port) {
        WriteSettings(
            port, TDovecotServer::User,
            WriteScript("sleep 30 & echo $! > '" + QFile::encodeName(ChildPidFile()) + "'; wait"));
    }
    QString ChildPidFile() const { return FConfigHome.path() + "/child"; }
    // 0 until the command has said it.
    qint64 ChildPid() const {
        QFile pid(ChildPidFile());
        return pid.open(QIODevice::ReadOnly) ? pid.readAll().trimmed().toLongLong() : 0;
    }

    QByteArray PasswordFile() const { return QFile::encodeName(FConfigHome.path()) + "/password"; }

    QString SettingsFolder() const { return FConfigHome.path() + "/ftlcd"; }
    QString SettingsPath() const { return SettingsFolder() + "/ftlcd.conf"; }

    void WriteSettings(quint16 port, const QByteArray& user = TDovecotServer::User,
                       const QByteArray& passwordCommand = {}) {
        QFile settings(SettingsPath());
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write("[pop3]\nhost=" + FHost + "\nport=" + QByteArray::number(port) +
                       "\nuser=" + user + "\npassword_command=" +
                       (passwordCommand.isEmpty() ? "cat " + PasswordFile() : passwordCommand) +
                       "\n");
    }

    TRun Run(const QStringList& arguments = {"--check-mail"}) {
        return RunIn(FConfigHome.path(), arguments);
    }

    // As a script has it: no display server, the settings under configHome.
    static QProcessEnvironment CheckMailEnvironment(const QString& configHome) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            environment.remove(name);
        }
        environment.insert("XDG_CONFIG_HOME", configHome);
        return environment;
    }

    TRun RunIn(const QString& configHome, const QStringList& arguments = {"--check-mail"},
               const QString& program = FTLCD) {
        QProcess ftlcd;
        ftlcd.setProcessEnvironment(CheckMailEnvironment(configHome));
        QElapsedTimer clock;
        clock.start();
        ftlcd.start(program, arguments);
        EXPECT_TRUE(ftlcd.waitForFinished(60000));
        TRun run{ftlcd.exitCode(), QString::fromLocal8Bit(ftlcd.readAllStandardOutput()),
                 QString::fromLocal8Bit(ftlcd.readAllStandardError()), clock.elapsed()};
        EXPECT_EQ(ftlcd.exitStatus(), QProcess::NormalExit);
        EXPECT_FALSE(run.out.contains(TDovecotServer::Password));
        EXPECT_FALSE(run.err.contains(TDovecotServer::Password));
        return run;
    }

    QTemporaryDir FConfigHome;
    QByteArray FHost = "127.0.0.1";
};

// The password is read while the client connects; a slow command still gives PASS its password.
TEST_F(TCheckMailCommand, PrintsTheCount) {
    TDovecotServer dovecot;
    ASSERT_TRUE(dovecot.error().isEmpty()) << dovecot.error().toStdString();
    ASSERT_TRUE(dovecot.FillMaildrop(3));
    for (const QByteArray& command :
         {"cat " + PasswordFile(), "\"sleep 0.3; cat " + PasswordFile() + "\""}) {
        WriteSettings(dovecot.pop3Port(), TDovecotServer::User, command);
        const TRun run = Run();
        EXPECT_EQ(run.exitCode, 0) << command.toStdString() << ": " << run.err.toStdString();
        EXPECT_EQ(run.out, "3\n");
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(TCheckMailCommand, WrongPasswordPrintsTheServersRefusal) {
    TDovecotServer dovecot;
    ASSERT_TRUE(dovecot.error().isEmpty()) << dovecot.error().toStdString();
    const QByteArray wrong = "Wrong-Pa55word";
    WriteSettings(dovecot.pop3Port(), TDovecotServer::User, "echo " + wrong);
    const TRun run = Run();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.startsWith("ftlcd: 127.0.0.1:" + QString::number(dovecot.pop3Port()) +
                                   ": mend password_command (what it prints); PASS refused by the "
                                   "server: [AUTH] Authentication failed."))
        << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(wrong));
}

// What a server or the settings bring is cut on standard error as the window cuts it, each
// part on its own: a long host leaves the cause in sight.
TEST_F(TCheckMailCommand, CutsOutsideTextAsTheWindowDoes) {
    TScriptedServer imap({Say("* OK [CAPABILITY IMAP4rev1 AUTH=PLAIN SASL-IR] ready\r\n"), Hear(),
                          Say("a1 NO " + QByteArray(8000, 'x') + "\r\n")});
    QFile settings(SettingsPath());
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(
        "[watch]\nprotocol=imap\n[imap]\nhost=127.0.0.1\nport=" + QByteArray::number(imap.port()) +
        "\nuser=alice\npassword_command=cat " + PasswordFile() + "\n");
    settings.close();
    const QString refused =
        "mend password_command (what it prints); AUTHENTICATE refused by the server: ";
    const TRun refusal = Run();
    imap.Finish();
    EXPECT_EQ(refusal.exitCode, 1);
    EXPECT_EQ(refusal.err, "ftlcd: 127.0.0.1:" + QString::number(imap.port()) + ": " + refused +
                               QString(OutsideTextLimit - 1 - refused.size(), 'x') + u'…' + '\n');

    FHost = QByteArray(60000, 'a');
    WriteSettings(110);
    const TRun longHost = Run();
    EXPECT_EQ(longHost.exitCode, 1);
    EXPECT_EQ(longHost.err,
              "ftlcd: " + QString(OutsideTextLimit - 1, 'a') + u'…' + ": host not found\n");
}

// A control character written into the settings reaches standard error cleaned: in the host the
// check names, and in a value the settings' error quotes.
TEST_F(TCheckMailCommand, SettingsControlCharactersAreShownCleaned) {
    FHost = "ev\x1b[2Jil";
    WriteSettings(110);
    const TRun host = Run();
    EXPECT_EQ(host.exitCode, 1);
    EXPECT_EQ(host.err, "ftlcd: ev?[2Jil:110: host not found\n");

    FHost = "127.0.0.1";
    WriteSettings(110);
    QFile settings(SettingsPath());
    ASSERT_TRUE(settings.open(QIODevice::Append));
    settings.write("[watch]\nprotocol=po\x1b[2Jp3\n");
    settings.close();
    const TRun value = Run();
    EXPECT_EQ(value.exitCode, 2);
    EXPECT_EQ(value.err, "ftlcd: " + SettingsPath() +
                             ": [watch] protocol must be pop3 or imap, not \"po?[2Jp3\"\n");
}

// The command fails while the client is connected: the cause is the command's, not the server's.
TEST_F(TCheckMailCommand, FailingPasswordCommandIsAFailedCheck) {
    TDovecotServer dovecot;
    ASSERT_TRUE(dovecot.error().isEmpty()) << dovecot.error().toStdString();
    WriteSettings(dovecot.pop3Port(), TDovecotServer::User, "\"echo locked >&2; exit 4\"");
    const TRun run = Run();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "ftlcd: password_command failed with exit status 4: locked\n");
}

// ftlcd reads the keyring through a module of its own; a copy without its modules says so, as
// of a keyring it cannot reach, and the check fails on the password, not on the server. The
// cause says first what to set up: a password command or a keyring, or for a token its helper.
TEST_F(TCheckMailCommand, KeyringModuleThatCannotBeLoadedIsTheCause) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    // ftlcd with its mail check module, without the keyring's.
    const QTemporaryDir alone;
    const QString program = alone.path() + "/ftlcd";
    ASSERT_TRUE(QFile::copy(FTLCD, program));
    const QString checkModule = "libftlcd_check_mail.so";
    ASSERT_TRUE(QFile::copy(QFileInfo(FTLCD).dir().filePath(checkModule),
                            alone.path() + "/" + checkModule));
    for (const auto& [auth, advice] :
         {std::pair{"password",
                    "ftlcd: no password_command, and no keyring to read: set password_command in "
                    "ftlcd.conf, or use a desktop keyring (e.g. GNOME Keyring or KWallet); "
                    "keyring: cannot be loaded: "},
          std::pair{"oauth2",
                    "ftlcd: no password_command: set it to a token helper such as pizauth or oama "
                    "(" FTLCD_INSTALLED_WINDOW_GUIDE
                    " lists examples under OAuth2); keyring: cannot be loaded: "}}) {
        QFile settings(SettingsPath());
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write("[pop3]\nhost=" + FHost +
                       "\nport=" + QByteArray::number(silent.serverPort()) +
                       "\nuser=" + TDovecotServer::User + "\nauth=" + auth + "\n");
        settings.close();
        const TRun run = RunIn(FConfigHome.path(), {"--check-mail"}, program);
        EXPECT_EQ(run.exitCode, 1) << auth;
        EXPECT_TRUE(run.err.startsWith(advice)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("libftlcd_keyring_module.so")) << run.err.toStdString();
    }
}

struct TScriptCase {
    const char* name;
    // The script's body; PASSWORD_FILE names the file that holds the password.
    QByteArray body;
    QString err;

    friend void PrintTo(const TScriptCase& c, std::ostream* stream) { *stream << c.name; }
};

class TFailingPasswordScript : public TCheckMailCommand,
                               public testing::WithParamInterface<TScriptCase> {};

// The server takes the connection and says nothing, so the command's failure is the cause.
TEST_P(TFailingPasswordScript, PrintsACauseThatIsSafeOnATerminal) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    WriteSettings(
        silent.serverPort(), TDovecotServer::User,
        WriteScript(QByteArray(GetParam().body).replace("PASSWORD_FILE", PasswordFile())));
    const TRun run = Run();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, TFailingPasswordScript,
    testing::Values(
        TScriptCase{
            "TerminalEscapesAndBidiControls",
            "printf '\\033]0;owned\\007\\033[2Jlocked\\342\\200\\256 won\\n' >&2; exit 4",
            "ftlcd: password_command failed with exit status 4: ?]0;owned??[2Jlocked? won\n"},
        TScriptCase{"PasswordOnStandardError", "cat PASSWORD_FILE; cat PASSWORD_FILE >&2; exit 4",
                    "ftlcd: password_command failed with exit status 4\n"},
        TScriptCase{"EndlessFirstLine", "yes | tr -d '\\n'",
                    "ftlcd: password_command printed a first line longer than 248 octets\n"}),
    [](const testing::TestParamInfo<TScriptCase>& info) { return info.param.name; });

// What the command started is ended with it at its limit, and does not outlive the program.
TEST_F(TCheckMailCommand, PasswordCommandsChildEndsAtTheLimit) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    WriteSettingsWithAWaitingChild(silent.serverPort());
    const TRun run = Run();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "ftlcd: password_command gave no answer within 10 s\n");
    const qint64 child = ChildPid();
    ASSERT_GT(child, 0);
    EXPECT_TRUE(support::Ended(child)) << "the command's child still runs";
}

// Its own session keeps the terminal's Ctrl-C from the command: ftlcd, ended by it, ends the
// command's group before it goes.
TEST_F(TCheckMailCommand, PasswordCommandsChildEndsWhenFtlcdIsInterrupted) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    WriteSettingsWithAWaitingChild(silent.serverPort());
    QProcess ftlcd;
    ftlcd.setProcessEnvironment(CheckMailEnvironment(FConfigHome.path()));
    ftlcd.start(FTLCD, {"--check-mail"});
    const QDeadlineTimer deadline(std::chrono::seconds(5));
    qint64 child = 0;
    while ((child = ChildPid()) == 0 && !deadline.hasExpired()) QThread::msleep(10);
    ASSERT_GT(child, 0);

    ::kill(static_cast<pid_t>(ftlcd.processId()), SIGINT);
    ASSERT_TRUE(ftlcd.waitForFinished(5000));
    EXPECT_EQ(ftlcd.exitStatus(), QProcess::CrashExit);  // ended by the signal, as before
    EXPECT_TRUE(support::Ended(child)) << "the command's child still runs";
}

TEST_F(TCheckMailCommand, MissingSettingsAreMadeAndNamed) {
    const TRun run = Run();
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.startsWith("ftlcd: " + SettingsPath() + ": [pop3] host is not set"))
        << run.err.toStdString();
    EXPECT_TRUE(QFile::exists(SettingsPath()));
}

// Made under umask 000, the folders are still the user's alone.
TEST_F(TCheckMailCommand, MadeFoldersArePrivateWhateverTheUmask) {
    const QString configHome = FConfigHome.path() + "/config";
    {
        const support::TUmask umask(0);
        EXPECT_EQ(RunIn(configHome).exitCode, 2);
    }
    EXPECT_EQ(support::ModeOf(configHome), 0700);
    EXPECT_EQ(support::ModeOf(configHome + "/ftlcd"), 0700);
    EXPECT_EQ(support::ModeOf(configHome + "/ftlcd/ftlcd.conf"), 0600);
}

// A FIFO no one writes to would hold open(2) for ever; a settings file others can write would
// run their password_command.
TEST_F(TCheckMailCommand, RefusesSettingsItCannotTrust) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(SettingsPath()).constData(), 0600), 0);
    TRun run = Run();
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err,
              "ftlcd: " + SettingsPath() + ": cannot be read: it is a FIFO, not a regular file\n");

    ASSERT_TRUE(QFile::remove(SettingsPath()));
    WriteSettings(1);
    ASSERT_EQ(::chmod(QFile::encodeName(SettingsFolder()).constData(), 0777), 0);
    run = Run();
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "ftlcd: " + SettingsPath() +
                           ": cannot be read: others can write its folder " + SettingsFolder() +
                           " (mode 0777)\n");
}

TEST_F(TCheckMailCommand, TakesNoOtherOption) {
    const TRun run = Run({"--check-mail", "--simulate"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.startsWith("ftlcd: --check-mail takes no other option"))
        << run.err.toStdString();
}

// The real time-outs: a server that takes the connection and never says a word.
TEST_F(TCheckMailCommand, GivesUpOnASilentServerWithin21Seconds) {
    QTcpServer silent;
    // The kernel completes the connection; nothing is ever accepted or sent.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    WriteSettings(silent.serverPort());
    const TRun run = Run();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("time-out: the exchange took over 20 s, waiting for the greeting"))
        << run.err.toStdString();
    EXPECT_GE(run.elapsedMs, 19900);
    EXPECT_LT(run.elapsedMs, 21000);
}

// A name server that never answers: support/with_own_names points the resolver at 127.0.0.1,
// where this binds port 53 and reads nothing. The lookup is given up at the connect limit, and
// the process does not wait at its exit for the lookup still running.
class TCheckMailCommandWithOwnNames : public TCheckMailCommand {};

TEST_F(TCheckMailCommandWithOwnNames, GivesUpOnASilentNameServerAtTheConnectLimit) {
    QUdpSocket nameServer;
    ASSERT_TRUE(nameServer.bind(QHostAddress::LocalHost, 53))
        << nameServer.errorString().toStdString();
    FHost = "mail.ftlcd.test";
    WriteSettings(110);
    const TRun run = Run();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "ftlcd: mail.ftlcd.test:110: time-out: the host name lookup took over 10 s\n");
    EXPECT_GE(run.elapsedMs, 9900);
    EXPECT_LT(run.elapsedMs, 12000);
}

}  // namespace
