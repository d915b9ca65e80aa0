// A mailbox check under way, for checks that run side by side: started with what it calls once
// it has ended, and driven by its socket's signals in whatever event loop runs. The synchronous
// checks wait for one in a local loop of their own (WaitForCheck).
#pragma once

#include "mail/mail_check_result.h"

#include <QEventLoop>

#include <functional>
#include <memory>

// Called once with what the check found; it must not destroy the run that calls it.
using TCheckDone = std::function<void(const TMailCheckResult&)>;

// Destroying a run gives its check up: the connection is closed and done is never called.
class TCheckRun {
  public:
    TCheckRun() = default;
    TCheckRun(const TCheckRun&) = delete;
    TCheckRun& operator=(const TCheckRun&) = delete;
    virtual ~TCheckRun() = default;
};

// Starts a run with done; done may be called before the run is returned.
using TCheckStart = std::function<std::unique_ptr<TCheckRun>(TCheckDone done)>;

// A local event loop that takes no user input, so a window stays painted but sees the wait as
// one step: waited in until each of the runs it was made for has ended.
class TCheckWait {
  public:
    explicit TCheckWait(int runs) : FLeft(runs) {}
    // One run has ended; may come before Wait.
    void Ended();
    void Wait();

  private:
    QEventLoop FLoop;
    int FLeft;
};

// Runs the check start starts to its end in a local event loop that takes no user input, so a
// window stays painted but sees the check as one step.
TMailCheckResult WaitForCheck(const TCheckStart& start);
