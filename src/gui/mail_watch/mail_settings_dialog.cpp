#include "gui/mail_watch/mail_settings_dialog.h"

#include "display_settings_keys/display_settings_keys.h"
#include "gui/outside_text.h"
#include "gui/tab_order.h"
#include "mail/mail_settings_keys.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <span>

namespace {

struct TChoice {
    const char* value;  // as the settings file spells it
    const char* label;
};
struct TSecurityChoice {
    const char* value;
    const char* label;
    TMailSecurity security;  // whose standard port the label names
};
constexpr TSecurityChoice SecurityChoices[] = {
    {"none", "brak", TMailSecurity::None},
    {"starttls", "STARTTLS", TMailSecurity::StartTls},
    {"tls", "TLS", TMailSecurity::Tls},
};
constexpr TChoice ProtocolChoices[] = {{Pop3Name, "POP3"}, {ImapName, "IMAP"}};
constexpr TChoice AuthChoices[] = {{PasswordAuthName, "hasło"}, {OAuth2Name, "token OAuth2"}};

QComboBox* Choices(QWidget* parent, const char* name, std::span<const TChoice> choices) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (const TChoice& choice : choices) box->addItem(choice.label, QString(choice.value));
    return box;
}

// A value the reader rejects is shown as it is, for the user to see and mend.
void Choose(QComboBox* box, const QString& value) {
    if (box->findData(value) < 0) box->addItem(value, value);
    box->setCurrentIndex(box->findData(value));
}

TMailProtocol ProtocolNamed(const QString& name) {
    return name == ImapName ? TMailProtocol::Imap : TMailProtocol::Pop3;
}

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
    label->hide();
    return label;
}

void ShowNote(QLabel* label, const QString& text) {
    label->setText(OutsideText(text));
    label->setVisible(!text.isEmpty());
}

}  // namespace

TMailSettingsDialog::TMailSettingsDialog(TMailAccount& account, const QString& reason,
                                         QWidget* parent)
    : QDialog(parent), FAccount(account) {
    setObjectName("MailSettingsDialog");
    setWindowTitle("Ustawienia poczty");
    CreateControls();
    const TMailSettingsTextRead read = ReadMailSettingsText(FAccount.SettingsPath());
    Show(read.text);
    FMailDetails = MailDetailsIn(FAccount.SettingsPath(), FMailDetails);
    CB_mailDetails->setChecked(FMailDetails);
    ShowNote(LB_problem, reason.isEmpty() ? read.error : reason);
}

