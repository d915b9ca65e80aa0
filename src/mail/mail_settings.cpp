#include "mail/mail_settings.h"

#include "mail/core/shown_text.h"

#include "mail/mail_settings_keys.h"
#include "settings_file/regular_file.h"
#include "settings_file/settings_file.h"
#include "settings_file/settings_problems.h"
#include "settings_file/settings_reader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

// Far more than a CA file holds: the system's whole bundle is about 200 KiB.
constexpr qint64 CaFileSizeLimit = qint64(1024) * 1024;

// A fresh file: the keys of [pop3], the protocol a fresh file chooses, and of [watch].
QByteArray FreshFile() {
    return FreshSettingsFile({MailSettingsGroup(Pop3Group), MailSettingsGroup(WatchGroup)});
}

// One word of the settings file and its value. The first entry of each table below is also the
// default, so the order of the entries matters.
template <typename TValue>
struct TNamedValue {
    const char* name;
    TValue value;
};

// The value text names; an empty text is the first value, the key's fresh one.
template <typename TValue, std::size_t Count>
std::optional<TValue> Named(const QString& text, const TNamedValue<TValue> (&values)[Count]) {
    if (text.isEmpty()) return values[0].value;
    // The comparison is case-sensitive: "tls" gives TMailSecurity::Tls, "TLS" gives nothing and is
    // refused by Choose.
    for (const TNamedValue<TValue>& named : values) {
        if (text == named.name) return named.value;
    }
    return std::nullopt;
}

// With "none" first, an empty security key means plain text.
constexpr TNamedValue<TMailSecurity> Securities[] = {{"none", TMailSecurity::None},
                                                     {"starttls", TMailSecurity::StartTls},
                                                     {"tls", TMailSecurity::Tls}};
constexpr TNamedValue<TMailProtocol> Protocols[] = {{Pop3Name, TMailProtocol::Pop3},
                                                    {ImapName, TMailProtocol::Imap}};
constexpr TNamedValue<TMailAuth> Auths[] = {{PasswordAuthName, TMailAuth::Password},
                                            {OAuth2Name, TMailAuth::OAuth2}};
constexpr TNamedValue<bool> Switches[] = {{FalseName, false}, {TrueName, true}};

// A word not in the table is noted as a problem, and the first value is returned so that the
// remaining keys can still be read.
template <typename TValue, std::size_t Count>
TValue Choose(TSettingsProblems& problems, const QString& group, const TSettingsKey& key,
              const QString& text, const TNamedValue<TValue> (&values)[Count]) {
    const std::optional<TValue> value = Named(text.trimmed(), values);
    if (!value) problems.refuse(group, key, text.trimmed());
    return value.value_or(values[0].value);
}

// Reads the protocol and security already stored in server when the text is empty, so both must be
// set before the call: IMAP with Tls gives 993, POP3 with StartTls gives 110.
quint16 ReadPort(TSettingsProblems& problems, const QString& group, const QString& text,
                 const TMailServer& server) {
    if (text.isEmpty()) return DefaultPort(server.protocol, server.security);
    bool isNumber = false;
    const uint port = text.toUInt(&isNumber);
    // The range is checked on the wider type: cast to quint16 first, 65537 would pass as port 1.
    // Text such as "-1" or "143x" is no number to toUInt.
    if (!isNumber || port < 1 || port > 65535) {
        problems.refuse(group, MailKeyNamed("port"), text);
        return 0;
    }
    return quint16(port);
}

int ReadInterval(TSettingsProblems& problems, const QString& text) {
    if (text.isEmpty()) return DefaultCheckInterval;
    bool isNumber = false;
    const int seconds = text.toInt(&isNumber);
    // toInt also reports failure for a number too large for an int, so an overflow is refused like
    // any other bad text.
    if (!isNumber || seconds < ShortestCheckInterval) {
        problems.refuse(WatchGroup, IntervalKey, text);
        return DefaultCheckInterval;
    }
    return seconds;
}

