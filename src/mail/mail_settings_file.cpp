#include "mail/mail_settings_file.h"

#include "mail/mail_settings.h"
#include "mail/mail_settings_keys.h"
#include "settings_file/ini_copy.h"
#include "settings_file/settings_file.h"

#include <QSettings>

namespace {

// A value QSettings split at its commas is shown whole again.
QString Text(const QSettings& ini, const char* key, const QString& fallback = {}) {
    const QVariant value = ini.value(key, fallback);
    return value.typeId() == QMetaType::QStringList ? value.toStringList().join(',')
                                                    : value.toString();
}

// The file's bytes, or none when it is missing; error says why a file that is there is refused.
QByteArray ReadExisting(const QString& path, QString& error) {
    const TFileRead file = ReadSettingsFile(path);
    if (!file.ok() && file.error != TFileError::Missing) error = file.errorString;
    return file.bytes;
}

}  // namespace

TMailSettingsTextRead ReadMailSettingsText(const QString& path) {
    TMailSettingsTextRead read;
    read.text.windowTitle = DefaultWatchedWindowTitle;
    QString error;
    const QByteArray bytes = ReadExisting(path, error);
    if (!error.isEmpty()) {
        read.error = path + ": cannot be read: " + error;
        return read;
    }
    TIniCopy copy(bytes);
    if (!copy.error().isEmpty()) {
        read.error = path + ": " + copy.error();
        return read;
    }
    const QSettings& ini = copy.ini();
    TMailSettingsText& text = read.text;
    text.host = Text(ini, HostKey);
    text.port = Text(ini, PortKey);
    text.user = Text(ini, UserKey);
    text.security = Text(ini, SecurityKey, text.security);
    text.caFile = Text(ini, CaFileKey);
    text.passwordCommand = Text(ini, PasswordCommandKey);
    text.windowTitle = Text(ini, WindowTitleKey, text.windowTitle);
    return read;
}

QString WriteMailSettingsText(const QString& path, const TMailSettingsText& text) {
    const QString failed = path + " cannot be written: ";
    QString error;
    const QByteArray old = ReadExisting(path, error);
    if (!error.isEmpty()) return failed + error;
    TIniCopy copy(old);
    if (!copy.error().isEmpty()) return failed + copy.error();
    QSettings& ini = copy.ini();
    ini.setValue(HostKey, text.host);
    ini.setValue(PortKey, text.port);
    ini.setValue(UserKey, text.user);
    ini.setValue(SecurityKey, text.security);
    ini.setValue(CaFileKey, text.caFile);
    ini.setValue(PasswordCommandKey, text.passwordCommand);
    ini.setValue(WindowTitleKey, text.windowTitle);
    const QByteArray bytes = copy.bytes();
    if (!copy.error().isEmpty()) return failed + copy.error();
    switch (ini.status()) {
        case QSettings::NoError:
            break;
        case QSettings::FormatError:
            return failed + "it is not an INI file";
        case QSettings::AccessError:
            return failed + "its private copy cannot be written";
    }
    if (const QString written = WriteSettingsFile(path, bytes); !written.isEmpty())
        return failed + written;
    return {};
}
