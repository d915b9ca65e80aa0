#include "mail/mail_settings.h"

#include "mail/core/shown_text.h"

#include "mail/mail_settings_keys.h"
#include "settings_file/regular_file.h"
#include "settings_file/settings_file.h"
#include "settings_file/settings_problems.h"
#include "settings_file/settings_reader.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Far more than a CA file holds: the system's whole bundle is about 200 KiB.
constexpr qint64 CaFileSizeLimit = qint64(1024) * 1024;

// A fresh file: the keys of [pop3], the protocol a fresh file chooses, and of [watch].
QByteArray FreshFile() {
    return FreshSettingsFile({MailSettingsGroup(Pop3Group), MailSettingsGroup(WatchGroup)});
}

template <typename TValue>
struct TNamedValue {
    const char* name;
    TValue value;
};

// The value text names; an empty text is the first value, the key's fresh one.
template <typename TValue, std::size_t Count>
std::optional<TValue> Named(const QString& text, const TNamedValue<TValue> (&values)[Count]) {
    if (text.isEmpty()) return values[0].value;
    for (const TNamedValue<TValue>& named : values) {
        if (text == named.name) return named.value;
    }
    return std::nullopt;
}

constexpr TNamedValue<TMailSecurity> Securities[] = {{"none", TMailSecurity::None},
                                                     {"starttls", TMailSecurity::StartTls},
                                                     {"tls", TMailSecurity::Tls}};
constexpr TNamedValue<TMailProtocol> Protocols[] = {{Pop3Name, TMailProtocol::Pop3},
                                                    {ImapName, TMailProtocol::Imap}};
constexpr TNamedValue<TMailAuth> Auths[] = {{PasswordAuthName, TMailAuth::Password},
                                            {OAuth2Name, TMailAuth::OAuth2}};
constexpr TNamedValue<bool> Switches[] = {{FalseName, false}, {TrueName, true}};

template <typename TValue, std::size_t Count>
TValue Choose(TSettingsProblems& problems, const QString& group, const TSettingsKey& key,
              const QString& text, const TNamedValue<TValue> (&values)[Count]) {
    const std::optional<TValue> value = Named(text.trimmed(), values);
    if (!value) problems.refuse(group, key, text.trimmed());
    return value.value_or(values[0].value);
}

quint16 ReadPort(TSettingsProblems& problems, const QString& group, const QString& text,
                 const TMailServer& server) {
    if (text.isEmpty()) return DefaultPort(server.protocol, server.security);
    bool isNumber = false;
    const uint port = text.toUInt(&isNumber);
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
    const QString path = QFileInfo(settingsPath).dir().absoluteFilePath(name);
    // Whoever could write it could make the check trust their own certificate.
    const TFileRead file = ReadUsersOwnFile(path, CaFileSizeLimit);
    if (!file.ok()) {
        problems.fail(key, "\"" + path + "\" cannot be read: " + file.errorString);
        return {};
    }
    QList<QSslCertificate> certificates = QSslCertificate::fromData(file.bytes, QSsl::Pem);
    if (certificates.isEmpty()) problems.fail(key, "\"" + path + "\" holds no PEM certificate");
    return certificates;
}

}  // namespace

TMailSettingsRead ReadMailSettings(const QString& path) {
    TSettingsReader file(path);
    for (const char* group : {Pop3Group, ImapGroup, WatchGroup})
        file.Register(MailSettingsGroup(group));
    // The display settings' groups are theirs to read and to find fault with.
    for (const char* group : {DeviceGroup, DisplayGroup}) file.PassOver(group);
    file.ReportTheRest();
    // The file's error quotes its path and values: cleaned where it enters the mail layer.
    if (!file.ReadOrCreate(FreshFile()) || !file.problems().ok())
        return {std::nullopt, ShownText(file.error())};
    // The server group the protocol does not choose is not read, so it is not looked at.
    file.CheckSplitValues(ServerGroup(file.text(WatchGroup, ProtocolKey)));
    file.CheckSplitValues(WatchGroup);
    if (!file.problems().ok()) return {std::nullopt, ShownText(file.error())};

    TMailSettingsRead read = InterpretMailSettings(MailSettingsTextOf(file), path);
    if (file.created() && !read.settings)
        read.error += " (a new settings file to fill in was made)";
    return read;
}

TMailSettingsRead InterpretMailSettings(const TMailSettingsText& text,
                                        const QString& settingsPath) {
    TSettingsProblems problems;
    TMailSettings settings;
    settings.server.protocol = Choose(problems, WatchGroup, ProtocolKey, text.protocol, Protocols);
    const QString group = ServerGroup(text.protocol.trimmed());
    const auto key = [&group](const char* name) {
        return SettingsKeyPath(group, MailKeyNamed(name));
    };
    const auto required = [&](const char* name, const QString& value) {
        if (value.isEmpty()) problems.fail(key(name), "is not set");
        return value;
    };
    settings.server.host = required("host", text.host.trimmed());
    settings.server.security =
        Choose(problems, group, MailKeyNamed("security"), text.security, Securities);
    settings.server.port = ReadPort(problems, group, text.port.trimmed(), settings.server);
    settings.server.caCertificates =
        ReadCaFile(problems, key("ca_file"), text.caFile.trimmed(), settingsPath);
    settings.user = required("user", text.user.trimmed());
    settings.auth = Choose(problems, group, MailKeyNamed("auth"), text.auth, Auths);
    if (settings.server.protocol == TMailProtocol::Imap) {
        settings.mailbox =
            text.mailbox.trimmed().isEmpty() ? DefaultMailbox : text.mailbox.trimmed();
    }
    settings.passwordCommand = text.passwordCommand.trimmed();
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