// A relative path is taken from the settings file's folder.
QList<QSslCertificate> ReadCaFile(TSettingsProblems& problems, const QString& key,
                                  const QString& name, const QString& settingsPath) {
    if (name.isEmpty()) return {};
    // An absolute name is kept as it is; "ca.pem" becomes the file of that name beside the
    // settings file.
    const QString path = QFileInfo(settingsPath).dir().absoluteFilePath(name);
    // Whoever could write it could make the check trust their own certificate.
    const TFileRead file = ReadUsersOwnFile(path, CaFileSizeLimit);
    if (!file.ok()) {
        problems.fail(key, QCoreApplication::translate("MailSettings", "\"%1\" cannot be read: %2")
                               .arg(path, file.errorString));
        return {};
    }
    // One file may hold several certificates, and all of them are returned. fromData gives an
    // empty list rather than an error when it finds none, hence the check below.
    QList<QSslCertificate> certificates = QSslCertificate::fromData(file.bytes, QSsl::Pem);
    if (certificates.isEmpty()) {
        problems.fail(key,
                      QCoreApplication::translate("MailSettings", "\"%1\" holds no PEM certificate")
                          .arg(path));
    }
    return certificates;
}

// The file with the mail settings' groups registered, the display settings' passed over.
void RegisterMailGroups(TSettingsReader& file) {
    for (const char* group : {Pop3Group, ImapGroup, WatchGroup})
        file.Register(MailSettingsGroup(group));
    // The first account has no group of its own here: its keys are spread over the server groups
    // and the watch group, so the numbered groups begin with the one after it.
    for (int number = FirstMailAccount + 1; number <= MaxMailAccounts; ++number)
        file.Register(MailSettingsGroup(AccountGroup(number)));
    // The display settings' groups are theirs to read and to find fault with.
    for (const char* group : DisplaySettingsGroups) file.PassOver(group);
    file.ReportTheRest();
}

// The group that holds the account's protocol, and the one that holds its server keys.
QString ProtocolGroup(const TAccountText& account) {
    return account.number == FirstMailAccount ? QString(WatchGroup) : AccountGroup(account.number);
}
QString AccountServerGroup(const TAccountText& account) {
    // The first account's server group follows from its protocol text, trimmed as Choose trims it.
    // A further account keeps its protocol and server keys together in its own group.
    return account.number == FirstMailAccount ? QString(ServerGroup(account.protocol.trimmed()))
                                              : AccountGroup(account.number);
}

QString ReadTag(TSettingsProblems& problems, const QString& group, const QString& text) {
    // A tag that is too long is refused, not cut.
    if (text.size() > LongestAccountTag) problems.refuse(group, MailKeyNamed("tag"), text);
    // Shown on the module and in the tooltip.
    return ShownText(text);
}

}  // namespace

// Reads the settings of the account with this number. A file that cannot be read, a number without
// a group and a bad value all come back as an error without settings.
TMailSettingsRead ReadMailSettings(const QString& path, int account) {
    TSettingsReader file(path);
    RegisterMailGroups(file);
    // The file's error quotes its path and values: cleaned where it enters the mail layer.
    if (!file.ReadOrCreate(FreshFile()) || !file.problems().ok())
        return {std::nullopt, ShownText(file.error())};
    const TMailSettingsText text = MailSettingsTextOf(file);
    // For the first account the search result is not used: that account is in text itself, not in
    // moreAccounts.
    const auto chosen =
        std::find_if(text.moreAccounts.cbegin(), text.moreAccounts.cend(),
                     [account](const TAccountText& further) { return further.number == account; });
    if (account != FirstMailAccount && chosen == text.moreAccounts.cend())
        return {std::nullopt,
                ShownText(QCoreApplication::translate("MailSettings", "%1: [%2] is not there")
                              .arg(path, AccountGroup(account)))};
    // TMailSettingsText is also a TAccountText, the first account's, so both branches give a
    // reference and nothing is copied.
    const TAccountText& accountText = account == FirstMailAccount ? text : *chosen;
    // The server groups the account does not choose are not read, so they are not looked at.
    file.CheckSplitValues(AccountServerGroup(accountText));
    file.CheckSplitValues(ProtocolGroup(accountText));
    file.CheckSplitValues(WatchGroup);
    if (!file.problems().ok()) return {std::nullopt, ShownText(file.error())};

    TMailSettingsRead read = InterpretMailSettings(text, accountText, path);
    // The note is added only to an error, to explain where the file it names came from.
    if (file.created() && !read.settings)
        read.error += QCoreApplication::translate("MailSettings",
                                                  " (a new settings file to fill in was made)");
    return read;
}

