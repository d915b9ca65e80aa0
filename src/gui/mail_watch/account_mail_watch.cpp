/*
 * Lets the window watch one mail account: switching on and editing go through the dialogs, checks
 * go to Account, and News reports what happens between checks. Check puts the account's result
 * into the window's terms and sets the newest message aside in FNewestForAction, which Announced
 * later hands to the command on new mail. OnNews and OnActionFailed store the window's handlers,
 * which may still be unset when something happens.
 */
#include "gui/mail_watch/account_mail_watch.h"

#include "gui/mail_watch/mail_switch_on.h"

#include <algorithm>

TAccountMailWatch::TAccountMailWatch()
    : News(std::make_unique<TMailNews>(Account)), FAction([this](const TActionFailure& failure) {
          if (FOnActionFailed) FOnActionFailed(failure.text);
      }) {
    // News is also the context object, so both connections end with it. FOnNews is looked up when
    // a signal arrives, so OnNews may be called later, or again.
    QObject::connect(News.get(), &TMailNews::MailboxChanged, News.get(), [this] {
        if (FOnNews.changed) FOnNews.changed();
    });
    QObject::connect(News.get(), &TMailNews::Dropped, News.get(),
                     [this](const TAccountCheck& drop) {
                         if (FOnNews.dropped)
                             FOnNews.dropped(DescribeCheck(drop, TCheckReader::Watch));
                     });
}

TAccountMailWatch::~TAccountMailWatch() = default;

bool TAccountMailWatch::SwitchOn(QWidget* window) {
    return SwitchMailOn(window, Account);
}

bool TAccountMailWatch::EditSettings(QWidget* window) {
    return EditMailSettings(window, Account);
}

TWatchCheck TAccountMailWatch::Check(int newestWanted) {
    // The command on new mail is told the newest message's sender and subject.
    const bool actionWanted = !Account.Settings().onNewMail.isEmpty();
    // With a command set and newestWanted 0, one message is asked for, kept in FNewestForAction,
    // then cut from found.newest by the resize to min(1, 0) = 0.
    const TAccountCheck check =
        Account.Check(actionWanted ? std::max(newestWanted, 1) : newestWanted);
    TWatchCheck found;
    found.succeeded = check.result.succeeded();
    // Reset before the outcome is looked at, so a failed check leaves no earlier message for the
    // command.
    FNewestForAction = {};
    if (found.succeeded) {
        found.count = check.result.count();
        for (const TMailMessage& message : check.result.newest())
            found.newest.append({.tag = {}, .from = message.from, .subject = message.subject});
        // The window gets no more than it asked for.
        FNewestForAction = found.newest.value(0);
        found.newest.resize(std::min<qsizetype>(found.newest.size(), newestWanted));
    } else {
        found.loginRefused = LoginRefused(check.result.failure());
    }
    found.description = DescribeCheck(check, TCheckReader::Watch);
    return found;
}

QString TAccountMailWatch::InboxWindowTitle() const {
    return Account.InboxWindowTitle();
}

int TAccountMailWatch::Interval() const {
    return Account.Interval();
}

void TAccountMailWatch::FollowNews() {
    News->Follow(Account.Settings());
}

void TAccountMailWatch::StopNews() {
    News->Stop();
}

void TAccountMailWatch::OnNews(TNewsHandlers handlers) {
    FOnNews = std::move(handlers);
}

void TAccountMailWatch::Announced(const TWatchCheck& check) {
    const QString& command = Account.Settings().onNewMail;
    if (command.isEmpty()) return;
    // A check that carries no messages falls back on the one the last Check kept.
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
