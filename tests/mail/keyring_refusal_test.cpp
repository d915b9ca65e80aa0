// A keyring's password the server refuses, through the account as the window checks it: the
// cause says to enter the password again in the settings dialog, which rewrites the entry.
#include "keyring/keyring.h"
#include "mail/mail_account.h"
#include "support/dovecot_server.h"
#include "support/linked_keyring.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

QString Told(const TAccountCheck& check) {
    return check.result.succeeded() ? "succeeded" : DescribeFailure(check.result.failure());
}

TEST(KeyringRefusal, SaysToEnterThePasswordAgain) {
    TDovecotServer dovecot;
    ASSERT_TRUE(dovecot.error().isEmpty()) << dovecot.error().toStdString();
    const QTemporaryDir folder;
    TMailAccount account(folder.filePath("ftlcd.conf"));
    QFile settings(account.SettingsPath());
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[pop3]\nhost=127.0.0.1\nport=" + QByteArray::number(dovecot.pop3Port()) +
                   "\nuser=" + TDovecotServer::User + "\n");
    settings.close();
    ASSERT_EQ(WriteKeyringPassword(KeyringAccount(TDovecotServer::User, "127.0.0.1"), "wrong"), "");

    const QString again =
        "enter the password again in Ustawienia poczty, which rewrites the keyring entry";
    EXPECT_EQ(Told(account.Check()),
              again + "; PASS refused by the server: [AUTH] Authentication failed.");
    EXPECT_EQ(Told(account.Check()), "the server refused this password: " + again);
}

}  // namespace
