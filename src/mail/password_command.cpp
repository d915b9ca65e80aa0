#include "mail/password_command.h"

#include "mail/seconds_text.h"

#include <utility>

namespace {

const char Shell[] = "/bin/sh";

// What the command said on standard error, its first line, to help the user mend it.
QString FirstErrorLine(QProcess& process) {
    const QString text = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    const QString line = text.section('\n', 0, 0).trimmed();
    return line.isEmpty() ? QString() : ": " + line;
}

}  // namespace

TPasswordCommand::TPasswordCommand(QString command, std::chrono::milliseconds timeLimit)
    : FCommand(std::move(command)), FTimeLimit(timeLimit) {
    QObject::connect(&FProcess, &QProcess::readyReadStandardOutput, &FProcess,
                     [this] { ReadOutput(); });
    QObject::connect(&FProcess, &QProcess::finished, &FProcess, [this] {
        if (FDone) Finish(Outcome());
    });
    QObject::connect(
        &FProcess, &QProcess::errorOccurred, &FProcess, [this](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart || !FDone) return;
            Finish({{}, QString(Shell) + " could not be started: " + FProcess.errorString()});
        });
    FLimit.setSingleShot(true);
    FLimit.setTimerType(Qt::PreciseTimer);
    QObject::connect(&FLimit, &QTimer::timeout, &FLimit, [this] {
        Finish({{}, "gave no answer within " + SecondsText(FTimeLimit)});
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
    FProcess.start(Shell, {"-c", FCommand});
}

// Only the first line is kept, so a command that prints endlessly cannot fill memory.
void TPasswordCommand::ReadOutput() {
    const QByteArray bytes = FProcess.readAllStandardOutput();
    if (FLineEnded) return;
    const qsizetype lineFeed = bytes.indexOf('\n');
    FFirstLine += bytes.first(lineFeed < 0 ? bytes.size() : lineFeed);
    FLineEnded = lineFeed >= 0;
}

TPasswordRead TPasswordCommand::Outcome() {
    if (FProcess.exitStatus() != QProcess::NormalExit) {
        return {{}, "was ended by a signal" + FirstErrorLine(FProcess)};
    }
    if (FProcess.exitCode() != 0) {
        return {{},
                "failed with exit status " + QString::number(FProcess.exitCode()) +
                    FirstErrorLine(FProcess)};
    }
    ReadOutput();
    if (FFirstLine.endsWith('\r')) FFirstLine.chop(1);
    if (FFirstLine.isEmpty()) return {{}, "printed no password"};
    return {QString::fromUtf8(FFirstLine), {}};
}

void TPasswordCommand::Finish(const TPasswordRead& read) {
    const TDone done = std::exchange(FDone, nullptr);
    FLimit.stop();
    Stop();
    done(read);
}

void TPasswordCommand::Stop() {
    if (FProcess.state() == QProcess::NotRunning) return;
    FProcess.kill();
    FProcess.waitForFinished();
}