void TMailSettingsDialog::CreateControls() {
    CO_protocol = Choices(this, "CO_protocol", ProtocolChoices);
    ED_host = Field(this, "ED_host");
    ED_port = Field(this, "ED_port");
    ED_port->setPlaceholderText("domyślny");
    ED_user = Field(this, "ED_user");
    CO_security = new QComboBox(this);
    CO_security->setObjectName("CO_security");
    for (const TSecurityChoice& choice : SecurityChoices) {
        CO_security->addItem(choice.label, QString(choice.value));
    }
    CO_auth = Choices(this, "CO_auth", AuthChoices);
    ED_mailbox = Field(this, "ED_mailbox");
    ED_mailbox->setPlaceholderText(DefaultMailbox);
    ED_interval = Field(this, "ED_interval");
    ED_interval->setPlaceholderText(QString::number(DefaultCheckInterval));
    CB_enabled = new QCheckBox("włączona po uruchomieniu", this);
    CB_enabled->setObjectName("CB_enabled");
    CB_mailDetails = new QCheckBox("Nadawca i temat na wyświetlaczu", this);
    CB_mailDetails->setObjectName("CB_mailDetails");
    ED_onNewMail = Field(this, "ED_onNewMail");
    ED_onNewMail->setPlaceholderText("puste: nic nie uruchamia");
    CB_clearWhenRead = new QCheckBox("Wyczyść po przeczytaniu", this);
    CB_clearWhenRead->setObjectName("CB_clearWhenRead");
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
    BT_checkNow->setAutoDefault(false);
    LB_problem = Note(this, "LB_problem");
    LB_checkResult = Note(this, "LB_checkResult");

    auto* caFileRow = new QHBoxLayout;
    caFileRow->addWidget(ED_caFile);
    caFileRow->addWidget(BT_caFile);
    FForm = new QFormLayout;
    QFormLayout* form = FForm;
    form->addRow("Protokół:", CO_protocol);
    form->addRow("Serwer:", ED_host);
    form->addRow("Port:", ED_port);
    form->addRow("Zabezpieczenie:", CO_security);
    form->addRow("Plik CA:", caFileRow);
    form->addRow("Użytkownik:", ED_user);
    form->addRow("Logowanie:", CO_auth);
    form->addRow("Skrzynka IMAP:", ED_mailbox);
    form->addRow("Polecenie hasła:", ED_passwordCommand);
    form->addRow("Hasło:", ED_password);
    form->addRow("Okno skrzynki:", ED_windowTitle);
    form->addRow("Sprawdzaj co (s):", ED_interval);
    form->addRow("Poczta:", CB_enabled);
    form->addRow("Nowa poczta:", CB_mailDetails);
    form->addRow("Polecenie przy nowej poczcie:", ED_onNewMail);
    form->addRow(QString(), CB_clearWhenRead);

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
    // Room for the fields beside the longest label, "Polecenie przy nowej poczcie:".
    setMinimumWidth(480);
    SetTabOrder({CO_protocol, ED_host, ED_port, CO_security, ED_caFile, BT_caFile, ED_user, CO_auth,
                 ED_mailbox, ED_passwordCommand, ED_password, ED_windowTitle, ED_interval,
                 CB_enabled, CB_mailDetails, ED_onNewMail, CB_clearWhenRead});

    connect(CO_protocol, &QComboBox::currentIndexChanged, this,
            &TMailSettingsDialog::CO_protocolChange);
    connect(BT_caFile, &QPushButton::clicked, this, &TMailSettingsDialog::BT_caFileClick);
    connect(BT_checkNow, &QPushButton::clicked, this, &TMailSettingsDialog::BT_checkNowClick);
    connect(BT_save, &QPushButton::clicked, this, &TMailSettingsDialog::BT_saveClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TMailSettingsDialog::Show(const TMailSettingsText& text) {
    FOtherServer = text.otherServer;
    {
        const QSignalBlocker quiet(CO_protocol);  // the other group is not yet the one shown
        Choose(CO_protocol, text.protocol);
    }
    ShowServer(text);
    ED_windowTitle->setText(text.windowTitle);
    ED_interval->setText(text.interval);
    CB_enabled->setChecked(text.enabled.trimmed() == TrueName);
    ED_onNewMail->setText(text.onNewMail);
    CB_clearWhenRead->setChecked(text.clearWhenRead.trimmed() == TrueName);
}

void TMailSettingsDialog::ShowServer(const TServerText& text) {
    const TMailProtocol protocol = ProtocolNamed(CO_protocol->currentData().toString());
    for (int i = 0; i < int(std::size(SecurityChoices)); ++i) {
        const TSecurityChoice& choice = SecurityChoices[i];
        CO_security->setItemText(i, QString(choice.label) + " (port " +
                                        QString::number(DefaultPort(protocol, choice.security)) +
                                        ")");
    }
    ED_host->setText(text.host);
    ED_port->setText(text.port);
    ED_user->setText(text.user);
    Choose(CO_security, text.security);
    ED_caFile->setText(text.caFile);
    Choose(CO_auth, text.auth);
    ED_mailbox->setText(text.mailbox);
    ED_passwordCommand->setText(text.passwordCommand);
    const bool imap = protocol == TMailProtocol::Imap;
    ED_mailbox->setVisible(imap);
    FForm->labelForField(ED_mailbox)->setVisible(imap);
}

TServerText TMailSettingsDialog::EnteredServer() const {
    TServerText text;
    text.host = ED_host->text().trimmed();
    text.port = ED_port->text().trimmed();
    text.user = ED_user->text().trimmed();
    text.security = CO_security->currentData().toString();
    text.caFile = ED_caFile->text().trimmed();
    text.passwordCommand = ED_passwordCommand->text().trimmed();
    text.auth = CO_auth->currentData().toString();
    text.mailbox = ED_mailbox->text().trimmed();
    return text;
}

void TMailSettingsDialog::CO_protocolChange() {
    const TServerText shown = EnteredServer();
    ShowServer(FOtherServer);
    FOtherServer = shown;
}

TMailSettingsText TMailSettingsDialog::Entered() const {
    TMailSettingsText text;
    static_cast<TServerText&>(text) = EnteredServer();
    text.protocol = CO_protocol->currentData().toString();
    text.windowTitle = ED_windowTitle->text();
    text.interval = ED_interval->text().trimmed();
    text.enabled = CB_enabled->isChecked() ? TrueName : FalseName;
    text.onNewMail = ED_onNewMail->text().trimmed();
    text.clearWhenRead = CB_clearWhenRead->isChecked() ? TrueName : FalseName;
    text.otherServer = FOtherServer;
    return text;
}

TMailSettingsRead TMailSettingsDialog::Interpret() const {
    return InterpretMailSettings(Entered(), FAccount.SettingsPath());
}

void TMailSettingsDialog::BT_caFileClick() {
    const QString chosen =
        QFileDialog::getOpenFileName(this, "Plik CA", QFileInfo(ED_caFile->text()).absolutePath(),
                                     "Certyfikaty PEM (*.pem *.crt);;Wszystkie pliki (*)");
    if (!chosen.isEmpty()) ED_caFile->setText(chosen);
}

void TMailSettingsDialog::BT_checkNowClick() {
    const TMailSettingsRead read = Interpret();
    ShowNote(LB_problem, read.error);
    ShowNote(LB_checkResult, {});
    if (!read.settings) return;
    const TMailSettings& settings = *read.settings;

    ShowNote(LB_checkResult, "Sprawdzam…");
    // Disabling the button moves the focus on, here to "Anuluj", where Enter would throw the
    // entered values away; it goes back once the check has returned.
    const QPointer<QWidget> focused = focusWidget();
    BT_checkNow->setEnabled(false);
    const QString typed = ED_password->text();
    const TAccountCheck check =
        FAccount.Check(settings, typed.isEmpty() ? std::nullopt : std::optional(typed), true);
    BT_checkNow->setEnabled(true);
    if (focused != nullptr) focused->setFocus();
    ShowNote(LB_checkResult, DescribeCheck(check, TCheckReader::Dialog));
}

void TMailSettingsDialog::BT_saveClick() {
    const TMailSettingsRead read = Interpret();
    if (!read.settings) {
        ShowNote(LB_problem, read.error);
        return;
    }
    if (const QString error = WriteMailSettingsText(FAccount.SettingsPath(), Entered());
        !error.isEmpty()) {
        ShowNote(LB_problem, error);
        return;
    }
    if (CB_mailDetails->isChecked() != FMailDetails) {
        if (const QString error = WriteMailDetails(FAccount.SettingsPath(), !FMailDetails);
            !error.isEmpty()) {
            ShowNote(LB_problem, error);
            return;
        }
    }
    if (const QString typed = ED_password->text(); !typed.isEmpty()) {
        FAccount.StorePassword(*read.settings, typed);
    }
    accept();
}
