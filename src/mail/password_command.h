// The password (or access token), printed by a command of the user's, as msmtp's passwordeval
// does: the secret stays in the user's keyring or password store instead of a settings file.
#pragma once

#include "mail/first_line.h"
#include "mail/password_source.h"
#include "mail/pop3_command.h"

#include <QProcess>
#include <QString>
#include <QTimer>

#include <chrono>

inline constexpr std::chrono::milliseconds PasswordCommandTimeLimit = std::chrono::seconds(10);

// Runs command with /bin/sh -c, in a process group of its own, and takes the first line of its
// standard output (without the line end), at most timeLimit after the start. The password is
// that line's octets as printed: a line that is not UTF-8, or longer than longestLine octets
// (the login's limit, mail/secret_limits.h), fails. Every failure is Failed; its text never holds
// anything the command printed on standard output.
class TPasswordCommand final : public TPasswordSource {
  public:
    explicit TPasswordCommand(QString command,
                              std::chrono::milliseconds timeLimit = PasswordCommandTimeLimit,
                              qsizetype longestLine = MaxPasswordLength);
    // A command still running is killed with all it started.
    ~TPasswordCommand() override;

    void Start(TDone done) override;

  private:
    void ReadOutput();
    // What the ended command gave.
    TPasswordRead Outcome() const;
    // How the command ended, with the first line of its standard error when that helps.
    QString Failure(const QString& how) const;
    void Finish(const TPasswordRead& read);
    void Stop();

    const QString FCommand;
    const std::chrono::milliseconds FTimeLimit;
    QProcess FProcess;
    QTimer FLimit;
    TFirstLine FOutput;
    TFirstLine FError;
    // The shell's process id, which names its group, until the group has been ended.
    qint64 FGroup = 0;
    // Empty before the start and once done has been called.
    TDone FDone;
};
