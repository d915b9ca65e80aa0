#include "mail/mail_account.h"

#include "keyring/keyring.h"
#include "mail/core/shown_text.h"

#include <QCoreApplication>

namespace {

// Which server, which user and which protocol a refused password is kept for.
QString AccountKey(const TMailSettings& settings) {
    return QString::number(int(settings.server.protocol)) + ":" + settings.user + "@" +
           settings.server.host + ":" + QString::number(settings.server.port);
}

TAccountCheck Failed(const TMailSettings& settings, TMailFailureCause cause,
                     const QString& detail = {}, TMailAdvice advice = TMailAdvice::None) {
    return {TMailCheckResult::Failed({cause, TSessionStep::Password, detail, {}, advice}),
            settings.server};
}

// The stored password, else, when none is stored, the one given in this run.
class TAccountPassword final : public TPasswordSource {
  public:
    TAccountPassword(const TMailSettings& settings, std::optional<QString> runPassword)
        : FStored(settings), FRunPassword(std::move(runPassword)) {}

    void Start(TDone done) override {
        FStored.Start([this, done = std::move(done)](const TPasswordRead& read) {
            const bool given = read.status == TPasswordStatus::NotStored && FRunPassword;
            done(given ? TPasswordRead::Found(*FRunPassword) : read);
        });
    }

  private:
    TStoredPassword FStored;
    const std::optional<QString> FRunPassword;
};

// Passes a source's password on and keeps its hash: what the check actually sent.
class TSentPassword final : public TPasswordSource {
  public:
    // Keeps references to refused and sent, so both must outlive this source.
    TSentPassword(std::unique_ptr<TPasswordSource> source, const TRefusedPasswords& refused,
                  QString account, QByteArray& sent)
        : FSource(std::move(source)),
          FRefused(refused),
          FAccount(std::move(account)),
          FSent(sent) {}

    void Start(TDone done) override {
        FSource->Start([this, done = std::move(done)](const TPasswordRead& read) {
            if (read.found()) FSent = FRefused.Hash(FAccount, read.password);
            done(read);
        });
    }

  private:
    std::unique_ptr<TPasswordSource> FSource;
    const TRefusedPasswords& FRefused;
    const QString FAccount;
    QByteArray& FSent;
};

// "host:port" of the server a failed check names, cleaned (ShownText); empty when the failure is
// the password source's own or the settings', which no server had a part in.
QString FailedServer(const TAccountCheck& check) {
    if (check.result.succeeded()) return {};
    switch (check.result.failure().cause) {
        case TMailFailureCause::PasswordUnavailable:
        case TMailFailureCause::UnusableSettings:
            return {};
        default:
            // The host stays raw to be dialled; here it is first put into words.
            return ShownText(check.server.host) + ":" + QString::number(check.server.port);
    }
}

// The window's last-check line for a count, one pattern for each number and protocol, e.g. "3
// unseen messages".
QString WatchCount(qint32 count, TMailProtocol protocol) {
    const QString number = QString::number(count);
    if (protocol == TMailProtocol::Imap) {
        return count == 1
                   ? QCoreApplication::translate("TMailAccount", "%1 unseen message").arg(number)
                   : QCoreApplication::translate("TMailAccount", "%1 unseen messages").arg(number);
    }
    return count == 1 ? QCoreApplication::translate("TMailAccount", "%1 message").arg(number)
                      : QCoreApplication::translate("TMailAccount", "%1 messages").arg(number);
}

}  // namespace

// One check of the account, from the password read after a refusal to the end of the exchange,
// without a wait of its own, so that the accounts' checks run side by side.
class TAccountCheckRun final : public TCheckRun {
  public:
    TAccountCheckRun(TMailAccount& account, TMailSettings settings, int newestWanted,
                     TAccountDone done);

    // passwordFirst: the password is read before connecting, as after a refusal.
    void Start(std::unique_ptr<TPasswordSource> source, bool passwordFirst);

  private:
    void PasswordRead(const TPasswordRead& read);
    void Connect(std::unique_ptr<TPasswordSource> source);
    void Ended(const TMailCheckResult& result);

