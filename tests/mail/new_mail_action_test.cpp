// The command on new mail: the news reaches it in its environment and nowhere else; however it
// ends (or does not), the end is told in words for the user, and nothing it started outlives
// it; whatever it prints, the caller's memory and event loop are untouched.
#include "mail/new_mail_action.h"

#include "support/process_end.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <optional>
#include <vector>

namespace {

using namespace std::chrono_literals;

using support::Ended;

// For the commands that are to run into their limit; the others have the real one, which a
// loaded machine cannot reach.
constexpr std::chrono::milliseconds ShortLimit = 1s;

// News with its message unknown.
const TNewMail OneNew{.count = 1, .account = {}, .from = {}, .subject = {}};

// Far more than the runner itself allocates.
constexpr qint64 MostGrowthKilobytes = 32 * 1024;

// This process's resident memory.
qint64 ResidentKilobytes() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

class TNewMailAction : public testing::Test {
  protected:
    // The fixture's name hides the class under test.
    using TAction = ::TNewMailAction;

    TAction::TFailed Record() {
        return [this](const TActionFailure& failure) { FFailures.push_back(failure); };
    }

    // Lets the event loop run until the command has ended; false when it has not within the
    // wait, far beyond any limit a case sets.
    static bool WaitForEnd(const TAction& action) {
        const QDeadlineTimer deadline(20s);
        while (action.Running()) {
            if (deadline.hasExpired()) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }

    QString FilePath(const QString& name) const { return FFolder.filePath(name); }
    QByteArray FileContent(const QString& name) const {
        QFile file(FilePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The process id a command wrote to a file, once it is there.
    qint64 WrittenPid(const QString& name) const {
        const QDeadlineTimer deadline(10s);
        while (FileContent(name).trimmed().isEmpty() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return FileContent(name).trimmed().toLongLong();
    }

    QTemporaryDir FFolder;
    std::vector<TActionFailure> FFailures;
};

TEST_F(TNewMailAction, FindsTheNewsInItsEnvironment) {
    TAction action(Record());
    const QString out = FilePath("news");
    action.Run(
        "printf '%s\\n' \"$FTLCD_NEW\" \"$FTLCD_ACCOUNT\" \"$FTLCD_FROM\" \"$FTLCD_SUBJECT\" "
        "> '" +
            out + "'",
        {.count = 3, .account = "dom", .from = "Żaneta Łęcka", .subject = "Zebranie = 10:00"});
    ASSERT_TRUE(WaitForEnd(action));
    EXPECT_TRUE(FFailures.empty()) << FFailures.front().text.toStdString();
    EXPECT_EQ(QString::fromUtf8(FileContent("news")), "3\ndom\nŻaneta Łęcka\nZebranie = 10:00\n");
}

// A sender or subject is text the command gets, never shell code it runs, whatever it holds.
TEST_F(TNewMailAction, NewsWithShellSyntaxRunsNothing) {
    TAction action(Record());
    const QString subject =
        "$(touch made-by-subst) `touch made-by-backquotes` ; touch made-by-semi";
    const QString from = "'; touch made-by-quote; ' \" && touch made-by-and";
    // The command as a user writes it, the variables in double quotes.
    action.Run(
        "cd '" + FFolder.path() + "' && printf '%s|%s' \"$FTLCD_FROM\" \"$FTLCD_SUBJECT\" > seen",
        {.count = 1, .account = {}, .from = from, .subject = subject});
    ASSERT_TRUE(WaitForEnd(action));
    EXPECT_TRUE(FFailures.empty()) << FFailures.front().text.toStdString();
    EXPECT_EQ(QString::fromUtf8(FileContent("seen")), from + "|" + subject);
    EXPECT_EQ(QDir(FFolder.path()).entryList(QDir::Files), QStringList{"seen"});
}

struct TEndCase {
    const char* name;
    QString command;
    TActionError error;
    QString text;
};

TEST_F(TNewMailAction, EndIsToldWithItsCause) {
    for (const TEndCase& c : {
             TEndCase{"Succeeds", "true", TActionError::None, ""},
             TEndCase{"Fails", "echo 'no display' >&2; exit 3", TActionError::Failed,
                      "on_new_mail failed with exit status 3"},
             TEndCase{"NoSuchCommand", "no-such-command-for-ftlcd", TActionError::Failed,
                      "on_new_mail failed with exit status 127 (no such command)"},
             TEndCase{"Killed", "kill -KILL $$", TActionError::Signalled,
                      "on_new_mail was ended by a signal"},
             TEndCase{"NeverEnds", "exec sleep 30", TActionError::TimedOut,
                      "on_new_mail was ended after running for 1 s"},
         }) {
        FFailures.clear();
        TAction action(Record(),
                       c.error == TActionError::TimedOut ? ShortLimit : NewMailActionTimeLimit);
        action.Run(c.command, OneNew);
        ASSERT_TRUE(WaitForEnd(action)) << c.name;
        if (c.error == TActionError::None) {
            EXPECT_TRUE(FFailures.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(FFailures.size(), 1u) << c.name;
        EXPECT_EQ(FFailures[0].error, c.error) << c.name;
        EXPECT_EQ(FFailures[0].text, c.text) << c.name;
    }
}

TEST_F(TNewMailAction, ShellThatCannotBeStartedIsTold) {
    TAction action(Record(), NewMailActionTimeLimit, FilePath("no-such-shell"));
    action.Run("true", OneNew);
    ASSERT_TRUE(WaitForEnd(action));
    ASSERT_EQ(FFailures.size(), 1u);
    EXPECT_EQ(FFailures[0].error, TActionError::FailedToStart);
    const QString start = "on_new_mail could not be started: " + FilePath("no-such-shell") + ": ";
    EXPECT_TRUE(FFailures[0].text.startsWith(start)) << FFailures[0].text.toStdString();
}

// A start that failed keeps no group for ftlcd's end: however often the shell was missing, a
// command that does start is still ended with ftlcd.
TEST_F(TNewMailAction, FailedStartsKeepNoGroup) {
    // ftlcd is a child of this test, so that the signal ends it alone.
    const pid_t ftlcd = ::fork();
    ASSERT_GE(ftlcd, 0);
    if (ftlcd == 0) {
        TAction missing([](const TActionFailure&) {}, NewMailActionTimeLimit,
                        FilePath("no-such-shell"));
        for (int i = 0; i < 32; ++i) {
            missing.Run("true", OneNew);
            WaitForEnd(missing);
        }
        TAction action([](const TActionFailure&) {});
        action.Run("sleep 30 & echo $! > '" + FilePath("child") + "'; wait", OneNew);
        WrittenPid("child");
        std::raise(SIGTERM);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(ftlcd, &status, 0), ftlcd);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    const qint64 pid = WrittenPid("child");
    ASSERT_GT(pid, 0);
    const bool ended = Ended(pid);
    if (!ended) ::kill(pid_t(pid), SIGKILL);
    EXPECT_TRUE(ended) << "the command's child outlived ftlcd";
}

// What the command starts goes with it: at the limit, when its shell ends, and when the runner
// goes, as when ftlcd ends.
TEST_F(TNewMailAction, NothingItStartedOutlivesIt) {
    struct TCase {
        const char* name;
        QString command;
        std::chrono::milliseconds limit;
        // The runner is dropped while the command runs.
        bool dropped;
    };
    const QString child = "sleep 30 & echo $! > '" + FilePath("child") + "'";
    for (const TCase& c :
         {TCase{"AtTheLimit", child + "; wait", ShortLimit, false},
          TCase{"WhenTheShellEnds", child, NewMailActionTimeLimit, false},
          TCase{"WhenTheRunnerGoes", child + "; wait", NewMailActionTimeLimit, true}}) {
        QFile::remove(FilePath("child"));
        FFailures.clear();
        std::optional<TAction> action(std::in_place, Record(), c.limit);
        action->Run(c.command, OneNew);
        const qint64 pid = WrittenPid("child");
        ASSERT_GT(pid, 0) << c.name;
        if (c.dropped) {
            action.reset();
            EXPECT_TRUE(FFailures.empty()) << c.name << ": a command given up is not told";
        } else {
            ASSERT_TRUE(WaitForEnd(*action)) << c.name;
        }
        EXPECT_TRUE(Ended(pid)) << c.name << ": the command's child still runs";
    }
}

// Its output is never read into the caller's memory, and the caller's events go on meanwhile.
TEST_F(TNewMailAction, EndlessOutputCostsTheCallerNothing) {
    for (const QString& command : {QString("yes"), QString("yes >&2")}) {
        FFailures.clear();
        TAction action(Record(), ShortLimit);
        int ticksWhileRunning = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] { ticksWhileRunning += action.Running(); });
        tick.start(10ms);
        const qint64 before = ResidentKilobytes();
        action.Run(command, OneNew);
        ASSERT_TRUE(WaitForEnd(action)) << command.toStdString();
        ASSERT_EQ(FFailures.size(), 1u) << command.toStdString();
        EXPECT_EQ(FFailures[0].error, TActionError::TimedOut) << command.toStdString();
        EXPECT_GT(ticksWhileRunning, 0) << command.toStdString();
        // Read and kept, a second of it would be hundreds of megabytes.
        EXPECT_LT(ResidentKilobytes() - before, MostGrowthKilobytes) << command.toStdString();
    }
}

// One at a time: an announcement while the last command runs is not run, and that is told; the
// one running goes on.
TEST_F(TNewMailAction, SecondRunWhileTheFirstRunsIsSkipped) {
    TAction action(Record());
    action.Run("exec sleep 30", OneNew);
    ASSERT_TRUE(action.Running());
    action.Run("touch '" + FilePath("second") + "'", OneNew);
    ASSERT_EQ(FFailures.size(), 1u);
    EXPECT_EQ(FFailures[0].error, TActionError::StillRunning);
    EXPECT_EQ(FFailures[0].text, "on_new_mail was not run again: the last one still runs");
    EXPECT_TRUE(action.Running());
    EXPECT_FALSE(QFile::exists(FilePath("second")));
}

}  // namespace
