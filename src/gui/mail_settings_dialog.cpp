/*
 * Lets the user edit the mail settings as plain text and try them on the server before saving. The
 * constructor fills the fields from the file through Show; Entered collects them again, and both
 * the check and the save run that through Interpret, so they accept the same values. A check
 * changes no stored setting. A save writes the file first and the keyring second, then leaves the
 * account and the typed password in FSavedAccount and FEnteredPassword, for the caller to read
 * once exec has returned.
 */
#include "gui/mail_settings_dialog.h"

#include "gui/mail_account.h"
#include "gui/outside_text.h"
#include "gui/tab_order.h"
#include "keyring/keyring.h"
#include "mail/pop3_client.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

struct TSecurityChoice {
    const char* value;  // as the settings file spells it
    const char* label;
};
// The value becomes the item's data and the label its visible text, so Entered gets back the
// file's spelling, say "tls", whatever the label reads.
constexpr TSecurityChoice SecurityChoices[] = {
    {"none", "brak (port 110)"},
    {"starttls", "STARTTLS (port 110)"},
    {"tls", "TLS (port 995)"},
};

// The parent owns the field, so the dialog's raw member pointers need no delete.
QLineEdit* Field(QWidget* parent, const char* name) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    return field;
}

QLabel* Note(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Its texts carry what servers, commands and the settings file say.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Hidden until ShowNote gives it text, so that an empty note takes no room in the layout.
    label->hide();
    return label;
}

// An empty text hides the label, which is how a caller clears an old note.
void ShowNote(QLabel* label, const QString& text) {
    label->setText(OutsideText(text));
    label->setVisible(!text.isEmpty());
}

}  // namespace

TMailSettingsDialog::TMailSettingsDialog(const QString& settingsPath, const QString& reason,
                                         TRunPassword runPassword, QWidget* parent)
    : QDialog(parent), FSettingsPath(settingsPath), FRunPassword(std::move(runPassword)) {
    setObjectName("MailSettingsDialog");
    setWindowTitle("Ustawienia poczty");
    // Must come first: Show and ShowNote write into the widgets it creates.
    CreateControls();
    const TMailSettingsTextRead read = ReadMailSettingsText(FSettingsPath);
    Show(read.text);
    // The caller's reason takes precedence; the file's own read error is shown only when there is
    // none.
    ShowNote(LB_problem, reason.isEmpty() ? read.error : reason);
}

