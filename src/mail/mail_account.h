// A mailbox the watch, the settings dialog's check and --check-mail check, one of the settings
// file's accounts (one object each, so nothing below is shared between them): its settings, read
// from the settings file at each check, so that a change, saved by the dialog or made by hand,
// is taken up by the next one; its password, from password_command, else the desktop keyring
// (passed over when it does not answer within KeyringTimeLimit), else one the user gave in this
// run, kept in memory only; its POP3 and IMAP clients; and the passwords its server refused, which
// are never sent again.
#pragma once

#include "mail/check_run.h"
#include "mail/imap_client.h"
#include "mail/mail_check_result.h"
#include "mail/mail_settings.h"
#include "mail/pop3_client.h"
#include "mail/refused_passwords.h"
#include "mail/stored_password.h"
#include "settings_file/settings_file_path.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// What one check found, and the server it asked.
struct TAccountCheck {
    TMailCheckResult result;
    TMailServer server;
};

// Who is told what a check found; each gets the count, or the cause with the server it names
// ("host:port", none when the failure is the password source's own or the settings'), in words
// of its own.
enum class TCheckReader {
    // The window's last-check line: "3 messages" (with IMAP "3 unseen messages"), or "failed: "
    // and the cause, then the server in brackets.
    Watch,
    // ftlcd --check-mail: "3", or the server, ": " and the cause, each made safe and cut on its
    // own (OutsideText), so that a long host name leaves the cause in sight.
    Command,
    // The settings dialog's "Sprawdź teraz": "Wiadomości w skrzynce: 3", "Brak hasła: " and the
    // password source's reason, or "Błąd: " and the cause.
    Dialog,
};

QString DescribeCheck(const TAccountCheck& check, TCheckReader reader);

// Called once with what a check run beside others found.
using TAccountDone = std::function<void(const TAccountCheck&)>;

class TMailAccount {
  public:
    // number: which of the file's accounts (mail/mail_settings.h's ReadMailAccountNumbers).
    explicit TMailAccount(QString settingsPath = SettingsFilePath(), int number = FirstMailAccount);

    const QString& SettingsPath() const { return FSettingsPath; }
    int Number() const { return FNumber; }

    // Reads the account's settings from the file; the settings read last are kept for the
    // watch's rhythm and inbox window.
    TMailSettingsRead ReadSettings();

    // The password, without asking the user: stored, else the one given in this run (then
    // Found, also when nothing is stored).
    TPasswordRead FindPassword(const TMailSettings& settings) const;
    // A password the user typed into the prompt, kept for this run.
    void GivePassword(const TMailSettings& settings, const QString& password);
    // A password the user saved in the settings dialog: into the keyring, the only place that
    // writes the account's entry there, and kept for this run also when the keyring cannot take
    // it.
    void StorePassword(const TMailSettings& settings, const QString& password);

    // One check with the settings file as it is now. Waits in a local event loop that takes no
    // user input. newestWanted: how many of the newest unseen messages it reads the sender and
    // subject of; none asks for the count alone.
    TAccountCheck Check(int newestWanted = 0);
    // One check with these settings. typed: a password the user typed for it, else the
    // account's own. passwordFirst: the password is read before connecting, so that a missing
    // one is told rather than the server's state.
    TAccountCheck Check(const TMailSettings& settings, const std::optional<QString>& typed,
                        bool passwordFirst = false, int newestWanted = 0);
    // Check(newestWanted), run beside others: started here, with the password read (after a
    // refusal) and the exchange driven by whatever event loop runs. The account must outlive
    // the run; done may be called before it is returned.
    std::unique_ptr<TCheckRun> StartCheck(int newestWanted, TAccountDone done);

    // For a connection of the account's own beside the checks (mail/mail_news.h): the source of
    // the secret a check would send, which keeps the hash of what it gave in sent; and the
    // refusal of that secret, so that no check sends it again.
    std::unique_ptr<TPasswordSource> SecretSource(const TMailSettings& settings,
                                                  QByteArray& sent) const;
    void Refused(const TMailSettings& settings, const QByteArray& sent);

    // Of the settings read last.
    const TMailSettings& Settings() const { return FSettings; }
    const QString& InboxWindowTitle() const { return FSettings.windowTitle; }
    int Interval() const { return FSettings.interval; }

    TPop3Client IdPOP3;
    TImapClient IdIMAP4;

  private:
    friend class TAccountCheckRun;

    std::unique_ptr<TCheckRun> StartCheck(const TMailSettings& settings,
                                          const std::optional<QString>& typed, bool passwordFirst,
                                          int newestWanted, TAccountDone done);
    // The stored password, else the one given in this run.
    std::unique_ptr<TPasswordSource> StoredOrGiven(const TMailSettings& settings) const;
    std::unique_ptr<TCheckRun> StartRun(const TMailSettings& settings,
                                        std::unique_ptr<TPasswordSource> password, int newestWanted,
                                        TCheckDone done);

    QString FSettingsPath;
    int FNumber;
    TMailSettings FSettings;
    // Passwords given during this run, by keyring entry.
    QHash<QString, QString> FRunPasswords;
    TRefusedPasswords FRefused;
};
