// The user's command on new mail ([watch] on_new_mail), e.g. a desktop notification or a sound.
// It learns of the news from its environment alone, never from its command line, so that a
// sender or a subject cannot carry shell syntax into it. It runs beside the window, which never
// waits for it: without input, its output dropped, in a process group and session of its own
// that is ended with ftlcd (mail/command_groups.h), with all it started, when the shell ends, at
// its time limit, and when the runner goes. One runs at a time.
#pragma once

#include "mail/command_shell.h"

#include <QProcess>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>

inline constexpr std::chrono::milliseconds NewMailActionTimeLimit = std::chrono::seconds(10);

// Where the command finds the news.
inline constexpr char NewCountVariable[] = "FTLCD_NEW";
inline constexpr char AccountVariable[] = "FTLCD_ACCOUNT";
inline constexpr char FromVariable[] = "FTLCD_FROM";
inline constexpr char SubjectVariable[] = "FTLCD_SUBJECT";

// The announcement: the count and the newest unseen message, cleaned where it entered; a part
// not known is empty.
struct TNewMail {
    qint32 count = 0;
    QString account;  // the message's account's tag, empty with one account
    QString from;
    QString subject;
};

enum class TActionError {
    None,
    StillRunning,   // the last command had not ended: this one was not started
    FailedToStart,  // the shell could not be started
    Failed,         // a non-zero exit status
    Signalled,      // ended by a signal from elsewhere
    TimedOut,       // still running at the time limit, and ended
};

struct TActionFailure {
    TActionError error = TActionError::None;
    // For the user, cleaned.
    QString text;
};

class TNewMailAction {
  public:
    using TFailed = std::function<void(const TActionFailure&)>;

    // failed is told each failure: from within Run when the command is not started, otherwise
    // from the event loop once it has ended.
    explicit TNewMailAction(TFailed failed,
                            std::chrono::milliseconds timeLimit = NewMailActionTimeLimit,
                            QString shell = CommandShell);
    TNewMailAction(const TNewMailAction&) = delete;
    TNewMailAction& operator=(const TNewMailAction&) = delete;
    // A command still running is ended with all it started, and not told.
    ~TNewMailAction();

    // Starts command with mail in its environment and returns at once.
    void Run(const QString& command, const TNewMail& mail);
    bool Running() const { return FProcess.state() != QProcess::NotRunning; }

  private:
    void Ended();
    void Fail(TActionError error, const QString& failure);
    // Ends what the command left in its group.
    void EndGroup();

    const TFailed FFailed;
    const std::chrono::milliseconds FTimeLimit;
    const QString FShell;
    QProcess FProcess;
    QTimer FLimit;
    // The shell's process id, which names its group, until the group has been ended.
    qint64 FGroup = 0;
    bool FTimedOut = false;
};
