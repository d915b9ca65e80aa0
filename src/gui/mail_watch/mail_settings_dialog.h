// "Ustawienia poczty": edits every key of the mail settings file (both server groups, the chosen
// protocol's shown), the password and what the display's rows show of new mail, and runs one
// mailbox check on the values as they stand, so a user can try them before saving. The stored
// password is never shown: the password field starts empty, and left empty it changes nothing.
#pragma once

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
    // empty when the user opened it. A password typed in and saved is given to the account for
    // this run also when the keyring could not take it.
    TMailSettingsDialog(TMailAccount& account, const QString& reason, QWidget* parent);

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
    QPushButton* BT_checkNow;
    QLabel* LB_problem;      // why the values cannot be used or saved
    QLabel* LB_checkResult;  // the count, or the cause of a failed check
    QPushButton* BT_save;

  private:
    void CreateControls();
    void Show(const TMailSettingsText& text);
    void ShowServer(const TServerText& text);
    TServerText EnteredServer() const;
    // Keeps the group that was shown and shows the chosen protocol's.
    void CO_protocolChange();
    TMailSettingsText Entered() const;
    // The entered values as the settings reader takes them, or why it does not.
    TMailSettingsRead Interpret() const;
    void BT_caFileClick();
    void BT_checkNowClick();
    void BT_saveClick();

    TMailAccount& FAccount;
    // The other protocol's group, as read or as last shown.
    TServerText FOtherServer;
    // mail_details as the dialog found it: the file is written only when the box changed.
    bool FMailDetails = true;
    QFormLayout* FForm = nullptr;
};
