// "Ustawienia poczty": edits every key of the mail settings file (the accounts, one shown at a
// time, chosen in a list that can take more of them; the first account's two server groups,
// the chosen protocol's shown), each account's password and what the display's rows show of new
// mail, and runs one mailbox check of the shown account on the values as they stand, so a user
// can try them before saving. The stored
// password is never shown: the password field starts empty, and left empty it changes nothing.
#pragma once

#include "gui/mail_watch/mail_switch_on.h"
#include "mail/mail_account.h"
#include "mail/mail_settings.h"
#include "mail/mail_settings_file.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class TMailSettingsDialog : public QDialog {
    Q_OBJECT

  public:
    // reason: why the dialog opened by itself (the settings could not be used), shown on top;
    // empty when the user opened it. A password typed in and saved is given to its account, the
    // one of the number it is saved as, for this run also when the keyring could not take it.
    TMailSettingsDialog(TAccountsByNumber accounts, const QString& reason, QWidget* parent);

    QComboBox* CO_account;
    QPushButton* BT_addAccount;
    QPushButton* BT_removeAccount;  // not the first account, which every file has
    QLineEdit* ED_tag;
    QComboBox* CO_protocol;
    QLineEdit* ED_host;
    QLineEdit* ED_port;
    QLineEdit* ED_user;
    QComboBox* CO_security;
    QLineEdit* ED_caFile;
    QPushButton* BT_caFile;
    QComboBox* CO_auth;
    QLineEdit* ED_mailbox;  // IMAP only
    QLineEdit* ED_passwordCommand;
    QLineEdit* ED_password;
    QLineEdit* ED_windowTitle;
    QLineEdit* ED_interval;
    QCheckBox* CB_enabled;
    // [display] mail_details: the rows below an announced count show senders and subjects.
    QCheckBox* CB_mailDetails;
    QLineEdit* ED_onNewMail;
    QCheckBox* CB_clearWhenRead;
    // The XDG autostart entry: ftlcd starts in the tray at login.
    QCheckBox* CB_autostart;
    QPushButton* BT_checkNow;
    // The two notes keep their room while empty: the buttons stay where they are.
    QLabel* LB_problem;      // why the values cannot be used or saved
    QLabel* LB_checkResult;  // the count, or the cause of a failed check
    QPushButton* BT_save;

  private:
    void CreateControls();
    void Show(const TMailSettingsText& text);
    // The account at index in the list, its values and its typed password.
    void ShowAccount(qsizetype index);
    void ShowServer(const TServerText& text);
    TServerText EnteredServer() const;
    // Keeps what the shown account's fields hold in FAccounts.
    void KeepShown();
    // The first account keeps the group that was shown and shows the chosen protocol's; a
    // further one has one group for both.
    void ShowChosenProtocol();
    // Also refreshes the problem shown, which names the protocol's group.
    void CO_protocolChange();
    // With OAuth2 the command is a token helper, and no password is typed.
    void ShowAuth();
    void CO_accountChange();
    void BT_addAccountClick();
    void BT_removeAccountClick();
    // The accounts' names in the list: their number and tag.
    void NameAccounts();
    TMailSettingsText Entered();
    // The account's entered values as the settings reader takes them, or why it does not.
    TMailSettingsRead Interpret(qsizetype index);
    void BT_caFileClick();
    void BT_checkNowClick();
    void BT_saveClick();

    const TAccountsByNumber FAccountsByNumber;
    const QString FSettingsPath;
    // Every account's values as read or as last shown, the first's other group with them.
    QList<TAccountText> FAccounts;
    // The password typed for each account, empty where none was.
    QStringList FPasswords;
    qsizetype FShown = 0;
    // mail_details as the dialog found it: the file is written only when the box changed.
    bool FMailDetails = true;
    QFormLayout* FForm = nullptr;
};