QList<int> ReadMailAccountNumbers(const QString& path) {
    TSettingsReader file(path);
    // Read, not ReadOrCreate: asking for the numbers makes no file. On failure the first account
    // is still listed, so a caller has one to pass to ReadMailSettings, which returns the error.
    if (!file.Read()) return {FirstMailAccount};
    return MailAccountNumbers(file);
}

QString AccountTag(const TMailSettings& settings) {
    // An untagged account 2 is shown as "2".
    return settings.tag.isEmpty() ? QString::number(settings.account) : settings.tag;
}

TMailSettingsRead InterpretMailSettings(const TMailSettingsText& text,
                                        const QString& settingsPath) {
    // The text is passed twice: once for the keys all accounts share, once as the first account.
    return InterpretMailSettings(text, text, settingsPath);
}

// Takes the account's own keys from account and the shared ones, from the window title to clearing
// when read, from text. Every key is gone through even after a problem, but the error names just
// the first.
TMailSettingsRead InterpretMailSettings(const TMailSettingsText& text, const TAccountText& account,
                                        const QString& settingsPath) {
    TSettingsProblems problems;
    TMailSettings settings;
    settings.account = account.number;
    // The protocol comes first because the default port and the mailbox depend on it.
    settings.server.protocol =
        Choose(problems, ProtocolGroup(account), ProtocolKey, account.protocol, Protocols);
    const QString group = AccountServerGroup(account);
    const auto key = [&group](const char* name) {
        return SettingsKeyPath(group, MailKeyNamed(name));
    };
    // Hands the value back even when it is empty; the problem it notes is what keeps the settings
    // from being returned.
    const auto required = [&](const char* name, const QString& value) {
        if (value.isEmpty())
            problems.fail(key(name), QCoreApplication::translate("MailSettings", "is not set"));
        return value;
    };
    settings.server.host = required("host", account.host.trimmed());
    // Must stay ahead of ReadPort, which picks the default port by it.
    settings.server.security =
        Choose(problems, group, MailKeyNamed("security"), account.security, Securities);
    settings.server.port = ReadPort(problems, group, account.port.trimmed(), settings.server);
    settings.server.caCertificates =
        ReadCaFile(problems, key("ca_file"), account.caFile.trimmed(), settingsPath);
    settings.user = required("user", account.user.trimmed());
    settings.auth = Choose(problems, group, MailKeyNamed("auth"), account.auth, Auths);
    // With POP3 a mailbox that was written is ignored without a problem.
    if (settings.server.protocol == TMailProtocol::Imap) {
        settings.mailbox =
            account.mailbox.trimmed().isEmpty() ? DefaultMailbox : account.mailbox.trimmed();
    }
    // May be empty: unlike host and user, a missing command is no problem at this point.
    settings.passwordCommand = account.passwordCommand.trimmed();
    settings.tag = ReadTag(problems, group, account.tag.trimmed());
    settings.windowTitle = text.windowTitle.trimmed();
    settings.interval = ReadInterval(problems, text.interval.trimmed());
    settings.enabled = Choose(problems, WatchGroup, EnabledKey, text.enabled, Switches);
    settings.onNewMail = text.onNewMail.trimmed();
    settings.clearWhenRead =
        Choose(problems, WatchGroup, ClearWhenReadKey, text.clearWhenRead, Switches);

    // A problem quotes what was written or typed: cleaned here, where it is put into words.
    if (!problems.ok()) return {std::nullopt, ShownText(settingsPath + ": " + problems.first())};
    return {settings, {}};
}
