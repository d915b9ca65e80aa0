// The mail watch on the mail accounts: the checks of every account the settings file holds, run
// side by side (mail/mail_account.h), the IMAP news connection beside each (mail/mail_news.h),
// and the command on new mail. What the window asks the user for it is
// gui/mail_watch/account_window_watch.h's.
#pragma once

#include "announcer/mail_watch.h"
#include "mail/mail_account.h"
#include "mail/mail_news.h"
#include "mail/new_mail_action.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The watch's account of that number, made when it has none: where the settings dialog's checks
// and saved passwords of each account go.
using TAccountsByNumber = std::function<TMailAccount&(int number)>;

class TAccountMailWatch final : public TMailWatch {
  public:
    // timeouts: each check's connection's, for every account.
    explicit TAccountMailWatch(const TMailTimeouts& timeouts = {});
    ~TAccountMailWatch() override;

    TWatchCheck Check(int newestWanted) override;
    QString InboxWindowTitle() const override;
    int Interval() const override;
    void FollowNews() override;
    void StopNews() override;
    void OnNews(TNewsHandlers handlers) override;
    void Announced(const TWatchCheck& check) override;
    void OnActionFailed(std::function<void(const QString& failure)> failed) override;
    bool ClearWhenRead() const override;

    // Keeps an account for each number, in their order, the first always; an account taken
    // out of the file goes with its news connection, once no question to the user holds it.
    void KeepAccounts(const QList<int>& numbers);
    // Asks the user (the settings dialog, the password prompt), who is lent the accounts by
    // number meanwhile: the window's tick goes on under a modal dialog, and its checks must not
    // free an account the dialog is checking.
    bool WhileLent(const std::function<bool()>& asking);
    // The account of that number, made when there is none.
    TMailAccount& Numbered(int number);
    TAccountsByNumber ByNumber();

  private:
    // One mailbox of the watch: where its checks go, its news connection and its line of the
    // tooltip.
    struct TWatchedAccount {
        TWatchedAccount(int number, const TMailTimeouts& timeouts);
        TMailAccount account;
        // Gone before the account.
        std::unique_ptr<TMailNews> news;
        // Its last check succeeded: the news follows the settings it logged in with.
        bool succeeded = false;
        // Its last check or dropped news connection, with the time.
        QString lastCheck;
    };

    std::unique_ptr<TWatchedAccount> Made(int number);
    // The line of the account's last check or drop, at the time now.
    QString Line(const TWatchedAccount& watched, const QString& description) const;
    // The tooltip: each account's line.
    QString LastChecks() const;

    const TMailTimeouts FTimeouts;
    std::vector<std::unique_ptr<TWatchedAccount>> FAccounts;
    // The questions to the user under way, and the accounts taken out of the file meanwhile.
    int FLent = 0;
    std::vector<std::unique_ptr<TWatchedAccount>> FTakenOut;
    TNewsHandlers FOnNews;
    std::function<void(const QString& failure)> FOnActionFailed;
    // The command on new mail, at most one at a time, and the newest message of the last check,
    // which it is told also when the window asked for none.
    TNewMailAction FAction;
    TWatchMessage FNewestForAction;

  public:
    // The first account, [watch] protocol's [pop3] or [imap], and its news connection: the
    // watch's rhythm and inbox window are its settings'.
    TMailAccount& Account;
    std::unique_ptr<TMailNews>& News;
};
