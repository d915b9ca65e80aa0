#include "mail/mail_settings.h"

#include "mail/mail_settings_keys.h"
#include "settings_file/ini_rules.h"
#include "settings_file/regular_file.h"
#include "settings_file/settings_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace {

// Far more than a CA file holds: the system's whole bundle is about 200 KiB.
constexpr qint64 CaFileSizeLimit = qint64(1024) * 1024;

// The groups this reader checks for INI slips: its own, and the keys before any group.
const QStringList OwnGroups = {"", Pop3Group, ImapGroup, WatchGroup};

bool KnownKey(const QString& path) {
    for (const TMailKey& key : MailKeys) {
        if (KeyPath(IniKeyGroup(path), key) == path && KeyInGroup(key, IniKeyGroup(path)))
            return true;
    }
    return false;
}

// A fresh file: the keys of [pop3], the protocol a fresh file chooses, and of [watch].
QByteArray FreshFile() {
    QByteArray lines;
    for (const char* group : {Pop3Group, WatchGroup}) {
        lines += (lines.isEmpty() ? "[" : "\n[") + QByteArray(group) + "]\n";
        for (const TMailKey& key : MailKeys) {
            if (KeyInGroup(key, group))
                lines += QByteArray(key.name) + "=" + QByteArray(key.fallback) + "\n";
        }
    }
    return lines;
}

// Collects the first problem with the values; it is the one reported.
class TProblems {
  public:
    void fail(const QString& key, const QString& problem) {
        if (FError.isEmpty()) FError = IniKeyName(key) + " " + problem;
    }
    // The value is not one the key takes, as the key table words it.
    void refuse(const QString& group, const char* name, const QString& value) {
        fail(KeyPath(group, MailKeyNamed(name)),
             QString("must be ") + MailKeyNamed(name).takes + ", not \"" + value + "\"");
    }

    const QString& error() const { return FError; }

  private:
    QString FError;
};

// QSettings splits an unquoted value at its commas. The server group the protocol does not
// choose is not read, so it is not looked at.
QString SplitValue(const QSettings& ini) {
    const QString group =
        ServerGroup(ini.value(KeyPath(WatchGroup, MailKeyNamed("protocol"))).toString());
    for (const QString& key : ini.allKeys()) {
        if (IniKeyGroup(key) != WatchGroup && IniKeyGroup(key) != group) continue;
        if (QString problem = SplitValueProblem(ini, key); !problem.isEmpty()) return problem;
    }
    return {};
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
TValue Choose(TProblems& problems, const QString& group, const char* name, const QString& text,
              const TNamedValue<TValue> (&values)[Count]) {
    const std::optional<TValue> value = Named(text.trimmed(), values);
    if (!value) problems.refuse(group, name, text.trimmed());
    return value.value_or(values[0].value);
}

quint16 ReadPort(TProblems& problems, const QString& group, const QString& text,
                 const TMailServer& server) {
    if (text.isEmpty()) return DefaultPort(server.protocol, server.security);
    bool isNumber = false;
    const uint port = text.toUInt(&isNumber);
    if (!isNumber || port < 1 || port > 65535) {
        problems.refuse(group, "port", text);
        return 0;
    }
    return quint16(port);
}

int ReadInterval(TProblems& problems, const QString& text) {
    if (text.isEmpty()) return DefaultCheckInterval;
    bool isNumber = false;
    const int seconds = text.toInt(&isNumber);
    if (!isNumber || seconds < ShortestCheckInterval) {
        problems.refuse(WatchGroup, "interval", text);
        return DefaultCheckInterval;
    }
    return seconds;
}

// A relative path is taken from the settings file's folder.
QList<QSslCertificate> ReadCaFile(TProblems& problems, const QString& key, const QString& name,
                                  const QString& settingsPath) {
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
    const auto failed = [&path](const QString& problem) {
        return TMailSettingsRead{std::nullopt, path + ": " + problem};
    };
    TFileRead file = ReadSettingsFile(path);
    const bool created = file.error == TFileError::Missing;
    if (created) {
        const QByteArray fresh = FreshFile();
        if (const QString error = WriteSettingsFile(path, fresh); !error.isEmpty())
            return failed("cannot be created: " + error);
        file = TFileRead{};  // what was just written, in a folder found private while writing
        file.bytes = fresh;
    }
    if (!file.ok()) return failed("cannot be read: " + file.errorString);
    QString error;
    const std::unique_ptr<TIniCopy> copy = ParseSettingsIni(file.bytes, OwnGroups, error);
    if (!copy) return failed(error);
    const QSettings& ini = copy->ini();
    for (const QString& key : ini.allKeys()) {
        // The display settings' groups are theirs to read and to find fault with.
        if (!KnownKey(key) && !DisplaySettingsGroups.contains(IniKeyGroup(key)))
            return failed("unknown key " + IniKeyName(key));
    }
    if (const QString problem = SplitValue(ini); !problem.isEmpty()) return failed(problem);

    TMailSettingsRead read = InterpretMailSettings(MailSettingsTextOf(ini), path);
    if (created && !read.settings) read.error += " (a new settings file to fill in was made)";
    return read;
}

TMailSettingsRead InterpretMailSettings(const TMailSettingsText& text,
                                        const QString& settingsPath) {
    TProblems problems;
    TMailSettings settings;
    settings.server.protocol = Choose(problems, WatchGroup, "protocol", text.protocol, Protocols);
    const QString group = ServerGroup(text.protocol.trimmed());
    const auto key = [&group](const char* name) { return KeyPath(group, MailKeyNamed(name)); };
    const auto required = [&](const char* name, const QString& value) {
        if (value.isEmpty()) problems.fail(key(name), "is not set");
        return value;
    };
    settings.server.host = required("host", text.host.trimmed());
    settings.server.security = Choose(problems, group, "security", text.security, Securities);
    settings.server.port = ReadPort(problems, group, text.port.trimmed(), settings.server);
    settings.server.caCertificates =
        ReadCaFile(problems, key("ca_file"), text.caFile.trimmed(), settingsPath);
    settings.user = required("user", text.user.trimmed());
    settings.auth = Choose(problems, group, "auth", text.auth, Auths);
    if (settings.server.protocol == TMailProtocol::Imap) {
        settings.mailbox =
            text.mailbox.trimmed().isEmpty() ? DefaultMailbox : text.mailbox.trimmed();
    }
    settings.passwordCommand = text.passwordCommand.trimmed();
    settings.windowTitle = text.windowTitle.trimmed();
    settings.interval = ReadInterval(problems, text.interval.trimmed());
    settings.enabled = Choose(problems, WatchGroup, EnabledKeyName, text.enabled, Switches);

    if (!problems.error().isEmpty()) return {std::nullopt, settingsPath + ": " + problems.error()};
    return {settings, {}};
}
