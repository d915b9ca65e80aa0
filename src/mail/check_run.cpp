/*
 * Counts runs down to zero and lets the caller block in a local event loop until then.
 */
#include "mail/check_run.h"

#include <optional>

void TCheckWait::Ended() {
    if (--FLeft == 0) FLoop.quit();
}

void TCheckWait::Wait() {
    // When the runs have ended already, the loop must not start: a quit() that came before exec()
    // would not end it.
    if (FLeft > 0) FLoop.exec(QEventLoop::ExcludeUserInputEvents);
}

TMailCheckResult WaitForCheck(const TCheckStart& start) {
    TCheckWait wait(1);
    std::optional<TMailCheckResult> result;
    const std::unique_ptr<TCheckRun> run = start([&](const TMailCheckResult& found) {
        result = found;
        wait.Ended();
    });
    wait.Wait();
    return *result;
}
