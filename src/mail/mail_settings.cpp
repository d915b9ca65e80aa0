#include "mail/mail_settings.h"

#include "mail/mail_settings_keys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace {

const QStringList KnownKeys = {
    HostKey, PortKey, UserKey, SecurityKey, CaFileKey, PasswordCommandKey, WindowTitleKey};
// Groups of the same file that another part of the program reads and checks.
const QStringList OtherReadersGroups = {"device", "display"};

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

// "pop3/host" as the file shows it: "[pop3] host".
QString KeyName(const QString& key) {
    const qsizetype slash = key.indexOf('/');
    return slash < 0 ? key : "[" + key.left(slash) + "] " + key.mid(slash + 1);
}

// QSettings takes an unquoted ';' for the start of a comment and drops the rest of the value
// without a word; a shell command is likely to hold one.
QString KeyWithSemicolon(const QByteArray& content) {
    QByteArray section;
    for (const QByteArray& rawLine : content.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[')) {
            section = line.mid(1, line.indexOf(']') - 1);
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0 || line.startsWith(';')) continue;
        const QByteArray value = line.mid(equals + 1).trimmed();
        if (!value.startsWith('"') && value.contains(';')) {
            const QByteArray key = line.left(equals).trimmed();
            return KeyName(QString::fromUtf8(section.isEmpty() ? key : section + "/" + key));
        }
    }
    return {};
}

bool CreateTemplate(const QString& path, QString& error) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(Template) != qsizetype(sizeof Template - 1)) {
        error = "cannot be created: " + file.errorString();
        return false;
    }
    return true;
}

// Collects the first problem with the values; it is the one reported.
class TProblems {
  public:
    void fail(const char* key, const QString& problem) {
        if (FError.isEmpty()) FError = KeyName(key) + " " + problem;
    }

    const QString& error() const { return FError; }

  private:
    QString FError;
};

// QSettings splits an unquoted value at its commas.
const char* KeyWithComma(const QSettings& ini) {
    for (const char* key :
         {HostKey, SecurityKey, PortKey, CaFileKey, UserKey, PasswordCommandKey, WindowTitleKey}) {
        if (ini.value(key).typeId() == QMetaType::QStringList) return key;
    }
    return nullptr;
}

std::optional<TMailSecurity> SecurityNamed(const QString& name) {
    if (name.isEmpty() || name == "none") return TMailSecurity::None;
    if (name == "starttls") return TMailSecurity::StartTls;
    if (name == "tls") return TMailSecurity::Tls;
    return std::nullopt;
}

quint16 ReadPort(TProblems& problems, const QString& text, TMailSecurity security) {
    if (text.isEmpty()) return DefaultPort(security);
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problems.fail(CaFileKey, "\"" + path + "\" cannot be read: " + file.errorString());
        return {};
    }
    QList<QSslCertificate> certificates = QSslCertificate::fromDevice(&file, QSsl::Pem);
    if (certificates.isEmpty())
        problems.fail(CaFileKey, "\"" + path + "\" holds no PEM certificate");
    return certificates;
}

}  // namespace

QString MailSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           "/ftlcd/ftlcd.conf";
}

TMailSettingsRead ReadMailSettings(const QString& path) {
    const auto failed = [&path](const QString& problem) {
        return TMailSettingsRead{std::nullopt, path + ": " + problem};
    };
    QString error;
    const bool created = !QFileInfo::exists(path);
    if (created && !CreateTemplate(path, error)) return failed(error);
    // QSettings reads an unreadable file as an empty one.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return failed("cannot be read: " + file.errorString());
    if (const QString key = KeyWithSemicolon(file.readAll()); !key.isEmpty()) {
        return failed(key + " holds a ';', which starts a comment: put the whole value in " +
                      "double quotes");
    }
    const QSettings ini(path, QSettings::IniFormat);
    // The file is parsed on first use, and only then is its status known.
    const QStringList fileKeys = ini.allKeys();
    if (ini.status() != QSettings::NoError) return failed("is not an INI file");
    for (const QString& key : fileKeys) {
        const bool othersKey =
            key.contains('/') && OtherReadersGroups.contains(key.section('/', 0, 0));
        if (!KnownKeys.contains(key) && !othersKey) return failed("unknown key " + KeyName(key));
    }

    if (const char* key = KeyWithComma(ini)) {
        return failed(KeyName(key) +
                      " holds a ',', which splits it: put the whole value in double quotes");
    }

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
