// "Ustawienia poczty": edits every key of the mail settings file and the password, and runs one
// mailbox check on the values as they stand, so a user can try them before saving. The stored
// password is never shown: the password field starts empty, and left empty it changes nothing.
#pragma once

#include "mail/mail_settings.h"
#include "mail/mail_settings_file.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

class TMailSettingsDialog : public QDialog {
    Q_OBJECT

  public:
    // A password the user gave earlier in this run, by keyring account; empty when none.
    using TRunPassword = std::function<QString(const QString& account)>;

    // reason: why the dialog opened by itself (the settings could not be used), shown on top;
    // empty when the user opened it.
    TMailSettingsDialog(const QString& settingsPath, const QString& reason,
                        TRunPassword runPassword, QWidget* parent);

    // After a save: the password typed in, also when the keyring could not take it (the caller
    // keeps it for this run); empty when the field was left empty.
    const QString& EnteredPassword() const { return FEnteredPassword; }
    // After a save: the keyring account of the saved user and host.
    const QString& SavedAccount() const { return FSavedAccount; }

    QLineEdit* ED_host;
    QLineEdit* ED_port;
    QLineEdit* ED_user;
    QComboBox* CO_security;
    QLineEdit* ED_caFile;
    QPushButton* BT_caFile;
    QLineEdit* ED_passwordCommand;
    QLineEdit* ED_password;
    QLineEdit* ED_windowTitle;
    QPushButton* BT_checkNow;
    QLabel* LB_problem;      // why the values cannot be used or saved
    QLabel* LB_checkResult;  // the count, or the cause of a failed check
    QPushButton* BT_save;

  private:
    void CreateControls();
    void Show(const TMailSettingsText& text);
    TMailSettingsText Entered() const;
    // The entered values as the settings reader takes them, or why it does not.
    TMailSettingsRead Interpret() const;
    void BT_caFileClick();
    void BT_checkNowClick();
    void BT_saveClick();

    QString FSettingsPath;
    TRunPassword FRunPassword;
    QString FEnteredPassword;
    QString FSavedAccount;
};
