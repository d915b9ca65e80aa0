// The account's news connection beside its checks: with IMAP, one connection idles on the
// mailbox (mail/imap_news.h) and says at once when the server reports news, so the watch checks
// then rather than at the end of its interval. It follows the settings of the checks that
// succeed, so it never sends a password that no check has had accepted; a password it finds
// refused is kept as the checks' are, and nothing sends it again. POP3 has no news to wait for:
// with it, nothing is connected.
#pragma once

#include "mail/imap_news.h"
#include "mail/mail_account.h"

#include <QByteArray>
#include <QObject>

#include <memory>
#include <optional>

class TMailNews : public QObject {
    Q_OBJECT

  public:
    explicit TMailNews(TMailAccount& account, const TImapNewsTimings& timings = {},
                       QObject* parent = nullptr);
    ~TMailNews() override;

    // Idles with these settings; goes on idling when they are those it idles with already.
    void Follow(const TMailSettings& settings);
    // Nothing connected, until the next Follow.
    void Stop();

  signals:
    void MailboxChanged();
    // The connection failed or was dropped, and is made again after the back-off: the failure
    // as a check's, with the server idled on.
    void Dropped(const TAccountCheck& drop);

  private:
    void GaveUp(const TMailFailure& failure);

    TMailAccount& FAccount;
    const TImapNewsTimings FTimings;
    // The settings idled with, while a connection is kept.
    std::optional<TMailSettings> FSettings;
    // The hash of the secret the connection sent last.
    QByteArray FSent;
    // A child of this object: a stopped one still waiting for its deleteLater goes with it.
    std::unique_ptr<TImapNews> FConnection;
};
