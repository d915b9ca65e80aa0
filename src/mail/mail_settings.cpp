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

const QStringList KnownKeys = {
    HostKey, PortKey, UserKey, SecurityKey, CaFileKey, PasswordCommandKey, WindowTitleKey};

// Far more than a CA file holds: the system's whole bundle is about 200 KiB.
constexpr qint64 CaFileSizeLimit = qint64(1024) * 1024;

// The groups this reader checks for INI slips: its own, and the keys before any group.
const QStringList OwnGroups = {"", "pop3", "watch"};

const char Template[] =
    "[pop3]\n"
    "host=\n"
    "port=\n"
    "user=\n"
    "security=none\n"
    "ca_file=\n"
    "password_command=\n"
    "\n"
    "[watch]\n"
    "window_title=Skrzynka odbiorcza - Outlook Express\n";

// Collects the first problem with the values; it is the one reported.
class TProblems {
  public:
    void fail(const char* key, const QString& problem) {
        if (FError.isEmpty()) FError = IniKeyName(key) + " " + problem;
    }

    const QString& error() const { return FError; }

  private:
    QString FError;
};

// QSettings splits an unquoted value at its commas.
QString SplitValue(const QSettings& ini) {
    for (const char* key :
         {HostKey, SecurityKey, PortKey, CaFileKey, UserKey, PasswordCommandKey, WindowTitleKey}) {
        if (QString problem = SplitValueProblem(ini, key); !problem.isEmpty()) return problem;
    }
    return {};
}

std::optional<TMailSecurity> SecurityNamed(const QString& name) {
    if (name.isEmpty() || name == "none") return TMailSecurity::None;
    if (name == "starttls") return TMailSecurity::StartTls;
    if (name == "tls") return TMailSecurity::Tls;
    return std::nullopt;
}

quint16 ReadPort(TProblems& problems, const QString& text, TMailSecurity security) {
    if (text.isEmpty()) return DefaultPort(TMailProtocol::Pop3, security);
    bool isNumber = false;
    const uint port = text.toUInt(&isNumber);
    if (!isNumber || port < 1 || port > 65535) {
        problems.fail(PortKey, "must be a number from 1 to 65535, not \"" + text + "\"");
        return 0;
    }
    return quint16(port);
}

// A relative path is taken from the settings file's folder.
QList<QSslCertificate> ReadCaFile(TProblems& problems, const QString& name,
                                  const QString& settingsPath) {
    if (name.isEmpty()) return {};
    const QString path = QFileInfo(settingsPath).dir().absoluteFilePath(name);
    // Whoever could write it could make the check trust their own certificate.
    const TFileRead file = ReadUsersOwnFile(path, CaFileSizeLimit);
    if (!file.ok()) {
        problems.fail(CaFileKey, "\"" + path + "\" cannot be read: " + file.errorString);
        return {};
    }
    QList<QSslCertificate> certificates = QSslCertificate::fromData(file.bytes, QSsl::Pem);
    if (certificates.isEmpty())
        problems.fail(CaFileKey, "\"" + path + "\" holds no PEM certificate");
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
        if (const QString error = WriteSettingsFile(path, Template); !error.isEmpty())
            return failed("cannot be created: " + error);
        file = TFileRead{};  // what was just written, in a folder found private while writing
        file.bytes = Template;
    }
    if (!file.ok()) return failed("cannot be read: " + file.errorString);
    QString error;
    const std::unique_ptr<TIniCopy> copy = ParseSettingsIni(file.bytes, OwnGroups, error);
    if (!copy) return failed(error);
    const QSettings& ini = copy->ini();
    for (const QString& key : ini.allKeys()) {
        // The display settings' groups are theirs to read and to find fault with.
        if (!KnownKeys.contains(key) && !DisplaySettingsGroups.contains(IniKeyGroup(key)))
            return failed("unknown key " + IniKeyName(key));
    }
    if (const QString problem = SplitValue(ini); !problem.isEmpty()) return failed(problem);

    TMailSettingsText text;
    text.host = ini.value(HostKey).toString();
    text.port = ini.value(PortKey).toString();
    text.user = ini.value(UserKey).toString();
    text.security = ini.value(SecurityKey).toString();
    text.caFile = ini.value(CaFileKey).toString();
    text.passwordCommand = ini.value(PasswordCommandKey).toString();
    text.windowTitle = ini.value(WindowTitleKey, DefaultWatchedWindowTitle).toString();
    TMailSettingsRead read = InterpretMailSettings(text, path);
    if (created && !read.settings) read.error += " (a new settings file to fill in was made)";
    return read;
}

TMailSettingsRead InterpretMailSettings(const TMailSettingsText& text,
                                        const QString& settingsPath) {
    TProblems problems;
    const auto required = [&problems](const char* key, const QString& value) {
        if (value.isEmpty()) problems.fail(key, "is not set");
        return value;
    };
    TMailSettings settings;
    settings.server.host = required(HostKey, text.host.trimmed());
    const QString securityName = text.security.trimmed();
    if (const std::optional<TMailSecurity> security = SecurityNamed(securityName)) {
        settings.server.security = *security;
    } else {
        problems.fail(SecurityKey, "must be none, starttls or tls, not \"" + securityName + "\"");
    }
    settings.server.port = ReadPort(problems, text.port.trimmed(), settings.server.security);
    settings.server.caCertificates = ReadCaFile(problems, text.caFile.trimmed(), settingsPath);
    settings.user = required(UserKey, text.user.trimmed());
    settings.passwordCommand = text.passwordCommand.trimmed();
    settings.windowTitle = text.windowTitle.trimmed();

    if (!problems.error().isEmpty()) return {std::nullopt, settingsPath + ": " + problems.error()};
    return {settings, {}};
}
