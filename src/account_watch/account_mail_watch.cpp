/*
 * Keeps a mail account and its news connection for each number in the settings file and makes one
 * TWatchCheck out of all their checks. Check first brings FAccounts in line with the file, then
 * runs the checks and leaves in each entry whether it succeeded and its tooltip line. FollowNews
 * and LastChecks read these later, and Announced falls back on the message Check saved, so Check
 * comes before them. Account and News refer into the first entry, which must therefore never be
 * replaced.
 */
#include "account_watch/account_mail_watch.h"

#include "account_watch/newest_messages.h"
#include "mail/account_checks.h"

#include <QStringList>

#include <algorithm>

TAccountMailWatch::TWatchedAccount::TWatchedAccount(int number, const TMailTimeouts& timeouts)
    : account(SettingsFilePath(), number), news(std::make_unique<TMailNews>(account)) {
    account.IdPOP3.SetTimeouts(timeouts);
    account.IdIMAP4.SetTimeouts(timeouts);
}

// Members are initialised in the order the header declares them. KeepAccounts, called for Account,
// already uses FTimeouts, FAccounts and FLent, so Account and News must stay declared after these.
TAccountMailWatch::TAccountMailWatch(const TMailTimeouts& timeouts)
    : FTimeouts(timeouts),
      FAction([this](const TActionFailure& failure) {
          if (FOnActionFailed) FOnActionFailed(failure.text);
      }),
      Account([this]() -> TMailAccount& {
          KeepAccounts({FirstMailAccount});
          return FAccounts.front()->account;
      }()),
      News(FAccounts.front()->news) {}

TAccountMailWatch::~TAccountMailWatch() = default;

// Moves the entries' pointers, not the entries, so references to a kept account stay valid. With
// accounts 1, 2, 3 and numbers 1, 3, 4, the first and third move over, 4 is made and 2 is left
// behind.
void TAccountMailWatch::KeepAccounts(const QList<int>& numbers) {
    std::vector<std::unique_ptr<TWatchedAccount>> kept;
    for (const int number : numbers) {
        const auto found = std::find_if(FAccounts.begin(), FAccounts.end(),
                                        // One kept already is no longer there.
                                        [number](const auto& watched) {
                                            return watched && watched->account.Number() == number;
                                        });
        if (found != FAccounts.end()) {
            kept.push_back(std::move(*found));
            continue;
        }
        kept.push_back(Made(number));
    }
    for (auto& takenOut : FAccounts) {
        // With nothing lent, what is left behind is freed by the assignment below. Otherwise it is
        // parked with its news stopped, until WhileLent ends.
        if (!takenOut || FLent == 0) continue;
        takenOut->news->Stop();
        FTakenOut.push_back(std::move(takenOut));
    }
    FAccounts = std::move(kept);
}

bool TAccountMailWatch::WhileLent(const std::function<bool()>& asking) {
    ++FLent;
    const bool answer = asking();
    // Questions may nest, so only the end of the outermost one frees the parked accounts.
    if (--FLent == 0) FTakenOut.clear();
    return answer;
}

std::unique_ptr<TAccountMailWatch::TWatchedAccount> TAccountMailWatch::Made(int number) {
    auto made = std::make_unique<TWatchedAccount>(number, FTimeouts);
    TWatchedAccount* const watched = made.get();
    // The news is its own connections' context, so they end with it. The handlers are looked up at
    // each signal, so those OnNews sets later also reach accounts made earlier.
    QObject::connect(watched->news.get(), &TMailNews::MailboxChanged, watched->news.get(), [this] {
        if (FOnNews.changed) FOnNews.changed();
    });
    QObject::connect(watched->news.get(), &TMailNews::Dropped, watched->news.get(),
                     [this, watched](const TAccountCheck& drop) {
                         watched->lastCheck =
                             Line(*watched, DescribeCheck(drop, TCheckReader::Watch));
                         if (FOnNews.dropped) FOnNews.dropped(LastChecks());
                     });
    return made;
}

TMailAccount& TAccountMailWatch::Numbered(int number) {
    for (const auto& watched : FAccounts) {
        if (watched->account.Number() == number) return watched->account;
    }
    // Until the next check reads which accounts the file holds.
    FAccounts.push_back(Made(number));
    // The reference outlasts a growing vector, as the account itself is on the heap.
    return FAccounts.back()->account;
}