    TMailAccount& FAccount;
    const TMailSettings FSettings;
    const QString FAccountKey;
    const int FNewestWanted;
    const bool FRefusedBefore;
    const TAccountDone FDone;
    // The source read before connecting, kept until the run ends: it is the one calling back.
    std::unique_ptr<TPasswordSource> FFirstSource;
    // The hash of the secret the exchange sent.
    QByteArray FSent;
    std::unique_ptr<TCheckRun> FRun;
};

QString DescribeCheck(const TAccountCheck& check, TCheckReader reader) {
    if (check.result.succeeded()) {
        const qint32 count = check.result.count();
        switch (reader) {
            case TCheckReader::Watch:
                return WatchCount(count, check.server.protocol);
            case TCheckReader::Command:
                return QString::number(count);
            case TCheckReader::Dialog:
                return QCoreApplication::translate("TMailAccount", "Wiadomości w skrzynce: %1")
                    .arg(QString::number(count));
        }
    }
    const TMailFailure& failure = check.result.failure();
    const QString server = FailedServer(check);
    switch (reader) {
        case TCheckReader::Watch:
            if (server.isEmpty())
                return QCoreApplication::translate("TMailAccount", "failed: %1")
                    .arg(DescribeFailure(failure));
            return QCoreApplication::translate("TMailAccount", "failed: %1 (%2)")
                .arg(DescribeFailure(failure), server);
        case TCheckReader::Command:
            return (server.isEmpty() ? QString() : OutsideText(server) + ": ") +
                   OutsideText(DescribeFailure(failure));
        case TCheckReader::Dialog:
            return failure.cause == TMailFailureCause::PasswordUnavailable
                       ? QCoreApplication::translate("TMailAccount", "Brak hasła: %1")
                             .arg(failure.detail)
                       : QCoreApplication::translate("TMailAccount", "Błąd: %1")
                             .arg(DescribeFailure(failure));
    }
    return {};
}

TMailAccount::TMailAccount(QString settingsPath, int number)
    : FSettingsPath(std::move(settingsPath)), FNumber(number) {
    // Until a read succeeds, the settings name no more than the account.
    FSettings.account = number;
}

TMailSettingsRead TMailAccount::ReadSettings() {
    TMailSettingsRead read = ReadMailSettings(FSettingsPath, FNumber);
    if (read.settings) FSettings = *read.settings;
    return read;
}

TPasswordRead TMailAccount::FindPassword(const TMailSettings& settings) const {
    return WaitForPassword(*StoredOrGiven(settings));
}

void TMailAccount::GivePassword(const TMailSettings& settings, const QString& password) {
    FRunPasswords[KeyringEntry(settings)] = password;
}

void TMailAccount::StorePassword(const TMailSettings& settings, const QString& password) {
    // Without a keyring the password is kept for this run only.
    WriteKeyringPassword(KeyringEntry(settings), password);
    GivePassword(settings, password);
}

TAccountCheck TMailAccount::Check(int newestWanted) {
    const TMailSettingsRead read = ReadSettings();
    if (!read.settings) return Failed(FSettings, TMailFailureCause::UnusableSettings, read.error);
    return Check(FSettings, std::nullopt, false, newestWanted);
}

std::unique_ptr<TPasswordSource> TMailAccount::StoredOrGiven(const TMailSettings& settings) const {
    const auto given = FRunPasswords.constFind(KeyringEntry(settings));
    return std::make_unique<TAccountPassword>(
        settings, given == FRunPasswords.cend() ? std::nullopt : std::optional(*given));
}

std::unique_ptr<TPasswordSource> TMailAccount::SecretSource(const TMailSettings& settings,
                                                            QByteArray& sent) const {
    return std::make_unique<TSentPassword>(StoredOrGiven(settings), FRefused, AccountKey(settings),
                                           sent);
}

void TMailAccount::Refused(const TMailSettings& settings, const QByteArray& sent) {
    const QString account = AccountKey(settings);
    FRefused.Record(account, sent);
    // A refused password the user gave is forgotten: switching on asks again.
    const auto run = FRunPasswords.constFind(KeyringEntry(settings));
    if (run != FRunPasswords.cend() && FRefused.Hash(account, *run) == sent)
        FRunPasswords.erase(run);
}

TAccountCheck TMailAccount::Check(const TMailSettings& settings,
                                  const std::optional<QString>& typed, bool passwordFirst,
                                  int newestWanted) {
    return {WaitForCheck([&](const TCheckDone& done) {
                return StartCheck(settings, typed, passwordFirst, newestWanted,
                                  [done](const TAccountCheck& found) { done(found.result); });
            }),
            settings.server};
}

