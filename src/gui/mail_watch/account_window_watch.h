// The window's mail watch on the mail accounts: the watch itself
// (account_watch/account_mail_watch.h) and what the window asks the user while switching it on
// or when its settings are opened (gui/mail_watch/mail_switch_on.h).
#pragma once

#include "account_watch/account_mail_watch.h"
#include "gui/mail_watch.h"

class TAccountWindowWatch final : public TWindowMailWatch {
  public:
    // timeouts: each check's connection's, for every account.
    explicit TAccountWindowWatch(const TMailTimeouts& timeouts = {}) : FWatch(timeouts) {}

    TAccountMailWatch& Watch() override { return FWatch; }
    bool SwitchOn(QWidget* window) override;
    bool EditSettings(QWidget* window) override;

  private:
    bool SwitchAccountsOn(QWidget* window);

    TAccountMailWatch FWatch;
};
