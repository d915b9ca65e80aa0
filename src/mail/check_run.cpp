#include "mail/check_run.h"

#include <QEventLoop>

#include <optional>

TMailCheckResult WaitForCheck(const TCheckStart& start) {
    QEventLoop loop;
    std::optional<TMailCheckResult> result;
    const std::unique_ptr<TCheckRun> run = start([&](const TMailCheckResult& found) {
        result = found;
        loop.quit();
    });
    if (!result) loop.exec(QEventLoop::ExcludeUserInputEvents);
    return *result;
}
