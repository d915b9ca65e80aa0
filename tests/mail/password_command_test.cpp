// The password command: the first line it prints, octet for octet, and a clear failure when it
// gives none; however much it prints, and whatever it starts, nothing of it outlives the run.
#include "mail/password_command.h"

#include "mail/pop3_command.h"

#include "support/process_end.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <optional>

namespace {

using namespace std::chrono_literals;

using support::Ended;

const QString Secret = "s3cret-Pw";

// Whatever the command printed, its failure fits a few lines of a terminal.
constexpr qsizetype LongestError = 300;

// A first line of the given length, for printf '%s'.
QString Octets(qsizetype length) {
    return QString(length, 'x');
}

// 100 MB on standard output, without a line end.
const QString HundredMegabytes = "head -c 100000000 /dev/zero | tr '\\0' x";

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
        EXPECT_TRUE(read.error.startsWith(c.error)) << read.error.left(LongestError).toStdString();
    }
    EXPECT_FALSE(read.error.contains(Secret)) << read.error.toStdString();
    EXPECT_LE(read.error.size(), LongestError);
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
                     "gave no answer within 2 s"},
        // PASS carries 248 octets of password; one more and the command line is too long.
        TCommandCase{"LongestPassword", "printf '%s\\n' " + Octets(MaxPasswordLength),
                     Octets(MaxPasswordLength), ""},
        TCommandCase{"LongestPasswordWithCrlf", "printf '%s\\r\\n' " + Octets(MaxPasswordLength),
                     Octets(MaxPasswordLength), ""},
        TCommandCase{"LineTooLong", "printf '%s\\n' " + Octets(MaxPasswordLength + 1), "",
                     "printed a first line longer than 248 octets"},
        TCommandCase{"EndlessLine", HundredMegabytes, "",
                     "printed a first line longer than 248 octets"},
        // The octets reach PASS as printed: a byte order mark stays, what is not UTF-8 fails.
        TCommandCase{"PolishLetters", "printf 'has\\305\\202o\\n'", QString::fromUtf8("hasło"), ""},
        TCommandCase{"ByteOrderMark", "printf '\\357\\273\\277pw\\n'",
                     QString(QChar(0xFEFF)) + "pw", ""},
        TCommandCase{"NotUtf8", "printf 'pw\\377\\n'", "", "printed a password that is not UTF-8"},
        // What it says on standard error is shown cleaned, cut short, and never with the
        // password it printed.
        TCommandCase{"ErrorWithControls",
                     "printf '\\033]0;title\\007\\033[2Jno key\\342\\200\\256 won\\n' >&2; exit 3",
                     "", "failed with exit status 3: ?]0;title??[2Jno key? won"},
        TCommandCase{"PasswordOnStandardError",
                     "echo " + Secret + "; echo " + Secret + " >&2; exit 3", "",
                     "failed with exit status 3"},
        TCommandCase{"PasswordInTheErrorLine",
                     "echo " + Secret + "; echo \"wrong key for " + Secret + "\" >&2; exit 3", "",
                     "failed with exit status 3"},
        TCommandCase{"EndlessErrorLine", HundredMegabytes + " >&2; exit 3", "",
                     "failed with exit status 3: xxxxxxxx"}),
    [](const testing::TestParamInfo<TCommandCase>& info) { return info.param.name; });

// The command is stopped once its first line is too long: it gets to write little more than
// the pipe holds, where unbounded reading would take all it writes until the time limit.
TEST(PasswordCommand, StopsAnEndlessLineAtOnce) {
    QTemporaryDir folder;
    const QString counter = folder.filePath("written");
    // Counts the kilobytes written so far.
    ::TPasswordCommand command(
        "i=0; while printf '%1024s' x; do i=$((i+1)); echo $i > '" + counter + "'; done", 2s);
    const TPasswordRead read = WaitForPassword(command);
    EXPECT_EQ(read.error, "printed a first line longer than 248 octets");
    QFile written(counter);
    const int kilobytes = written.open(QIODevice::ReadOnly) ? written.readAll().toInt() : 0;
    EXPECT_LT(kilobytes, 1024);
}

// What the command starts, in life a gpg or a pinentry, goes with it.
class TCommandWithAChild : public testing::Test {
  protected:
    QString Command() const { return "sleep 30 & echo $! > '" + PidFile() + "'; wait"; }
    QString PidFile() const { return FFolder.filePath("child"); }

    // The child's process id, once the command has written it.
    qint64 Child() const {
        QFile file(PidFile());
        if (!file.open(QIODevice::ReadOnly)) return 0;
        return file.readAll().trimmed().toLongLong();
    }

    QTemporaryDir FFolder;
};

TEST_F(TCommandWithAChild, EndsAtTheTimeLimit) {
    ::TPasswordCommand command(Command(), 500ms);
    const TPasswordRead read = WaitForPassword(command);
    EXPECT_EQ(read.error, "gave no answer within 0.5 s");
    const qint64 child = Child();
    ASSERT_GT(child, 0);
    EXPECT_TRUE(Ended(child)) << "the command's child still runs";
}

// A child left running by a command that answered is not the run's result either.
TEST_F(TCommandWithAChild, EndsWithTheCommandThatAnswered) {
    ::TPasswordCommand command("sleep 30 & echo $! > '" + PidFile() + "'; echo " + Secret, 2s);
    const TPasswordRead read = WaitForPassword(command);
    EXPECT_EQ(read.password, Secret);
    const qint64 child = Child();
    ASSERT_GT(child, 0);
    EXPECT_TRUE(Ended(child)) << "the command's child still runs";
}

// As when the check fails first, or the program exits.
TEST_F(TCommandWithAChild, EndsWhenTheCommandIsGivenUp) {
    auto command = std::make_unique<::TPasswordCommand>(Command(), 20s);
    std::optional<TPasswordRead> read;
    command->Start([&](const TPasswordRead& given) { read = given; });
    const QDeadlineTimer deadline(10s);
    while (Child() == 0 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    const qint64 child = Child();
    ASSERT_GT(child, 0);
    command.reset();
    EXPECT_FALSE(read) << "a command given up has no answer";
    EXPECT_TRUE(Ended(child)) << "the command's child still runs";
}

}  // namespace
