// ftlcd --check-mail with no password_command: it takes the password from the keyring.
#include "keyring/keyring.h"
#include "support/dovecot_server.h"
#include "support/linked_keyring.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Runs ftlcd as a child process against a Dovecot server with two messages, under settings that
// name no password command. The test process stores the password through its linked keyring and
// the child looks it up by user and host, so both must reach the same keyring. WriteSettings needs
// the folder and server port that SetUp has checked, and must come before Run.
class TCheckMailKeyring : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(FDovecot.error().isEmpty()) << FDovecot.error().toStdString();
        ASSERT_TRUE(FDovecot.FillMaildrop(2));
        ASSERT_TRUE(QDir().mkpath(FConfigHome.path() + "/ftlcd"));
    }

    // Each case its own host name for the server, so the keyring entries stay apart.
    void WriteSettings(const QByteArray& host) {
        QFile settings(FConfigHome.path() + "/ftlcd/ftlcd.conf");
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[pop3]\nhost=" + host +
                       "\nport=" + QByteArray::number(FDovecot.pop3Port()) +
                       "\nuser=" + TDovecotServer::User + "\n");
    }

    // The exit status, with standard output and error.
    int Run(QString& out, QString& err) {
        QProcess ftlcd;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Only the settings folder is redirected; the rest is inherited, including the session bus
        // address through which a Secret Service is found.
        environment.insert("XDG_CONFIG_HOME", FConfigHome.path());
        ftlcd.setProcessEnvironment(environment);
        ftlcd.start(FTLCD, {"--check-mail"});
        // EXPECT, because gtest's ASSERT macros need a function that returns void.
        EXPECT_TRUE(ftlcd.waitForFinished(60000));
        out = QString::fromLocal8Bit(ftlcd.readAllStandardOutput());
        err = QString::fromLocal8Bit(ftlcd.readAllStandardError());
        return ftlcd.exitCode();
    }

    TDovecotServer FDovecot;
    QTemporaryDir FConfigHome;
};

TEST_F(TCheckMailKeyring, TakesThePasswordFromTheKeyring) {
    WriteSettings("127.0.0.1");
    // The host must be spelled as in the settings, since it is part of the key.
    ASSERT_EQ(WriteKeyringPassword(KeyringAccount(TDovecotServer::User, "127.0.0.1"),
                                   TDovecotServer::Password),
              "");
    QString out, err;
    EXPECT_EQ(Run(out, err), 0) << err.toStdString();
    EXPECT_EQ(out, "2\n");
}

TEST_F(TCheckMailKeyring, SaysWhereItLookedWhenNoneIsStored) {
    WriteSettings("localhost");
    QString out, err;
    EXPECT_EQ(Run(out, err), 1);
    EXPECT_EQ(err, "ftlcd: no password_command, and the keyring holds no password for " +
                       QString(TDovecotServer::User) + "@localhost\n");
}

}  // namespace