void TMailSettingsDialog::CreateControls() {
    ED_host = Field(this, "ED_host");
    ED_port = Field(this, "ED_port");
    ED_port->setPlaceholderText("domyślny");
    ED_user = Field(this, "ED_user");
    CO_security = new QComboBox(this);
    CO_security->setObjectName("CO_security");
    for (const TSecurityChoice& choice : SecurityChoices) {
        CO_security->addItem(choice.label, QString(choice.value));
    }
    ED_caFile = Field(this, "ED_caFile");
    ED_caFile->setPlaceholderText("tylko systemowe");
    BT_caFile = new QPushButton("Wybierz…", this);
    BT_caFile->setObjectName("BT_caFile");
    ED_passwordCommand = Field(this, "ED_passwordCommand");
    ED_passwordCommand->setPlaceholderText("puste: hasło z pęku kluczy");
    ED_password = Field(this, "ED_password");
    ED_password->setEchoMode(QLineEdit::Password);
    ED_password->setPlaceholderText("puste: bez zmian");
    ED_windowTitle = Field(this, "ED_windowTitle");
    BT_checkNow = new QPushButton("Sprawdź teraz", this);
    BT_checkNow->setObjectName("BT_checkNow");
    // Push buttons in a dialog are auto-default; turning that off keeps this one from becoming the
    // default button, the one Enter presses.
    BT_checkNow->setAutoDefault(false);
    LB_problem = Note(this, "LB_problem");
    LB_checkResult = Note(this, "LB_checkResult");

    auto* caFileRow = new QHBoxLayout;
    caFileRow->addWidget(ED_caFile);
    caFileRow->addWidget(BT_caFile);
    auto* form = new QFormLayout;
    form->addRow("Serwer POP3:", ED_host);
    form->addRow("Port:", ED_port);
    form->addRow("Zabezpieczenie:", CO_security);
    form->addRow("Plik CA:", caFileRow);
    form->addRow("Użytkownik:", ED_user);
    form->addRow("Polecenie hasła:", ED_passwordCommand);
    form->addRow("Hasło:", ED_password);
    form->addRow("Okno skrzynki:", ED_windowTitle);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    BT_save = buttons->button(QDialogButtonBox::Save);
    BT_save->setText("Zapisz");
    buttons->button(QDialogButtonBox::Cancel)->setText("Anuluj");
    buttons->addButton(BT_checkNow, QDialogButtonBox::ActionRole);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LB_problem);
    layout->addLayout(form);
    layout->addWidget(LB_checkResult);
    layout->addWidget(buttons);
    setMinimumWidth(420);
    SetTabOrder({ED_host, ED_port, CO_security, ED_caFile, BT_caFile, ED_user, ED_passwordCommand,
                 ED_password, ED_windowTitle});

    connect(BT_caFile, &QPushButton::clicked, this, &TMailSettingsDialog::BT_caFileClick);
    connect(BT_checkNow, &QPushButton::clicked, this, &TMailSettingsDialog::BT_checkNowClick);
    // The box's accepted signal is not connected: BT_saveClick calls accept itself once the file
    // is written, so a refused save leaves the dialog open with its values.
    connect(BT_save, &QPushButton::clicked, this, &TMailSettingsDialog::BT_saveClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TMailSettingsDialog::Show(const TMailSettingsText& text) {
    ED_host->setText(text.host);
    ED_port->setText(text.port);
    ED_user->setText(text.user);
    // A value the reader rejects is shown as it is, for the user to see and mend.
    if (CO_security->findData(text.security) < 0)
        CO_security->addItem(text.security, text.security);
    // An unknown value has just been added, so findData does not return -1 here; that would
    // deselect every item and make Entered return an empty security.
    CO_security->setCurrentIndex(CO_security->findData(text.security));
    ED_caFile->setText(text.caFile);
    ED_passwordCommand->setText(text.passwordCommand);
    ED_windowTitle->setText(text.windowTitle);
}

// The values are positional, so their order must follow the members of TMailSettingsText. Typed
// fields lose their outer blanks, except the window title, which is passed on exactly as entered.
TMailSettingsText TMailSettingsDialog::Entered() const {
    return {ED_host->text().trimmed(),   ED_port->text().trimmed(),
            ED_user->text().trimmed(),   CO_security->currentData().toString(),
            ED_caFile->text().trimmed(), ED_passwordCommand->text().trimmed(),
            ED_windowTitle->text()};
}

// Works on the fields as they stand now, so edits not yet saved are judged too.
TMailSettingsRead TMailSettingsDialog::Interpret() const {
    return InterpretMailSettings(Entered(), FSettingsPath);
}

void TMailSettingsDialog::BT_caFileClick() {
    const QString chosen =
        QFileDialog::getOpenFileName(this, "Plik CA", QFileInfo(ED_caFile->text()).absolutePath(),
                                     "Certyfikaty PEM (*.pem *.crt);;Wszystkie pliki (*)");
    // A cancelled file dialog returns an empty string; the path entered before then stays.
    if (!chosen.isEmpty()) ED_caFile->setText(chosen);
}

void TMailSettingsDialog::BT_checkNowClick() {
    const TMailSettingsRead read = Interpret();
    ShowNote(LB_problem, read.error);
    // Removes the result of an earlier check, which would otherwise stand beside values it was not
    // made with.
    ShowNote(LB_checkResult, {});
    if (!read.settings) return;
    const TMailSettings& settings = *read.settings;

    QString password = ED_password->text();
    // A typed password is tried as it is, without a look at the stored one; only an empty field
    // leads to the lookup.
    if (password.isEmpty()) {
        // Empty means that none was given in this run, and it is turned into nullopt below. Passed
        // on as a value, it would come back from ReadPasswordWithoutAsking as Found, and the check
        // would log in with an empty password.
        const QString given = FRunPassword(KeyringAccount(settings.user, settings.server.host));
        const TStoredPasswordRead stored = ReadPasswordWithoutAsking(
            settings, given.isEmpty() ? std::nullopt : std::optional(given));
        if (stored.status != TStoredPasswordRead::Found) {
            ShowNote(LB_checkResult, "Brak hasła: " + stored.error);
            return;
        }
        password = stored.password;
    }
    ShowNote(LB_checkResult, "Sprawdzam…");
    // Disabling the button moves the focus on, here to "Anuluj", where Enter would throw the
    // entered values away; it goes back once the check has returned.
    const QPointer<QWidget> focused = focusWidget();
    BT_checkNow->setEnabled(false);
    const TMailCheckResult result =
        TPop3Client().CheckMailbox(settings.server, {settings.user, password});
    // Comes before the focus is restored, since the button itself may have had it and a disabled
    // widget does not take focus.
    BT_checkNow->setEnabled(true);
    // The QPointer is null when nothing had the focus or when that widget was destroyed during the
    // check.
    if (focused != nullptr) focused->setFocus();
    ShowNote(LB_checkResult, result.succeeded()
                                 ? "Wiadomości w skrzynce: " + QString::number(result.count())
                                 : "Błąd: " + DescribeFailure(result.failure()));
}

void TMailSettingsDialog::BT_saveClick() {
    const TMailSettingsRead read = Interpret();
    if (!read.settings) {
        ShowNote(LB_problem, read.error);
        return;
    }
    // The text as entered is written, not the interpreted settings, so a port left empty is handed
    // over empty and not as a filled-in default.
    if (const QString error = WriteMailSettingsText(FSettingsPath, Entered()); !error.isEmpty()) {
        ShowNote(LB_problem, error);
        return;
    }
    // Reached only after a successful write; a failed save returns above with FSavedAccount and
    // FEnteredPassword untouched.
    FSavedAccount = KeyringAccount(read.settings->user, read.settings->server.host);
    FEnteredPassword = ED_password->text();
    // Without a keyring the caller keeps the password for this run only.
    if (!FEnteredPassword.isEmpty()) WriteKeyringPassword(FSavedAccount, FEnteredPassword);
    // Ends exec with Accepted, which TMailAccount::RunSettingsDialog takes as saved.
    accept();
}
