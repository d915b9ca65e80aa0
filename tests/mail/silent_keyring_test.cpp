// The stored password where the keyring never answers (a Secret Service that replies to no
// call, started by with_silent_secret_service): the read is given up at its limit, with a
// cause, as a keyring that cannot be reached, and the next read starts afresh.
#include "mail/stored_password.h"
#include "support/linked_keyring.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(SilentKeyring, ReadIsGivenUpAtItsLimit) {
    TMailSettings settings;
    settings.server.host = "localhost";
    settings.user = "ola";
    for (int read = 0; read < 2; ++read) {
        TStoredPassword source(settings, 250ms);
        const TPasswordRead given = WaitForPassword(source);
        EXPECT_TRUE(given.password.isEmpty());
        EXPECT_EQ(given.error, "no password_command, and the keyring gave no answer within 0.25 s");
    }
}

}  // namespace
