// Where the password is found without asking: password_command first, else the keyring. Runs
// beside GNOME Keyring on a private session bus (tests/keyring/with_secret_service).
#include "mail/stored_password.h"
#include "keyring/keyring.h"
#include "support/linked_keyring.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

TMailSettings Settings(const QString& passwordCommand) {
    TMailSettings settings;
    settings.server.host = "localhost";
    settings.user = "ola";
    settings.passwordCommand = passwordCommand;
    return settings;
}

TEST(StoredPassword, CommandComesBeforeTheKeyring) {
    ASSERT_EQ(WriteKeyringPassword(KeyringAccount("ola", "localhost"), "z-pęku"), "");
    const TStoredPasswordRead read = ReadStoredPassword(Settings("echo z-polecenia"));
    EXPECT_EQ(read.status, TStoredPasswordRead::Found);
    EXPECT_EQ(read.password, "z-polecenia");
}

TEST(StoredPassword, KeyringWhenNoCommand) {
    ASSERT_EQ(WriteKeyringPassword(KeyringAccount("ola", "localhost"), "z-pęku"), "");
    const TStoredPasswordRead read = ReadStoredPassword(Settings(""));
    EXPECT_EQ(read.status, TStoredPasswordRead::Found);
    EXPECT_EQ(read.password, "z-pęku");
}

TEST(StoredPassword, FailingCommandIsNotPassedOverForTheKeyring) {
    ASSERT_EQ(WriteKeyringPassword(KeyringAccount("ola", "localhost"), "z-pęku"), "");
    const TStoredPasswordRead read = ReadStoredPassword(Settings("echo tajne; exit 3"));
    EXPECT_EQ(read.status, TStoredPasswordRead::Failed);
    EXPECT_TRUE(read.password.isEmpty());
    EXPECT_EQ(read.error, "password_command failed with exit status 3");
}

TEST(StoredPassword, NothingStoredSaysWhereItLooked) {
    TMailSettings settings = Settings("");
    settings.user = "nikt";
    const TStoredPasswordRead read = ReadStoredPassword(settings);
    EXPECT_EQ(read.status, TStoredPasswordRead::NotStored);
    EXPECT_EQ(read.error,
              "no password_command, and the keyring holds no password for nikt@localhost");
}

}  // namespace
