// The window's mail watch on the mail account: its checks (mail/mail_account.h), the IMAP news
// connection beside them (mail/mail_news.h) and what the window asks the user while switching
// the watch on (gui/mail_watch/mail_switch_on.h).
#pragma once

#include "gui/mail_watch.h"
#include "mail/mail_account.h"
#include "mail/mail_news.h"
#include "mail/new_mail_action.h"

#include <memory>

class TAccountMailWatch final : public TMailWatch {
  public:
    TAccountMailWatch();
    ~TAccountMailWatch() override;

    bool SwitchOn(QWidget* window) override;
    bool EditSettings(QWidget* window) override;
    TWatchCheck Check(int newestWanted) override;
    QString InboxWindowTitle() const override;
    int Interval() const override;
    void FollowNews() override;
    void StopNews() override;
    void OnNews(TNewsHandlers handlers) override;
    void Announced(const TWatchCheck& check) override;
    void OnActionFailed(std::function<void(const QString& failure)> failed) override;
    bool ClearWhenRead() const override;

    // Where the checks go: the settings, the password and the POP3 and IMAP clients.
    TMailAccount Account;
    // With IMAP, the server's news of the mailbox between checks; gone before the account.
    std::unique_ptr<TMailNews> News;

  private:
    TNewsHandlers FOnNews;
    std::function<void(const QString& failure)> FOnActionFailed;
    // The command on new mail, at most one at a time, and the newest message of the last check,
    // which it is told also when the window asked for none.
    TNewMailAction FAction;
    TWatchMessage FNewestForAction;
};
