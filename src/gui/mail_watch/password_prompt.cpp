/*
 * Builds the input dialog by hand, so its labels can be made plain text before it is shown.
 */
#include "gui/mail_watch/password_prompt.h"

#include "gui/outside_text.h"

#include <QInputDialog>
#include <QLineEdit>

std::optional<QString> AskPassword(QWidget* parent, const QString& account) {
    QInputDialog dialog(parent);
    dialog.setObjectName("PasswordPrompt");
    dialog.setWindowTitle("Hasło POP3");
    // The account is the settings file's user and host.
    dialog.setLabelText("Hasło dla " + OutsideText(account) + ":");
    ShowLabelsAsPlainText(&dialog);
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    // Cancel gives nullopt, while OK on an empty field gives an empty string, so callers can tell
    // them apart.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}
