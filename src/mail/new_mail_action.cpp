#include "mail/new_mail_action.h"

#include "mail/command_groups.h"
#include "mail/core/shown_text.h"
#include "mail/core/watch_settings.h"
#include "mail/seconds_text.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

#include <unistd.h>
#include <csignal>

#include <utility>

namespace {

// The command's exit status, with what the shell's own statuses mean, which say more than
// their number.
const char* ExitStatusText(int status) {
    switch (status) {
        case 126:
            return QT_TRANSLATE_NOOP("TNewMailAction",
                                     "%1 failed with exit status %2 (the command cannot be run)");
        case 127:
            return QT_TRANSLATE_NOOP("TNewMailAction",
                                     "%1 failed with exit status %2 (no such command)");
        default:
            return QT_TRANSLATE_NOOP("TNewMailAction", "%1 failed with exit status %2");
    }
}

QProcessEnvironment EnvironmentWith(const TNewMail& mail) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(NewCountVariable, QString::number(mail.count));
    environment.insert(AccountVariable, mail.account);
    environment.insert(FromVariable, mail.from);
    environment.insert(SubjectVariable, mail.subject);
    return environment;
}

}  // namespace

TNewMailAction::TNewMailAction(TFailed failed, std::chrono::milliseconds timeLimit, QString shell)
    : FFailed(std::move(failed)), FTimeLimit(timeLimit), FShell(std::move(shell)) {
    // A group and a session of its own, as the password command has: what the shell starts is
    // ended with it, and the terminal's Ctrl-C or hang-up reaches only ftlcd, which ends it.
    FProcess.setChildProcessModifier([] { ::setsid(); });
    FProcess.setStandardInputFile(QProcess::nullDevice());
    // Nothing it prints is kept, however much: it never fills a buffer, nor holds the command up.
    FProcess.setStandardOutputFile(QProcess::nullDevice());
    FProcess.setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(&FProcess, &QProcess::finished, &FProcess, [this] { Ended(); });
    QObject::connect(
        &FProcess, &QProcess::errorOccurred, &FProcess, [this](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart) return;
            FLimit.stop();
            // No end follows: the group taken at the start goes now.
            EndGroup();
            Fail(TActionError::FailedToStart,
                 QCoreApplication::translate("TNewMailAction", "%1 could not be started: %2: %3")
                     .arg(QString(OnNewMailKey.name), FShell, FProcess.errorString()));
        });
    FLimit.setSingleShot(true);
    FLimit.setTimerType(Qt::PreciseTimer);
    // The end is told once the shell has gone, by Ended.
    QObject::connect(&FLimit, &QTimer::timeout, &FLimit, [this] {
        FTimedOut = true;
        FProcess.kill();
        EndGroup();
    });
}

TNewMailAction::~TNewMailAction() {
    // Its end is not told: no one is left to tell.
    QObject::disconnect(&FProcess, nullptr, nullptr, nullptr);
    FLimit.stop();
    const bool running = Running();
    if (running) FProcess.kill();
    EndGroup();
    // Killed, the shell is gone at once; without the wait QProcess would warn of it.
    if (running) FProcess.waitForFinished();
}

void TNewMailAction::Run(const QString& command, const TNewMail& mail) {
    if (Running()) {
        Fail(TActionError::StillRunning,
             QCoreApplication::translate("TNewMailAction",
                                         "%1 was not run again: the last one still runs")
                 .arg(QString(OnNewMailKey.name)));
        return;
    }
    FTimedOut = false;
    FProcess.setProcessEnvironment(EnvironmentWith(mail));
    FLimit.start(FTimeLimit);
    FProcess.start(FShell, {"-c", command});
    if (Running()) {
        FGroup = FProcess.processId();
        KeepCommandGroup(static_cast<pid_t>(FGroup));
    }
}

void TNewMailAction::Ended() {
    FLimit.stop();
    EndGroup();
    if (FTimedOut) {
        Fail(TActionError::TimedOut,
             QCoreApplication::translate("TNewMailAction", "%1 was ended after running for %2")
                 .arg(QString(OnNewMailKey.name), SecondsText(FTimeLimit)));
    } else if (FProcess.exitStatus() != QProcess::NormalExit) {
        Fail(TActionError::Signalled,
             QCoreApplication::translate("TNewMailAction", "%1 was ended by a signal")
                 .arg(QString(OnNewMailKey.name)));
    } else if (const int status = FProcess.exitCode(); status != 0) {
        Fail(TActionError::Failed,
             QCoreApplication::translate("TNewMailAction", ExitStatusText(status))
                 .arg(QString(OnNewMailKey.name), QString::number(status)));
    }
}

void TNewMailAction::Fail(TActionError error, const QString& failure) {
    // The shell's path and Qt's words on it come from outside: cleaned here, where they meet.
    FFailed({error, ShownText(failure)});
}

void TNewMailAction::EndGroup() {
    if (FGroup == 0) return;
    ::kill(-static_cast<pid_t>(FGroup), SIGKILL);
    ForgetCommandGroup(static_cast<pid_t>(FGroup));
    FGroup = 0;
}