std::unique_ptr<TCheckRun> TMailAccount::StartCheck(int newestWanted, TAccountDone done) {
    const TMailSettingsRead read = ReadSettings();
    if (!read.settings) {
        done(Failed(FSettings, TMailFailureCause::UnusableSettings, read.error));
        return std::make_unique<TCheckRun>();
    }
    return StartCheck(FSettings, std::nullopt, false, newestWanted, std::move(done));
}

std::unique_ptr<TCheckRun> TMailAccount::StartCheck(const TMailSettings& settings,
                                                    const std::optional<QString>& typed,
                                                    bool passwordFirst, int newestWanted,
                                                    TAccountDone done) {
    auto run = std::make_unique<TAccountCheckRun>(*this, settings, newestWanted, std::move(done));
    run->Start(typed ? std::make_unique<TReadyPassword>(*typed) : StoredOrGiven(settings),
               passwordFirst);
    return run;
}

std::unique_ptr<TCheckRun> TMailAccount::StartRun(const TMailSettings& settings,
                                                  std::unique_ptr<TPasswordSource> password,
                                                  int newestWanted, TCheckDone done) {
    switch (settings.server.protocol) {
        case TMailProtocol::Pop3:
            return IdPOP3.Start(settings.server, settings.user, std::move(password), settings.auth,
                                newestWanted, std::move(done));
        case TMailProtocol::Imap:
            return IdIMAP4.Start(settings.server, settings.mailbox, settings.user, settings.auth,
                                 std::move(password), newestWanted, std::move(done));
    }
    done(TMailCheckResult::Failed(
        {TMailFailureCause::UnusableSettings, TSessionStep::Connect,
         QCoreApplication::translate("TMailAccount", "unknown protocol")}));
    return std::make_unique<TCheckRun>();
}

TAccountCheckRun::TAccountCheckRun(TMailAccount& account, TMailSettings settings, int newestWanted,
                                   TAccountDone done)
    : FAccount(account),
      FSettings(std::move(settings)),
      FAccountKey(AccountKey(FSettings)),
      FNewestWanted(newestWanted),
      FRefusedBefore(account.FRefused.HoldsAny(FAccountKey)),
      FDone(std::move(done)) {}

void TAccountCheckRun::Start(std::unique_ptr<TPasswordSource> source, bool passwordFirst) {
    // The password normally comes while the client connects; after a refusal it is read first,
    // and the server is asked only when it has changed.
    if (!FRefusedBefore && !passwordFirst) {
        Connect(std::move(source));
        return;
    }
    FFirstSource = std::move(source);
    FFirstSource->Start([this](const TPasswordRead& read) { PasswordRead(read); });
}

void TAccountCheckRun::PasswordRead(const TPasswordRead& read) {
    if (!read.found()) {
        // Nothing stored: the password given in this run was the refused one.
        FDone(FRefusedBefore && read.status == TPasswordStatus::NotStored
                  ? Failed(FSettings, TMailFailureCause::RefusedBefore)
                  : Failed(FSettings, TMailFailureCause::PasswordUnavailable, read.error));
        return;
    }
    const TRefusedPasswords& refused = FAccount.FRefused;
    if (refused.Holds(FAccountKey, refused.Hash(FAccountKey, read.password))) {
        FDone(Failed(FSettings, TMailFailureCause::RefusedBefore, {}, RefusalAdvice(read.origin)));
        return;
    }
    Connect(std::make_unique<TReadyPassword>(read.password, read.origin));
}

void TAccountCheckRun::Connect(std::unique_ptr<TPasswordSource> source) {
    FRun = FAccount.StartRun(
        FSettings,
        std::make_unique<TSentPassword>(std::move(source), FAccount.FRefused, FAccountKey, FSent),
        FNewestWanted, [this](const TMailCheckResult& result) { Ended(result); });
}

void TAccountCheckRun::Ended(const TMailCheckResult& result) {
    if (result.succeeded()) {
        FAccount.FRefused.Forget(FAccountKey);
    } else if (LoginRefused(result.failure()) && !FSent.isEmpty()) {
        FAccount.Refused(FSettings, FSent);
    }
    FDone({result, FSettings.server});
}
