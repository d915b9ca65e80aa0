#include "mail/account_checks.h"

#include <optional>
#include <vector>

QList<TAccountCheck> CheckAccounts(const QList<TMailAccount*>& accounts, int newestWanted) {
    TCheckWait wait(int(accounts.size()));
    std::vector<std::optional<TAccountCheck>> found(accounts.size());
    std::vector<std::unique_ptr<TCheckRun>> runs;
    runs.reserve(accounts.size());
    for (qsizetype i = 0; i < accounts.size(); ++i) {
        runs.push_back(accounts[i]->StartCheck(newestWanted, [&, i](const TAccountCheck& check) {
            found[i] = check;
            wait.Ended();
        }));
    }
    wait.Wait();
    QList<TAccountCheck> checks;
    for (const std::optional<TAccountCheck>& check : found) checks.append(*check);
    return checks;
}
