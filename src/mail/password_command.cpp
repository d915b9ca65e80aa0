#include "mail/password_command.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace {

const char Shell[] = "/bin/sh";

// What the command said on standard error, its first line, to help the user mend it.
QString FirstErrorLine(QProcess& process) {
    const QString text = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    const QString line = text.section('\n', 0, 0).trimmed();
    return line.isEmpty() ? QString() : ": " + line;
}

}  // namespace

TPasswordRead RunPasswordCommand(const QString& command, std::chrono::milliseconds timeLimit) {
    QProcess process;
    QEventLoop loop;
    QTimer limit;
    QByteArray firstLine;
    bool lineEnded = false;
    bool timedOut = false;

    // Only the first line is kept, so a command that prints endlessly cannot fill memory.
    const auto readOutput = [&] {
        const QByteArray bytes = process.readAllStandardOutput();
        if (lineEnded) return;
        const qsizetype lineFeed = bytes.indexOf('\n');
        firstLine += bytes.first(lineFeed < 0 ? bytes.size() : lineFeed);
        lineEnded = lineFeed >= 0;
    };
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, readOutput);
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) loop.quit();
    });
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });

    process.setStandardInputFile(QProcess::nullDevice());
    process.start(Shell, {"-c", command});
    limit.start(timeLimit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (timedOut) {
        process.kill();
        process.waitForFinished();
        return {{}, "gave no answer within " + QString::number(timeLimit.count() / 1000.0) + " s"};
    }
    if (process.error() == QProcess::FailedToStart) {
        return {{}, QString(Shell) + " could not be started: " + process.errorString()};
    }
    if (process.exitStatus() != QProcess::NormalExit) {
        return {{}, "was ended by a signal" + FirstErrorLine(process)};
    }
    if (process.exitCode() != 0) {
        return {{},
                "failed with exit status " + QString::number(process.exitCode()) +
                    FirstErrorLine(process)};
    }
    readOutput();
    if (firstLine.endsWith('\r')) firstLine.chop(1);
    if (firstLine.isEmpty()) return {{}, "printed no password"};
    return {QString::fromUtf8(firstLine), {}};
}
