/*
 * Converts between the settings file's groups and the plain texts of TMailSettingsText, both ways,
 * without judging any value. The loops go over MailKeys, whose member pointers say which field
 * holds which key, so one table drives reading, writing and defaults. Reading takes the [watch]
 * values first, because the protocol among them decides which server group is the first account's
 * and which goes to otherServer. Writing reads the file again, sets the values over what it holds,
 * and numbers the further accounts afresh.
 */
#include "mail/mail_settings_file.h"

#include "mail/mail_settings_keys.h"
#include "settings_file/settings_reader.h"

#include <QCoreApplication>

namespace {

TServerText ServerTextOf(const TSettingsReader& file, const QString& group) {
    TServerText text;
    for (const TMailKey& key : MailKeys) {
        // Asked for every server key, even mailbox in [pop3], where it does not belong;
        // WriteServerText leaves such a key out by KeyInGroup.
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

// Compares text only, so a default typed out by hand, such as security "none", counts as fresh
// too.
bool IsFresh(const TServerText& text) {
    const TServerText fresh = FreshMailSettingsText();
    for (const TMailKey& key : MailKeys) {
        if (key.serverField != nullptr && text.*key.serverField != fresh.*key.serverField)
            return false;
    }
    return true;
}

// Anything but imap, a mistyped name included, gives imap here and [pop3] in ServerGroup, so the
// two server groups never coincide.
QString OtherProtocol(const QString& protocol) {
    return protocol == ImapName ? Pop3Name : ImapName;
}

TAccountText FurtherAccountTextOf(const TSettingsReader& file, int number) {
    TAccountText text;
    const QString group = AccountGroup(number);
    // The cast assigns the server part alone; number and protocol are set separately.
    static_cast<TServerText&>(text) = ServerTextOf(file, group);
    text.number = number;
    text.protocol = file.text(group, ProtocolKey);
    return text;
}

void WriteFurtherAccount(TSettingsReader& file, const QString& group, const TAccountText& text) {
    file.Set(group, ProtocolKey, text.protocol);
    WriteServerText(file, group, text);
}

}  // namespace

const TSettingsKey& MailKeyNamed(const char* name) {
    for (const TMailKey& key : MailKeys) {
        if (qstrcmp(key.key.name, name) == 0) return key.key;
    }
    // qFatal ends the program, so no return is needed after it.
    qFatal("no mail settings key %s", name);
}

QString AccountGroup(int number) {
    return AccountGroupPrefix + QString::number(number);
}

bool IsAccountGroup(const QString& group) {
    // Starts at 2 and compares whole names: "account1" and "account02" are not account groups.
    for (int number = FirstMailAccount + 1; number <= MaxMailAccounts; ++number) {
        if (group == AccountGroup(number)) return true;
    }
    return false;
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
        // Both server groups start from the same defaults, so otherServer passes IsFresh until
        // something changes it.
        if (key.serverField != nullptr)
            text.*key.serverField = text.otherServer.*key.serverField = key.key.fallback;
    }
    return text;
}

TAccountText FreshAccountText(int number) {
    TAccountText text;
    static_cast<TServerText&>(text) = FreshMailSettingsText();
    text.number = number;
    text.protocol = ProtocolKey.fallback;
    return text;
}

QList<int> MailAccountNumbers(const TSettingsReader& file) {
    QList<int> numbers{FirstMailAccount};
    // Looks at every number rather than stopping at the first gap: with [account3] but no
    // [account2] the list is 1, 3.
    for (int number = FirstMailAccount + 1; number <= MaxMailAccounts; ++number) {
        if (file.holds(AccountGroup(number))) numbers.append(number);
    }
    return numbers;
}

TMailSettingsText MailSettingsTextOf(const TSettingsReader& file) {
    TMailSettingsText text;
    for (const TMailKey& key : MailKeys) {
        if (key.watchField != nullptr) text.*key.watchField = file.text(WatchGroup, key.key);
    }
    // Needs text.protocol, which the loop above has just filled in.
    static_cast<TServerText&>(text) = ServerTextOf(file, ServerGroup(text.protocol));
    text.otherServer = ServerTextOf(file, ServerGroup(OtherProtocol(text.protocol)));
    for (const int number : MailAccountNumbers(file)) {
        if (number != FirstMailAccount)
            text.moreAccounts.append(FurtherAccountTextOf(file, number));
    }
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
    const auto failed = [&path](const QString& why) {
        return QCoreApplication::translate("MailSettingsFile", "%1 cannot be written: %2")
            .arg(path, why);
    };
    TSettingsReader file(path);
    if (!file.Read()) return failed(file.unusable());
    // The first account counts too, so moreAccounts may hold at most MaxMailAccounts - 1.
    if (text.moreAccounts.size() >= MaxMailAccounts) {
        return failed(
            QCoreApplication::translate("MailSettingsFile", "it takes at most %1 accounts")
                .arg(QString::number(MaxMailAccounts)));
    }
    for (const TMailKey& key : MailKeys) {
        if (key.watchField != nullptr) file.Set(WatchGroup, key.key, text.*key.watchField);
    }
    WriteServerText(file, ServerGroup(text.protocol), text);
    if (!IsFresh(text.otherServer))
        WriteServerText(file, ServerGroup(OtherProtocol(text.protocol)), text.otherServer);
    // Raised before each use, so the first further account goes to [account2]. Accounts read as 2
    // and 4 are written as 2 and 3; number is then 3, and removal starts at [account4].
    int number = FirstMailAccount;
    for (const TAccountText& account : text.moreAccounts)
        WriteFurtherAccount(file, AccountGroup(++number), account);
    while (++number <= MaxMailAccounts) file.Remove(AccountGroup(number));
    if (const QString written = file.Write(); !written.isEmpty()) return failed(written);
    return {};
}
