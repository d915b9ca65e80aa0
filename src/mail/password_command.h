// The POP3 password, printed by a command of the user's, as msmtp's passwordeval does: the
// password stays in the user's keyring or password store instead of a settings file.
#pragma once

#include "mail/password_source.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTimer>

#include <chrono>

inline constexpr std::chrono::milliseconds PasswordCommandTimeLimit = std::chrono::seconds(10);

// Runs command with /bin/sh -c and takes the first line of its standard output (without the
// line end), at most timeLimit after the start. Errors never hold anything the command printed
// on standard output.
class TPasswordCommand final : public TPasswordSource {
  public:
    explicit TPasswordCommand(QString command,
                              std::chrono::milliseconds timeLimit = PasswordCommandTimeLimit);
    // A command still running is killed.
    ~TPasswordCommand() override;

    void Start(TDone done) override;

  private:
    void ReadOutput();
    // What the ended command gave.
    TPasswordRead Outcome();
    void Finish(const TPasswordRead& read);
    void Stop();

    const QString FCommand;
    const std::chrono::milliseconds FTimeLimit;
    QProcess FProcess;
    QTimer FLimit;
    QByteArray FFirstLine;
    bool FLineEnded = false;
    // Empty before the start and once done has been called.
    TDone FDone;
};
