#include "mail/mail_account.h"

#include "keyring/keyring.h"
#include "mail/core/shown_text.h"

namespace {

// Which server, which user and which protocol a refused password is kept for.
QString AccountKey(const TMailSettings& settings) {
    return QString::number(int(settings.server.protocol)) + ":" + settings.user + "@" +
           settings.server.host + ":" + QString::number(settings.server.port);
}

TAccountCheck Failed(const TMailSettings& settings, TMailFailureCause cause,
                     const QString& detail = {}) {
    return {TMailCheckResult::Failed({cause, TSessionStep::Password, detail}), settings.server};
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

}  // namespace

QString DescribeCheck(const TAccountCheck& check, TCheckReader reader) {
    if (check.result.succeeded()) {
        const qint32 count = check.result.count();
        switch (reader) {
            case TCheckReader::Watch: {
                const QString unseen =
                    check.server.protocol == TMailProtocol::Imap ? " unseen" : "";
                return QString::number(count) + unseen + (count == 1 ? " message" : " messages");
            }
            case TCheckReader::Command:
                return QString::number(count);
            case TCheckReader::Dialog:
                return "Wiadomości w skrzynce: " + QString::number(count);
        }
    }
    const TMailFailure& failure = check.result.failure();
    const QString server = FailedServer(check);
    switch (reader) {
        case TCheckReader::Watch:
            return "failed: " + DescribeFailure(failure) +
                   (server.isEmpty() ? QString() : " (" + server + ")");
        case TCheckReader::Command:
            return (server.isEmpty() ? QString() : OutsideText(server) + ": ") +
                   OutsideText(DescribeFailure(failure));
        case TCheckReader::Dialog:
            return failure.cause == TMailFailureCause::PasswordUnavailable
                       ? "Brak hasła: " + failure.detail
                       : "Błąd: " + DescribeFailure(failure);
    }
    return {};
}

TMailAccount::TMailAccount(QString settingsPath) : FSettingsPath(std::move(settingsPath)) {}

TMailSettingsRead TMailAccount::ReadSettings() {
    TMailSettingsRead read = ReadMailSettings(FSettingsPath);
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
    const QString account = AccountKey(settings);
    std::unique_ptr<TPasswordSource> source =
        typed ? std::make_unique<TReadyPassword>(*typed) : StoredOrGiven(settings);
    // The password normally comes while the client connects; after a refusal it is read first,
    // and the server is asked only when it has changed.
    const bool refusedBefore = FRefused.HoldsAny(account);
    if (refusedBefore || passwordFirst) {
        const TPasswordRead read = WaitForPassword(*source);
        if (!read.found()) {
            // Nothing stored: the password given in this run was the refused one.
            return refusedBefore && read.status == TPasswordStatus::NotStored
                       ? Failed(settings, TMailFailureCause::RefusedBefore)
                       : Failed(settings, TMailFailureCause::PasswordUnavailable, read.error);
        }
        if (FRefused.Holds(account, FRefused.Hash(account, read.password)))
            return Failed(settings, TMailFailureCause::RefusedBefore);
        source = std::make_unique<TReadyPassword>(read.password);
    }
    QByteArray sent;
    TAccountCheck check{
        Run(settings, std::make_unique<TSentPassword>(std::move(source), FRefused, account, sent),
            newestWanted),
        settings.server};
    if (check.result.succeeded()) {
        FRefused.Forget(account);
    } else if (LoginRefused(check.result.failure()) && !sent.isEmpty()) {
        Refused(settings, sent);
    }
    return check;
}

TMailCheckResult TMailAccount::Run(const TMailSettings& settings,
                                   std::unique_ptr<TPasswordSource> password, int newestWanted) {
    switch (settings.server.protocol) {
        case TMailProtocol::Pop3:
            return IdPOP3.CheckMailbox(settings.server, settings.user, std::move(password),
                                       settings.auth, newestWanted);
        case TMailProtocol::Imap:
            return IdIMAP4.CheckMailbox(settings.server, settings.mailbox, settings.user,
                                        settings.auth, std::move(password), newestWanted);
    }
    return TMailCheckResult::Failed(
        {TMailFailureCause::UnusableSettings, TSessionStep::Connect, "unknown protocol"});
}
