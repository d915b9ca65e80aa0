#include "mail/password_command.h"

#include "mail/command_groups.h"
#include "mail/command_shell.h"
#include "mail/core/shown_text.h"
#include "mail/seconds_text.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <unistd.h>
#include <csignal>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Of the command's standard error only so much of the first line is shown.
constexpr qsizetype MaxErrorLineLength = 200;

QString TooLongError(qsizetype limit) {
    return QCoreApplication::translate("TPasswordCommand",
                                       "printed a first line longer than %1 octets")
        .arg(QString::number(limit));
}

// The octets as they are, a byte order mark included, so PASS sends what the command printed.
std::optional<QString> Utf8Text(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8(bytes);
    if (utf8.hasError()) return std::nullopt;
    return text;
}

}  // namespace

TPasswordCommand::TPasswordCommand(QString command, std::chrono::milliseconds timeLimit,
                                   qsizetype longestLine)
    : FCommand(std::move(command)),
      FTimeLimit(timeLimit),
      FOutput(longestLine),
      FError(MaxErrorLineLength) {
    // A group of its own, so what the shell starts (a gpg, a pinentry) is ended with it. A
    // session too: a background group that reads ftlcd's terminal is stopped until the limit,
    // while without a terminal that read fails at once.
    FProcess.setChildProcessModifier([] { ::setsid(); });
    QObject::connect(&FProcess, &QProcess::readyReadStandardOutput, &FProcess,
                     [this] { ReadOutput(); });
    QObject::connect(&FProcess, &QProcess::readyReadStandardError, &FProcess,
                     [this] { FError.Append(FProcess.readAllStandardError()); });
    QObject::connect(&FProcess, &QProcess::finished, &FProcess, [this] { Finish(Outcome()); });
    QObject::connect(
        &FProcess, &QProcess::errorOccurred, &FProcess, [this](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart) return;
            Finish(TPasswordRead::Failed(
                QCoreApplication::translate("TPasswordCommand", "%1 could not be started: %2")
                    .arg(QString(CommandShell), FProcess.errorString())));
        });
    FLimit.setSingleShot(true);
    FLimit.setTimerType(Qt::PreciseTimer);
    QObject::connect(&FLimit, &QTimer::timeout, &FLimit, [this] {
        Finish(TPasswordRead::Failed(
            QCoreApplication::translate("TPasswordCommand", "gave no answer within %1")
                .arg(SecondsText(FTimeLimit))));
    });
}

TPasswordCommand::~TPasswordCommand() {
    FDone = nullptr;
    Stop();
}

void TPasswordCommand::Start(TDone done) {
    FDone = std::move(done);
    FProcess.setStandardInputFile(QProcess::nullDevice());
    FLimit.start(FTimeLimit);
    FProcess.start(CommandShell, {"-c", FCommand});
    if (FProcess.state() != QProcess::NotRunning) {
        FGroup = FProcess.processId();
        KeepCommandGroup(static_cast<pid_t>(FGroup));
    }
}

// An endless first line is given up on at once; the rest of the output is read and dropped,
// so a command that prints on is never held up.
void TPasswordCommand::ReadOutput() {
    FOutput.Append(FProcess.readAllStandardOutput());
    if (FOutput.TooLong()) Finish(TPasswordRead::Failed(TooLongError(FOutput.limit())));
}

TPasswordRead TPasswordCommand::Outcome() const {
    if (FProcess.exitStatus() != QProcess::NormalExit) {
        return TPasswordRead::Failed(
            Failure(QCoreApplication::translate("TPasswordCommand", "was ended by a signal")));
    }
    if (FProcess.exitCode() != 0) {
        return TPasswordRead::Failed(
            Failure(QCoreApplication::translate("TPasswordCommand", "failed with exit status %1")
                        .arg(QString::number(FProcess.exitCode()))));
    }
    // A line too long has ended the run as it came.
    const QByteArray line = FOutput.Line();
    if (line.isEmpty())
        return TPasswordRead::Failed(
            QCoreApplication::translate("TPasswordCommand", "printed no password"));
    const std::optional<QString> password = Utf8Text(line);
    if (!password) {
        return TPasswordRead::Failed(QCoreApplication::translate(
            "TPasswordCommand", "printed a password that is not UTF-8"));
    }
    return TPasswordRead::Found(*password, TPasswordOrigin::Command);
}

// A line that holds what the command printed as its password is not shown: a command that
// failed may have put its password there too.
QString TPasswordCommand::Failure(const QString& how) const {
    const QByteArray line = FError.Line().trimmed();
    const QByteArray printed = FOutput.Line().trimmed();
    if (line.isEmpty() || (!printed.isEmpty() && line.contains(printed))) return how;
    const QString shown =
        ShownText(QString::fromLocal8Bit(line.first(std::min(line.size(), MaxErrorLineLength))));
    return how + ": " + shown + (FError.TooLong() ? "…" : "");
}

void TPasswordCommand::Finish(const TPasswordRead& read) {
    if (!FDone) return;
    const TDone done = std::exchange(FDone, nullptr);
    FLimit.stop();
    Stop();
    done(read);
}

void TPasswordCommand::Stop() {
    const bool running = FProcess.state() != QProcess::NotRunning;
    // The shell first, so it starts nothing more; then all it started that is still there,
    // also after the shell's own end.
    if (running) FProcess.kill();
    if (FGroup != 0) {
        ::kill(-static_cast<pid_t>(FGroup), SIGKILL);
        ForgetCommandGroup(static_cast<pid_t>(FGroup));
    }
    FGroup = 0;
    if (running) FProcess.waitForFinished();
}
