#include "mail/mail_settings_file.h"

#include "mail/mail_settings_keys.h"
#include "settings_file/settings_reader.h"

namespace {

TServerText ServerTextOf(const TSettingsReader& file, const QString& group) {
    TServerText text;
    for (const TMailKey& key : MailKeys) {
        if (key.serverField != nullptr) text.*key.serverField = file.text(group, key.key);
    }
    return text;
}

void WriteServerText(TSettingsReader& file, const QString& group, const TServerText& text) {
    for (const TMailKey& key : MailKeys) {
        if (key.serverField != nullptr && KeyInGroup(key, group))
            file.Set(group, key.key, text.*key.serverField);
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

QString OtherProtocol(const QString& protocol) {
    return protocol == ImapName ? Pop3Name : ImapName;
}

}  // namespace

const TSettingsKey& MailKeyNamed(const char* name) {
    for (const TMailKey& key : MailKeys) {
        if (qstrcmp(key.key.name, name) == 0) return key.key;
    }
    qFatal("no mail settings key %s", name);
}

TSettingsGroup MailSettingsGroup(const QString& group) {
    TSettingsGroup keys{group, {}};
    for (const TMailKey& key : MailKeys) {
        if (KeyInGroup(key, group)) keys.keys.append(key.key);
    }
    return keys;
}

TMailSettingsText FreshMailSettingsText() {
    TMailSettingsText text;
    for (const TMailKey& key : MailKeys) {
        if (key.watchField != nullptr) text.*key.watchField = key.key.fallback;
        if (key.serverField != nullptr)
            text.*key.serverField = text.otherServer.*key.serverField = key.key.fallback;
    }
    return text;
}

TMailSettingsText MailSettingsTextOf(const TSettingsReader& file) {
    TMailSettingsText text;
    for (const TMailKey& key : MailKeys) {
        if (key.watchField != nullptr) text.*key.watchField = file.text(WatchGroup, key.key);
    }
    static_cast<TServerText&>(text) = ServerTextOf(file, ServerGroup(text.protocol));
    text.otherServer = ServerTextOf(file, ServerGroup(OtherProtocol(text.protocol)));
    return text;
}

TMailSettingsTextRead ReadMailSettingsText(const QString& path) {
    TMailSettingsTextRead read;
    TSettingsReader file(path);
    if (!file.Read()) {
        read.text = FreshMailSettingsText();
        read.error = file.error();
        return read;
    }
    read.text = MailSettingsTextOf(file);
    return read;
}

QString WriteMailSettingsText(const QString& path, const TMailSettingsText& text) {
    const QString failed = path + " cannot be written: ";
    TSettingsReader file(path);
    if (!file.Read()) return failed + file.unusable();
    for (const TMailKey& key : MailKeys) {
        if (key.watchField != nullptr) file.Set(WatchGroup, key.key, text.*key.watchField);
    }
    WriteServerText(file, ServerGroup(text.protocol), text);
    if (!IsFresh(text.otherServer))
        WriteServerText(file, ServerGroup(OtherProtocol(text.protocol)), text.otherServer);
    if (const QString written = file.Write(); !written.isEmpty()) return failed + written;
    return {};
}
