// Where the password is found without asking: password_command first, else the keyring. Runs
// beside GNOME Keyring on a private session bus (tests/keyring/with_secret_service).
#include "mail/stored_password.h"
#include "keyring/keyring.h"
#include "support/linked_keyring.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

// Host and user match the account "ola" at "localhost" that the tests write to the keyring, so an
// entry is there to be found. An empty passwordCommand counts as none.
TMailSettings Settings(const QString& passwordCommand) {
    TMailSettings settings;
    settings.server.host = "localhost";
    settings.user = "ola";
    settings.passwordCommand = passwordCommand;
    return settings;
}

TPasswordRead ReadStored(const TMailSettings& settings) {
    TStoredPassword source(settings);
    return WaitForPassword(source);
}

// The two sources hold different passwords, so the result shows which one answered. The keyring
// write returns an empty string on success, and ASSERT_EQ ends the test if the entry was not
// stored. The newline that echo adds is not part of the password.
TEST(StoredPassword, CommandComesBeforeTheKeyring) {
    ASSERT_EQ(WriteKeyringPassword(KeyringAccount("ola", "localhost"), "z-pęku"), "");
    const TPasswordRead read = ReadStored(Settings("echo z-polecenia"));
    EXPECT_EQ(read.status, TPasswordStatus::Found);
    EXPECT_EQ(read.password, "z-polecenia");
}

TEST(StoredPassword, KeyringWhenNoCommand) {
    ASSERT_EQ(WriteKeyringPassword(KeyringAccount("ola", "localhost"), "z-pęku"), "");
    const TPasswordRead read = ReadStored(Settings(""));
    EXPECT_EQ(read.status, TPasswordStatus::Found);
    EXPECT_EQ(read.password, "z-pęku");
}

// The command prints "tajne" before it exits with 3, and a usable keyring entry exists. Neither
// may become the password, and the error gives the exit status without the printed text.
TEST(StoredPassword, FailingCommandIsNotPassedOverForTheKeyring) {
    ASSERT_EQ(WriteKeyringPassword(KeyringAccount("ola", "localhost"), "z-pęku"), "");
    const TPasswordRead read = ReadStored(Settings("echo tajne; exit 3"));
    EXPECT_EQ(read.status, TPasswordStatus::Failed);
    EXPECT_TRUE(read.password.isEmpty());
    EXPECT_EQ(read.error, "password_command failed with exit status 3");
}

// The entry is looked up as the settings have it, and told cleaned. A token, which only a helper
// gives, is told to come from one.
TEST(StoredPassword, NothingStoredSaysWhereItLooked) {
    const QString tokenHelper =
        "no password_command: set it to a token helper such as pizauth or "
        "oama (" FTLCD_INSTALLED_WINDOW_GUIDE " lists examples under OAuth2); ";
    // No test here stores an entry for these users. In the second case the escape byte stays in
    // the user for the lookup and becomes '?' only in the message.
    const struct {
        QString user;
        TMailAuth auth;
        QString error;
    } cases[] = {
        {"nikt", TMailAuth::Password,
         "no password_command, and the keyring holds no password for nikt@localhost"},
        {"ni\x1b[2Jkt", TMailAuth::Password,
         "no password_command, and the keyring holds no password for ni?[2Jkt@localhost"},
        {"nikt", TMailAuth::OAuth2,
         tokenHelper + "the keyring holds no password for nikt@localhost"},
    };
    for (const auto& c : cases) {
        TMailSettings settings = Settings("");
        settings.user = c.user;
        settings.auth = c.auth;
        const TPasswordRead read = ReadStored(settings);
        // The user is added to a failure's output to tell which case it came from.
        EXPECT_EQ(read.status, TPasswordStatus::NotStored) << c.user.toStdString();
        EXPECT_EQ(read.error, c.error);
    }
}

}  // namespace