TWatchCheck TAccountMailWatch::Check(int newestWanted) {
    KeepAccounts(ReadMailAccountNumbers(Account.SettingsPath()));
    QList<TMailAccount*> accounts;
    for (const auto& watched : FAccounts) accounts.append(&watched->account);
    // The command on new mail is told the newest message's sender and subject.
    const bool actionWanted = !Account.Settings().onNewMail.isEmpty();
    // A window that wants 0 messages still has 1 fetched when there is a command.
    const int asked = actionWanted ? std::max(newestWanted, 1) : newestWanted;
    const QList<TAccountCheck> checks = CheckAccounts(accounts, asked);

    TWatchCheck found;
    found.succeeded = true;
    const bool tagged = FAccounts.size() > 1;
    QList<TMailboxNewest> newest;
    for (qsizetype i = 0; i < checks.size(); ++i) {
        const TAccountCheck& check = checks[i];
        // Results and accounts are paired by position, in the order the pointers were passed.
        TWatchedAccount& watched = *FAccounts[std::size_t(i)];
        watched.succeeded = check.result.succeeded();
        watched.lastCheck = Line(watched, DescribeCheck(check, TCheckReader::Watch));
        if (!watched.succeeded) {
            // One failure marks the whole check as failed, yet the others still count: 2, a
            // failure and 3 give 5 and not succeeded.
            found.succeeded = false;
            // Only this account's news lets go of the refused login.
            if (LoginRefused(check.result.failure())) watched.news->Stop();
            continue;
        }
        found.count += check.result.count();
        newest.append(
            {tagged ? AccountTag(watched.account.Settings()) : QString(), check.result.newest()});
    }
    found.newest = NewestOfAll(newest, asked);
    // Taken before the list is cut, as the cut may leave it empty; a default message when nothing
    // was found.
    FNewestForAction = found.newest.value(0);
    // The window gets no more than it asked for.
    found.newest.resize(std::min<qsizetype>(found.newest.size(), newestWanted));
    found.description = LastChecks();
    return found;
}

TAccountsByNumber TAccountMailWatch::ByNumber() {
    return [this](int number) -> TMailAccount& { return Numbered(number); };
}

QString TAccountMailWatch::Line(const TWatchedAccount& watched, const QString& description) const {
    // With one account the line is the check's alone, as the tooltip has always shown it.
    return StampedLine(description,
                       FAccounts.size() == 1 ? QString() : AccountTag(watched.account.Settings()));
}

QString TAccountMailWatch::LastChecks() const {
    QStringList lines;
    for (const auto& watched : FAccounts) {
        if (!watched->lastCheck.isEmpty()) lines.append(watched->lastCheck);
    }
    return lines.join('\n');
}

QString TAccountMailWatch::InboxWindowTitle() const {
    return Account.InboxWindowTitle();
}

int TAccountMailWatch::Interval() const {
    return Account.Interval();
}

// An account whose last check failed, or that has had none, is passed over; its connection is left
// as it is.
void TAccountMailWatch::FollowNews() {
    for (const auto& watched : FAccounts) {
        if (watched->succeeded) watched->news->Follow(watched->account.Settings());
    }
}

void TAccountMailWatch::StopNews() {
    for (const auto& watched : FAccounts) watched->news->Stop();
}

void TAccountMailWatch::OnNews(TNewsHandlers handlers) {
    FOnNews = std::move(handlers);
}

void TAccountMailWatch::Announced(const TWatchCheck& check) {
    const QString& command = Account.Settings().onNewMail;
    if (command.isEmpty()) return;
    // The check's list is empty when the window asked for no messages; the saved message stands
    // in.
    const TWatchMessage newest = check.newest.value(0, FNewestForAction);
    FAction.Run(command, {.count = check.count,
                          .account = newest.tag,
                          .from = newest.from,
                          .subject = newest.subject});
}

void TAccountMailWatch::OnActionFailed(std::function<void(const QString& failure)> failed) {
    FOnActionFailed = std::move(failed);
}

bool TAccountMailWatch::ClearWhenRead() const {
    return Account.Settings().clearWhenRead;
}
