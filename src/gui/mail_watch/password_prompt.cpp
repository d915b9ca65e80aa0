/*
 * Builds a modal dialog with masked input and waits in it for the user, whose answer comes back as
 * text or, on cancel, as nothing.
 */
#include "gui/mail_watch/password_prompt.h"

#include "gui/outside_text.h"
#include "mail/core/shown_text.h"
#include "mail/stored_password.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QLineEdit>

std::optional<QString> AskPassword(QWidget* parent, const TMailSettings& settings,
                                   const QString& tag) {
    QInputDialog dialog(parent);
    dialog.setObjectName("PasswordPrompt");
    dialog.setWindowTitle(settings.server.protocol == TMailProtocol::Imap
                              ? QCoreApplication::translate("TPasswordPrompt", "Hasło IMAP")
                              : QCoreApplication::translate("TPasswordPrompt", "Hasło POP3"));
    // The entry is the settings file's user and host.
    const QString entry = OutsideText(ShownText(KeyringEntry(settings)));
    // Both values go into one arg call, which fills the places in a single pass: a tag holding
    // "%2" stays as it is instead of taking in the entry.
    dialog.setLabelText(
        tag.isEmpty()
            ? QCoreApplication::translate("TPasswordPrompt", "Hasło dla %1:").arg(entry)
            : QCoreApplication::translate("TPasswordPrompt", "Hasło dla %1 (%2):").arg(tag, entry));
    ShowLabelsAsPlainText(&dialog);
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // Accepting an empty field gives an empty string, which the caller can tell from a cancel.
    return dialog.textValue();
}
