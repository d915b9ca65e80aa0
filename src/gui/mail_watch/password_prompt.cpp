#include "gui/mail_watch/password_prompt.h"

#include "gui/outside_text.h"
#include "mail/core/shown_text.h"
#include "mail/stored_password.h"

#include <QInputDialog>
#include <QLineEdit>

std::optional<QString> AskPassword(QWidget* parent, const TMailSettings& settings,
                                   const QString& tag) {
    QInputDialog dialog(parent);
    dialog.setObjectName("PasswordPrompt");
    dialog.setWindowTitle(settings.server.protocol == TMailProtocol::Imap ? "Hasło IMAP"
                                                                          : "Hasło POP3");
    // The entry is the settings file's user and host.
    const QString entry = OutsideText(ShownText(KeyringEntry(settings)));
    dialog.setLabelText("Hasło dla " + (tag.isEmpty() ? entry : tag + " (" + entry + ")") + ":");
    ShowLabelsAsPlainText(&dialog);
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}
