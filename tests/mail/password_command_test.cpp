// The password command: the first line it prints, and a clear failure when it gives none.
#include "mail/password_command.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

const QString Secret = "s3cret-Pw";

struct TCommandCase {
    const char* name;
    QString command;
    // Empty when the command must fail.
    QString password;
    // The start of the error when it fails.
    QString error;

    friend void PrintTo(const TCommandCase& c, std::ostream* stream) { *stream << c.name; }
};

class TPasswordCommand : public testing::TestWithParam<TCommandCase> {};

TEST_P(TPasswordCommand, GivesTheFirstLineOrSaysWhyNot) {
    const TCommandCase& c = GetParam();
    // The fixture's name hides the class under test.
    ::TPasswordCommand command(c.command, 2s);
    const TPasswordRead read = WaitForPassword(command);
    EXPECT_EQ(read.password, c.password);
    if (c.error.isEmpty()) {
        EXPECT_EQ(read.error, "");
    } else {
        EXPECT_TRUE(read.error.startsWith(c.error)) << read.error.toStdString();
    }
    EXPECT_FALSE(read.error.contains(Secret)) << read.error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Commands, TPasswordCommand,
    testing::Values(
        TCommandCase{"Echo", "echo " + Secret, Secret, ""},
        TCommandCase{"FirstLineOnly", "printf '" + Secret + "\\nsecond\\n'", Secret, ""},
        TCommandCase{"CrlfLineEnd", "printf '" + Secret + "\\r\\n'", Secret, ""},
        TCommandCase{"NoLineEnd", "printf '" + Secret + "'", Secret, ""},
        TCommandCase{"SpacesAreKept", "printf ' pw with spaces \\n'", " pw with spaces ", ""},
        TCommandCase{"ShellSyntax", "p=" + Secret + "; echo \"$p\" | tr -d x", Secret, ""},
        TCommandCase{"Fails", "echo " + Secret + "; echo 'no key' >&2; exit 3", "",
                     "failed with exit status 3: no key"},
        TCommandCase{"PrintsNothing", "true", "", "printed no password"},
        TCommandCase{"FirstLineEmpty", "echo; echo " + Secret, "", "printed no password"},
        TCommandCase{"Killed", "kill -KILL $$", "", "was ended by a signal"},
        TCommandCase{"NeverEnds", "echo " + Secret + "; exec sleep 30", "",
                     "gave no answer within 2 s"}),
    [](const testing::TestParamInfo<TCommandCase>& info) { return info.param.name; });

}  // namespace
