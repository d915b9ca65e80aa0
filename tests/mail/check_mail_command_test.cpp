// ftlcd --check-mail as a user or a script runs it: without a display server, with the mail
// settings under XDG_CONFIG_HOME, the count on standard output or the cause on standard error.
// The password shows up in neither.
#include "support/dovecot_server.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUdpSocket>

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

    QString SettingsFolder() const { return FConfigHome.path() + "/ftlcd"; }
    QString SettingsPath() const { return SettingsFolder() + "/ftlcd.conf"; }

    void WriteSettings(quint16 port, const QByteArray& user = TDovecotServer::User,
                       const QByteArray& passwordCommand = {}) {
        QFile settings(SettingsPath());
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write("[pop3]\nhost=" + FHost + "\nport=" + QByteArray::number(port) +
                       "\nuser=" + user + "\npassword_command=" +
                       (passwordCommand.isEmpty()
                            ? "cat " + QFile::encodeName(FConfigHome.path()) + "/password"
                            : passwordCommand) +
                       "\n");
    }

    TRun Run(const QStringList& arguments = {"--check-mail"}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            environment.remove(name);
        }
        environment.insert("XDG_CONFIG_HOME", FConfigHome.path());
        QProcess ftlcd;
        ftlcd.setProcessEnvironment(environment);
        QElapsedTimer clock;
        clock.start();
        ftlcd.start(FTLCD, arguments);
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
    const QByteArray passwordFile = QFile::encodeName(FConfigHome.path()) + "/password";
    for (const QByteArray& command :
         {"cat " + passwordFile, "\"sleep 0.3; cat " + passwordFile + "\""}) {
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
                                   ": PASS refused by the server: [AUTH] Authentication failed."))
        << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(wrong));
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

TEST_F(TCheckMailCommand, MissingSettingsAreMadeAndNamed) {
    const TRun run = Run();
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.startsWith("ftlcd: " + SettingsPath() + ": [pop3] host is not set"))
        << run.err.toStdString();
    EXPECT_TRUE(QFile::exists(SettingsPath()));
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
