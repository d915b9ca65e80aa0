/*
 * Turns the settings file into text values and back, going key by key through MailKeys, where each
 * entry's member pointer says which field holds its text. Reading goes from the checked file bytes
 * through a TIniCopy to MailSettingsTextOf. Writing reads the file again first and sets its keys
 * on top of that copy, so groups it does not know stay as they are. The protocol decides which
 * server group lands in the text itself and which in otherServer.
 */
#include "mail/mail_settings_file.h"

#include "mail/mail_settings_keys.h"
#include "settings_file/ini_copy.h"
#include "settings_file/settings_file.h"

#include <QSettings>

namespace {

// QSettings gives an unquoted value with commas back as a list, so a,b,c arrives as three strings;
// joining them makes it one text again.
QString Text(const QSettings& ini, const QString& key, const QString& fallback) {
    const QVariant value = ini.value(key, fallback);
    return value.typeId() == QMetaType::QStringList ? value.toStringList().join(',')
                                                    : value.toString();
}

// The mailbox key is looked up for [pop3] too and, where absent, gives its fallback, so IsFresh
// can compare both groups alike.
TServerText ServerTextOf(const QSettings& ini, const QString& group) {
    TServerText text;
    for (const TMailKey& key : MailKeys) {
        if (key.serverField != nullptr)
            text.*key.serverField = Text(ini, KeyPath(group, key), key.fallback);
    }
    return text;
}

void WriteServerText(QSettings& ini, const QString& group, const TServerText& text) {
    for (const TMailKey& key : MailKeys) {
        // Without KeyInGroup a save would put a mailbox key into [pop3].
        if (key.serverField != nullptr && KeyInGroup(key, group))
            ini.setValue(KeyPath(group, key), text.*key.serverField);
    }
}

bool IsFresh(const TServerText& text) {
    const TServerText fresh = FreshMailSettingsText();
    for (const TMailKey& key : MailKeys) {
        if (key.serverField != nullptr && text.*key.serverField != fresh.*key.serverField)
            return false;
    }
    return true;
}

// Any name but imap counts as pop3, as in ServerGroup, so a misspelt protocol still yields two
// different groups.
QString OtherProtocol(const QString& protocol) {
    return protocol == ImapName ? Pop3Name : ImapName;
}

// The file's bytes, or none when it is missing; error says why a file that is there is refused.
QByteArray ReadExisting(const QString& path, QString& error) {
    const TFileRead file = ReadSettingsFile(path);
    // A missing file leaves error empty, so callers must test error and not the bytes.
    if (!file.ok() && file.error != TFileError::Missing) error = file.errorString;
    return file.bytes;
}

}  // namespace

const TMailKey& MailKeyNamed(const char* name) {
    for (const TMailKey& key : MailKeys) {
        if (qstrcmp(key.name, name) == 0) return key;
    }
    // qFatal ends the program, so no return is needed after it.
    qFatal("no mail settings key %s", name);
}

TMailSettingsText FreshMailSettingsText() {
    TMailSettingsText text;
    for (const TMailKey& key : MailKeys) {
        if (key.watchField != nullptr) text.*key.watchField = key.fallback;
        if (key.serverField != nullptr)
            text.*key.serverField = text.otherServer.*key.serverField = key.fallback;
    }
    return text;
}

TMailSettingsText MailSettingsTextOf(const QSettings& ini) {
    TMailSettingsText text;
    for (const TMailKey& key : MailKeys) {
        if (key.watchField != nullptr)
            text.*key.watchField = Text(ini, KeyPath(WatchGroup, key), key.fallback);
    }
    // The protocol read above picks the group, so the loop must come first. The cast assigns only
    // the server part and leaves the [watch] values just read.
    static_cast<TServerText&>(text) = ServerTextOf(ini, ServerGroup(text.protocol));
    text.otherServer = ServerTextOf(ini, ServerGroup(OtherProtocol(text.protocol)));
    return text;
}

TMailSettingsTextRead ReadMailSettingsText(const QString& path) {
    TMailSettingsTextRead read;
    read.text = FreshMailSettingsText();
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
    read.text = MailSettingsTextOf(copy.ini());
    return read;
}

QString WriteMailSettingsText(const QString& path, const TMailSettingsText& text) {
    const QString failed = path + " cannot be written: ";
    QString error;
    const QByteArray old = ReadExisting(path, error);
    // A refused file ends the save here, before anything is written over it.
    if (!error.isEmpty()) return failed + error;
    TIniCopy copy(old);
    if (!copy.error().isEmpty()) return failed + copy.error();
    QSettings& ini = copy.ini();
    for (const TMailKey& key : MailKeys) {
        if (key.watchField != nullptr) ini.setValue(KeyPath(WatchGroup, key), text.*key.watchField);
    }
    WriteServerText(ini, ServerGroup(text.protocol), text);
    if (!IsFresh(text.otherServer))
        WriteServerText(ini, ServerGroup(OtherProtocol(text.protocol)), text.otherServer);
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
