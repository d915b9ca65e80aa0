#include "mail/mail_settings_file.h"

#include "mail/mail_settings.h"
#include "mail/mail_settings_keys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// A value QSettings split at its commas is shown whole again.
QString Text(const QSettings& ini, const char* key, const QString& fallback = {}) {
    const QVariant value = ini.value(key, fallback);
    return value.typeId() == QMetaType::QStringList ? value.toStringList().join(',')
                                                    : value.toString();
}

}  // namespace

TMailSettingsText ReadMailSettingsText(const QString& path) {
    TMailSettingsText text;
    text.windowTitle = DefaultWatchedWindowTitle;
    if (!QFileInfo::exists(path)) return text;
    const QSettings ini(path, QSettings::IniFormat);
    text.host = Text(ini, HostKey);
    text.port = Text(ini, PortKey);
    text.user = Text(ini, UserKey);
    text.security = Text(ini, SecurityKey, text.security);
    text.caFile = Text(ini, CaFileKey);
    text.passwordCommand = Text(ini, PasswordCommandKey);
    text.windowTitle = Text(ini, WindowTitleKey, text.windowTitle);
    return text;
}

QString WriteMailSettingsText(const QString& path, const TMailSettingsText& text) {
    const QString failed = path + " cannot be written: ";
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return failed + "no folder for it";
    // QSettings replaces the file by a new one with the old one's mode, so the file is made
    // private before anything is written to it.
    if (QFile file(path); !file.exists() && !file.open(QIODevice::WriteOnly, OwnerOnly)) {
        return failed + file.errorString();
    }
    if (!QFile::setPermissions(path, OwnerOnly)) return failed + "its mode cannot be set";
    QSettings ini(path, QSettings::IniFormat);
    ini.setValue(HostKey, text.host);
    ini.setValue(PortKey, text.port);
    ini.setValue(UserKey, text.user);
    ini.setValue(SecurityKey, text.security);
    ini.setValue(CaFileKey, text.caFile);
    ini.setValue(PasswordCommandKey, text.passwordCommand);
    ini.setValue(WindowTitleKey, text.windowTitle);
    ini.sync();
    switch (ini.status()) {
        case QSettings::NoError:
            return {};
        case QSettings::FormatError:
            return failed + "it is not an INI file";
        case QSettings::AccessError:
            break;
    }
    return failed + "access denied";
}
