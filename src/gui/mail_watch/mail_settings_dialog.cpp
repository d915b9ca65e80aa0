/*
 * Edits several mail accounts in one form, tries the shown one against its mailbox and saves them
 * all, with the passwords, the display's mail details and the autostart entry. FAccounts and
 * FPasswords are parallel lists, and FShown is the index of the account now in the fields.
 * KeepShown copies the fields into the lists and ShowAccount does the reverse, so a move to
 * another account keeps first and shows after. Entered puts the lists back into one settings text,
 * and Interpret has the settings reader judge one account of it; both the trial check and the save
 * start from there.
 */
#include "gui/mail_watch/mail_settings_dialog.h"

#include "display_settings_keys/display_settings_keys.h"
#include "gui/mail_watch/autostart_entry.h"
#include "gui/outside_text.h"
#include "gui/tab_order.h"
#include "mail/mail_settings_keys.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <span>

namespace {

// The labels are the dialog's texts, translated where they are shown.
struct TChoice {
    const char* value;  // as the settings file spells it
    const char* label;
};
struct TSecurityChoice {
    const char* value;
    const char* label;
    TMailSecurity security;  // whose standard port the label names
};
// ShowServer relabels the combo box items by their position in this table, so the box must be
// filled in the same order.
constexpr TSecurityChoice SecurityChoices[] = {
    {"none", QT_TRANSLATE_NOOP("TMailSettingsDialog", "brak"), TMailSecurity::None},
    {"starttls", "STARTTLS", TMailSecurity::StartTls},
    {"tls", "TLS", TMailSecurity::Tls},
};
constexpr TChoice ProtocolChoices[] = {{Pop3Name, "POP3"}, {ImapName, "IMAP"}};
constexpr TChoice AuthChoices[] = {
    {PasswordAuthName, QT_TRANSLATE_NOOP("TMailSettingsDialog", "hasło")},
    {OAuth2Name, QT_TRANSLATE_NOOP("TMailSettingsDialog", "token OAuth2")}};

// How the password rows are named for a login with a password or with an OAuth2 token.
struct TSecretWords {
    const char* commandLabel;
    const char* commandPlaceholder;
    const char* secretLabel;
    const char* secretPlaceholder;
};
constexpr TSecretWords PasswordWords = {
    QT_TRANSLATE_NOOP("TMailSettingsDialog", "Polecenie hasła:"),
    QT_TRANSLATE_NOOP("TMailSettingsDialog", "puste: hasło z pęku kluczy"),
    QT_TRANSLATE_NOOP("TMailSettingsDialog", "Hasło:"),
    QT_TRANSLATE_NOOP("TMailSettingsDialog", "puste: bez zmian")};
constexpr TSecretWords TokenWords = {
    QT_TRANSLATE_NOOP("TMailSettingsDialog", "Polecenie tokenu:"),
    QT_TRANSLATE_NOOP("TMailSettingsDialog", "np. pizauth show gmail"),
    QT_TRANSLATE_NOOP("TMailSettingsDialog", "Token:"),
    QT_TRANSLATE_NOOP("TMailSettingsDialog", "z polecenia tokenu")};

// One of the tables' texts in the window's language.
QString DialogText(const char* text) {
    // The context has to be the one given to QT_TRANSLATE_NOOP in the tables, or the translation
    // is not found. A text without a translation, such as "POP3", comes back as it is.
    return QCoreApplication::translate("TMailSettingsDialog", text);
}

QComboBox* Choices(QWidget* parent, const char* name, std::span<const TChoice> choices) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (const TChoice& choice : choices)
        box->addItem(DialogText(choice.label), QString(choice.value));
    return box;
}

// A value the reader rejects is shown as it is, for the user to see and mend.
void Choose(QComboBox* box, const QString& value) {
    // The added item carries the value as its data, so EnteredServer returns it unaltered until
    // the user picks another. It stays in the box afterwards, behind the table's own items.
    if (box->findData(value) < 0) box->addItem(value, value);
    box->setCurrentIndex(box->findData(value));
}

TMailProtocol ProtocolNamed(const QString& name) {
    // Any name but ImapName, a rejected one included, counts as POP3. The result decides just the
    // ports in the labels and whether the mailbox row is seen; the reader judges the name itself.
    return name == ImapName ? TMailProtocol::Imap : TMailProtocol::Pop3;
}

QLineEdit* Field(QWidget* parent, const char* name) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    return field;
}

// A button beside the fields, which Enter in a field never presses: Enter saves.
QPushButton* ActionButton(QWidget* parent, const QString& text, const char* name) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// The lines a note's room holds; a longer text scrolls in it.
constexpr int NoteLines = 3;

QLabel* Note(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Its texts carry what servers, commands and the settings file say.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// A note's room keeps its height, empty or full, so that a text coming or going never moves
// the fields and buttons under the pointer.
QScrollArea* NoteRoom(QWidget* parent, QLabel* note) {
    auto* room = new QScrollArea(parent);
    room->setFrameShape(QFrame::NoFrame);
    room->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The label follows the room's width, so its text wraps there and grows downwards, where it
    // can be scrolled.
    room->setWidgetResizable(true);
    room->setWidget(note);
    // With a line spacing of 17 pixels, for example, the room is 17 * 3 = 51 pixels high.
    room->setFixedHeight(note->fontMetrics().lineSpacing() * NoteLines);
    return room;
}

// Both notes get their texts through here, so that what a server or a command said passes
// OutsideText before it is shown. Use this rather than setText for a new message.
void ShowNote(QLabel* label, const QString& text) {
    label->setText(OutsideText(text));
}

}  // namespace

// The settings path is asked of the member FAccountsByNumber, as the parameter has been moved from
// by then. That needs FAccountsByNumber to be declared before FSettingsPath, since members are
// initialised in the order of declaration. The controls must exist before Show fills them.
TMailSettingsDialog::TMailSettingsDialog(TAccountsByNumber accounts, const QString& reason,
                                         QWidget* parent)
    : QDialog(parent),
      FAccountsByNumber(std::move(accounts)),
      FSettingsPath(FAccountsByNumber(FirstMailAccount).SettingsPath()) {
    setObjectName("MailSettingsDialog");
    setWindowTitle(tr("Ustawienia poczty"));
    CreateControls();
    const TMailSettingsTextRead read = ReadMailSettingsText(FSettingsPath);
    Show(read.text);
    // Remembers the state the dialog opened with; BT_saveClick writes the key only when the check
    // box differs from it.
    FMailDetails = MailDetailsIn(FSettingsPath, FMailDetails);
    CB_mailDetails->setChecked(FMailDetails);
    CB_autostart->setChecked(AutostartEntryExists(FSettingsPath));
    // The reason for opening goes before a read error, as the note shows one text at a time.
    ShowNote(LB_problem, reason.isEmpty() ? read.error : reason);
}

// Builds the controls, lays them out and connects them, in that order; the values come later, from
// Show.
void TMailSettingsDialog::CreateControls() {
    CO_account = new QComboBox(this);
    CO_account->setObjectName("CO_account");
    BT_addAccount = ActionButton(this, tr("Dodaj"), "BT_addAccount");
    BT_removeAccount = ActionButton(this, tr("Usuń"), "BT_removeAccount");
    ED_tag = Field(this, "ED_tag");
    ED_tag->setPlaceholderText(tr("numer konta"));
    CO_protocol = Choices(this, "CO_protocol", ProtocolChoices);
    ED_host = Field(this, "ED_host");
    ED_port = Field(this, "ED_port");
    ED_port->setPlaceholderText(tr("domyślny"));
    ED_user = Field(this, "ED_user");
    CO_security = new QComboBox(this);
    CO_security->setObjectName("CO_security");
    for (const TSecurityChoice& choice : SecurityChoices) {
        CO_security->addItem(DialogText(choice.label), QString(choice.value));
    }
    CO_auth = Choices(this, "CO_auth", AuthChoices);
    ED_mailbox = Field(this, "ED_mailbox");
    ED_mailbox->setPlaceholderText(DefaultMailbox);
    ED_interval = Field(this, "ED_interval");
    ED_interval->setPlaceholderText(QString::number(DefaultCheckInterval));
    CB_enabled = new QCheckBox(tr("włączona po uruchomieniu"), this);
    CB_enabled->setObjectName("CB_enabled");
    CB_mailDetails = new QCheckBox(tr("Nadawca i temat na wyświetlaczu"), this);
    CB_mailDetails->setObjectName("CB_mailDetails");
    ED_onNewMail = Field(this, "ED_onNewMail");
    ED_onNewMail->setPlaceholderText(tr("puste: nic nie uruchamia"));
    CB_clearWhenRead = new QCheckBox(tr("Wyczyść po przeczytaniu"), this);
    CB_clearWhenRead->setObjectName("CB_clearWhenRead");
    CB_autostart = new QCheckBox(tr("Uruchamiaj przy logowaniu"), this);
    CB_autostart->setObjectName("CB_autostart");
    ED_caFile = Field(this, "ED_caFile");
    ED_caFile->setPlaceholderText(tr("tylko systemowe"));
    BT_caFile = new QPushButton(tr("Wybierz…"), this);
    BT_caFile->setObjectName("BT_caFile");
    ED_passwordCommand = Field(this, "ED_passwordCommand");
    ED_password = Field(this, "ED_password");
    ED_password->setEchoMode(QLineEdit::Password);
    ED_windowTitle = Field(this, "ED_windowTitle");
    BT_checkNow = ActionButton(this, tr("Sprawdź teraz"), "BT_checkNow");
    LB_problem = Note(this, "LB_problem");
    LB_checkResult = Note(this, "LB_checkResult");

    auto* accountRow = new QHBoxLayout;
    accountRow->addWidget(CO_account, 1);
    accountRow->addWidget(BT_addAccount);
    accountRow->addWidget(BT_removeAccount);
    auto* caFileRow = new QHBoxLayout;
    caFileRow->addWidget(ED_caFile);
    caFileRow->addWidget(BT_caFile);
    // The form is kept in a member because ShowServer and ShowAuth find the row labels through
    // labelForField.
    FForm = new QFormLayout;
    QFormLayout* form = FForm;
    form->addRow(tr("Konto:"), accountRow);
    form->addRow(tr("Skrót:"), ED_tag);
    form->addRow(tr("Protokół:"), CO_protocol);
    form->addRow(tr("Serwer:"), ED_host);
    form->addRow(tr("Port:"), ED_port);
    form->addRow(tr("Zabezpieczenie:"), CO_security);
    form->addRow(tr("Plik CA:"), caFileRow);
    form->addRow(tr("Użytkownik:"), ED_user);
    form->addRow(tr("Logowanie:"), CO_auth);
    form->addRow(tr("Skrzynka IMAP:"), ED_mailbox);
    // These two rows start with the words for a password; ShowAuth replaces the labels in place
    // when the login method calls for a token.
    form->addRow(DialogText(PasswordWords.commandLabel), ED_passwordCommand);
    form->addRow(DialogText(PasswordWords.secretLabel), ED_password);
    form->addRow(tr("Okno skrzynki:"), ED_windowTitle);
    form->addRow(tr("Sprawdzaj co (s):"), ED_interval);
    form->addRow(tr("Poczta:"), CB_enabled);
    form->addRow(tr("Nowa poczta:"), CB_mailDetails);
    form->addRow(tr("Polecenie przy nowej poczcie:"), ED_onNewMail);
    form->addRow(QString(), CB_clearWhenRead);
    form->addRow(QString(), CB_autostart);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    BT_save = buttons->button(QDialogButtonBox::Save);
    BT_save->setText(tr("Zapisz"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Anuluj"));
    // The action role neither accepts nor rejects, so the dialog stays open after a trial check.
    buttons->addButton(BT_checkNow, QDialogButtonBox::ActionRole);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NoteRoom(this, LB_problem));
    layout->addLayout(form);
    layout->addWidget(NoteRoom(this, LB_checkResult));
    layout->addWidget(buttons);
    // Room for the fields beside the longest label, "Polecenie przy nowej poczcie:".
    setMinimumWidth(480);
    SetTabOrder({CO_account,       BT_addAccount,
                 BT_removeAccount, ED_tag,
                 CO_protocol,      ED_host,
                 ED_port,          CO_security,
                 ED_caFile,        BT_caFile,
                 ED_user,          CO_auth,
                 ED_mailbox,       ED_passwordCommand,
                 ED_password,      ED_windowTitle,
                 ED_interval,      CB_enabled,
                 CB_mailDetails,   ED_onNewMail,
                 CB_clearWhenRead, CB_autostart});

    // Connected after the boxes are filled: the first item added to an empty combo box changes its
    // current index, and CO_protocolChange would then reach for FAccounts.first() while the list
    // is still empty.
    connect(CO_account, &QComboBox::currentIndexChanged, this,
            &TMailSettingsDialog::CO_accountChange);
    connect(BT_addAccount, &QPushButton::clicked, this, &TMailSettingsDialog::BT_addAccountClick);
    connect(BT_removeAccount, &QPushButton::clicked, this,
            &TMailSettingsDialog::BT_removeAccountClick);
    connect(CO_protocol, &QComboBox::currentIndexChanged, this,
            &TMailSettingsDialog::CO_protocolChange);
    connect(CO_auth, &QComboBox::currentIndexChanged, this, &TMailSettingsDialog::ShowAuth);
    connect(BT_caFile, &QPushButton::clicked, this, &TMailSettingsDialog::BT_caFileClick);
    connect(BT_checkNow, &QPushButton::clicked, this, &TMailSettingsDialog::BT_checkNowClick);
    // The button box's accepted signal is left unconnected: saving can fail, and BT_saveClick
    // itself calls accept once the writes have succeeded.
    connect(BT_save, &QPushButton::clicked, this, &TMailSettingsDialog::BT_saveClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Takes the settings text apart: the first account is the TAccountText part of text itself and the
// others follow from moreAccounts. Entered is the way back. The fields outside the account rows
// belong to the whole file and are set here once, not at each change of account.
void TMailSettingsDialog::Show(const TMailSettingsText& text) {
    FAccounts = QList<TAccountText>{text} + text.moreAccounts;
    // One empty string for each account: no password has been typed yet.
    FPasswords = QStringList(FAccounts.size());
    ED_windowTitle->setText(text.windowTitle);
    ED_interval->setText(text.interval);
    // Anything but TrueName, an empty or misspelt value included, leaves the box unchecked, and
    // Entered then gives FalseName.
    CB_enabled->setChecked(text.enabled.trimmed() == TrueName);
    ED_onNewMail->setText(text.onNewMail);
    CB_clearWhenRead->setChecked(text.clearWhenRead.trimmed() == TrueName);
    NameAccounts();
    ShowAccount(0);
}

// Puts account index into the fields and makes it the shown one. It overwrites the fields without
// keeping them, so a caller that wants the entered values must have run KeepShown first. The index
// must lie within FAccounts.
void TMailSettingsDialog::ShowAccount(qsizetype index) {
    FShown = index;
    {
        // FShown is already the new index here. Were the signal let through, CO_accountChange
        // would run KeepShown and write the previous account's fields over the new account.
        const QSignalBlocker quiet(CO_account);
        CO_account->setCurrentIndex(int(index));
    }
    const TAccountText& account = FAccounts[index];
    {
        const QSignalBlocker quiet(CO_protocol);  // the other group is not yet the one shown
        Choose(CO_protocol, account.protocol);
    }
    // The protocol must be chosen by now, as ShowServer reads it from CO_protocol. The password
    // comes after, because ShowServer runs ShowAuth, which clears that field for a token login.
    ShowServer(account);
    ED_password->setText(FPasswords[index]);
    BT_removeAccount->setEnabled(index != 0);
    // BT_addAccountClick has no limit of its own; this button state is what keeps the list within
    // MaxMailAccounts.
    BT_addAccount->setEnabled(FAccounts.size() < MaxMailAccounts);
}

void TMailSettingsDialog::KeepShown() {
    TAccountText& shown = FAccounts[FShown];
    // Assigns the TServerText part alone, so the account's number and its otherServer stay as they
    // were.
    static_cast<TServerText&>(shown) = EnteredServer();
    shown.protocol = CO_protocol->currentData().toString();
    FPasswords[FShown] = ED_password->text();
}

// Matches the items of CO_account to FAccounts, renaming those already there rather than refilling
// the box. Run it after the list changes length and after a tag may have changed.
void TMailSettingsDialog::NameAccounts() {
    // Removing the current item moves the current index. CO_accountChange would answer by keeping
    // the fields under FShown, which after a removal may point at another account or past the end.
    const QSignalBlocker quiet(CO_account);
    while (CO_account->count() > FAccounts.size()) CO_account->removeItem(CO_account->count() - 1);
    for (int i = 0; i < int(FAccounts.size()); ++i) {
        const QString tag = FAccounts[i].tag.trimmed();
        const QString number = QString::number(i + 1);
        // The second account is "Konto 2", or "Konto 2 (biuro)" with the tag biuro. The
        // two-argument arg fills both places in one pass, so a tag that itself contains "%1" is
        // left alone.
        const QString name =
            tag.isEmpty() ? tr("Konto %1").arg(number) : tr("Konto %1 (%2)").arg(number, tag);
        if (i < CO_account->count()) {
            CO_account->setItemText(i, name);
        } else {
            CO_account->addItem(name);
        }
    }
}

void TMailSettingsDialog::CO_accountChange() {
    // The box has already moved on, but FShown still names the account whose values are in the
    // fields, so they are kept in the right place.
    KeepShown();
    NameAccounts();
    ShowAccount(CO_account->currentIndex());
}

void TMailSettingsDialog::BT_addAccountClick() {
    KeepShown();
    // With two accounts in the list the new one is made as number 3 and gets index 2. The password
    // list grows with it to stay parallel.
    FAccounts.append(FreshAccountText(int(FAccounts.size()) + 1));
    FPasswords.append(QString());
    NameAccounts();
    ShowAccount(FAccounts.size() - 1);
}

void TMailSettingsDialog::BT_removeAccountClick() {
    // The first account cannot be removed: Entered and ShowChosenProtocol rely on
    // FAccounts.first().
    if (FShown == 0) return;
    // KeepShown is left out on purpose, as the fields hold the account being removed. With
    // accounts 1, 2 and 3 and the second shown (FShown 1), the third moves to index 1, is named
    // "Konto 2", and ShowAccount(0) shows the first.
    FAccounts.removeAt(FShown);
    FPasswords.removeAt(FShown);
    NameAccounts();
    ShowAccount(FShown - 1);
}

void TMailSettingsDialog::ShowServer(const TServerText& text) {
    const TMailProtocol protocol = ProtocolNamed(CO_protocol->currentData().toString());
    // The item texts change but their data does not, so the chosen security survives a change of
    // protocol. An item Choose added for a rejected value lies beyond the table and keeps its own
    // text.
    for (int i = 0; i < int(std::size(SecurityChoices)); ++i) {
        const TSecurityChoice& choice = SecurityChoices[i];
        CO_security->setItemText(i,
                                 tr("%1 (port %2)")
                                     .arg(DialogText(choice.label),
                                          QString::number(DefaultPort(protocol, choice.security))));
    }
    ED_host->setText(text.host);
    ED_port->setText(text.port);
    ED_user->setText(text.user);
    Choose(CO_security, text.security);
    ED_caFile->setText(text.caFile);
    Choose(CO_auth, text.auth);
    // Choose signals only when the current item changes. Without this call a dialog opened on the
    // first login method would be left without the placeholders ShowAuth sets.
    ShowAuth();
    ED_mailbox->setText(text.mailbox);
    ED_passwordCommand->setText(text.passwordCommand);
    ED_tag->setText(text.tag);
    const bool imap = protocol == TMailProtocol::Imap;
    // With POP3 the row is hidden but its text stays in the field, so EnteredServer still returns
    // it and the mailbox name is not lost.
    ED_mailbox->setVisible(imap);
    FForm->labelForField(ED_mailbox)->setVisible(imap);
}

// Reads back the fields ShowServer fills. The combo boxes give their data, the spelling of the
// settings file, and not the translated label.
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
    text.tag = ED_tag->text().trimmed();
    return text;
}

// Runs when CO_protocol already has the new choice while the fields still hold the values for the
// old one. The first account has a second set of values in otherServer, and the two change places;
// choosing the old protocol again brings its values back.
void TMailSettingsDialog::ShowChosenProtocol() {
    // A copy taken before ShowServer overwrites the fields; otherwise the values just entered
    // would be gone before they reach otherServer.
    const TServerText shown = EnteredServer();
    if (FShown != 0) {
        ShowServer(shown);  // the same values, under the chosen protocol's ports
        return;
    }
    TServerText& other = FAccounts.first().otherServer;
    ShowServer(other);
    other = shown;
}

void TMailSettingsDialog::CO_protocolChange() {
    ShowChosenProtocol();
    // A problem shown names the group it was found in: it now says what the chosen one lacks.
    ShowNote(LB_problem, Interpret(FShown).error);
}

void TMailSettingsDialog::ShowAuth() {
    const bool oauth2 = CO_auth->currentData().toString() == OAuth2Name;
    const TSecretWords& words = oauth2 ? TokenWords : PasswordWords;
    qobject_cast<QLabel*>(FForm->labelForField(ED_passwordCommand))
        ->setText(DialogText(words.commandLabel));
    ED_passwordCommand->setPlaceholderText(DialogText(words.commandPlaceholder));
    // The token helper prints a fresh token at each check: a typed one would be stale.
    auto* secretLabel = qobject_cast<QLabel*>(FForm->labelForField(ED_password));
    secretLabel->setText(DialogText(words.secretLabel));
    secretLabel->setEnabled(!oauth2);
    ED_password->setEnabled(!oauth2);
    // With the field empty, KeepShown records no password, a trial check passes none and saving
    // stores none. A password typed earlier does not return when the login is switched back.
    if (oauth2) ED_password->clear();
    ED_password->setPlaceholderText(DialogText(words.secretPlaceholder));
}

// Assembles the settings as they would be saved. It runs KeepShown first, so the fields on screen
// are included, and callers may refill the fields afterwards without losing anything.
TMailSettingsText TMailSettingsDialog::Entered() {
    KeepShown();
    TMailSettingsText text;
    static_cast<TAccountText&>(text) = FAccounts.first();
    // Unlike the other texts, the title is taken as typed, with any spaces around it.
    text.windowTitle = ED_windowTitle->text();
    text.interval = ED_interval->text().trimmed();
    text.enabled = CB_enabled->isChecked() ? TrueName : FalseName;
    text.onNewMail = ED_onNewMail->text().trimmed();
    text.clearWhenRead = CB_clearWhenRead->isChecked() ? TrueName : FalseName;
    // Numbered as they will be saved, so that a problem names the group it will be in.
    for (qsizetype i = 1; i < FAccounts.size(); ++i) {
        TAccountText further = FAccounts[i];
        // After a removal the kept numbers may have gaps: accounts 1 and 3 are left at indexes 0
        // and 1, and the latter becomes number 2.
        further.number = int(i) + 1;
        text.moreAccounts.append(further);
    }
    return text;
}

// Index 0 is the settings text itself, which is also an account; index 2 is moreAccounts[1]. The
// result either has settings or has an error that says why not.
TMailSettingsRead TMailSettingsDialog::Interpret(qsizetype index) {
    const TMailSettingsText text = Entered();
    return InterpretMailSettings(text, index == 0 ? text : text.moreAccounts[index - 1],
                                 FSettingsPath);
}

void TMailSettingsDialog::BT_caFileClick() {
    const QString chosen = QFileDialog::getOpenFileName(
        this, tr("Plik CA"), QFileInfo(ED_caFile->text()).absolutePath(),
        tr("Certyfikaty PEM (*.pem *.crt);;Wszystkie pliki (*)"));
    // A cancelled file dialog returns an empty name, and the field then keeps its text.
    if (!chosen.isEmpty()) ED_caFile->setText(chosen);
}

// Checks the shown account with the values in the fields, saving nothing. Values the reader
// rejects end it before any connection is tried.
void TMailSettingsDialog::BT_checkNowClick() {
    const TMailSettingsRead read = Interpret(FShown);
    ShowNote(LB_problem, read.error);
    // The result of an earlier check is taken away first, since it may not hold for the values
    // entered now.
    ShowNote(LB_checkResult, {});
    if (!read.settings) return;
    const TMailSettings& settings = *read.settings;

    ShowNote(LB_checkResult, tr("Sprawdzam…"));
    // Disabling the button moves the focus on, here to "Anuluj", where Enter would throw the
    // entered values away; it goes back once the check has returned.
    const QPointer<QWidget> focused = focusWidget();
    BT_checkNow->setEnabled(false);
    // An empty field is passed on as no password rather than as an empty one.
    const QString typed = ED_password->text();
    // The settings name the account by the number it will be saved as.
    const TAccountCheck check =
        FAccountsByNumber(settings.account)
            .Check(settings, typed.isEmpty() ? std::nullopt : std::optional(typed), true);
    BT_checkNow->setEnabled(true);
    // The button is enabled again before this, because a disabled widget cannot take the focus and
    // the button may be the one that had it. The pointer is null if nothing had the focus or the
    // widget has since been destroyed.
    if (focused != nullptr) focused->setFocus();
    ShowNote(LB_checkResult, DescribeCheck(check, TCheckReader::Dialog));
}

// Saves in steps: it judges all accounts, writes the mail settings, then the mail details and the
// autostart entry where they changed, and last stores the passwords. The first failure is shown
// and ends the save with the dialog still open; steps already done are not undone.
void TMailSettingsDialog::BT_saveClick() {
    QList<TMailSettings> accounts;
    // Nothing is written until all accounts have been accepted, so a problem in the third one
    // leaves the file untouched by the first two.
    for (qsizetype index = 0; index < FAccounts.size(); ++index) {
        const TMailSettingsRead read = Interpret(index);
        if (!read.settings) {
            // Interpret has already kept the fields, so changing the shown account here loses
            // nothing.
            ShowAccount(index);  // where the problem is
            ShowNote(LB_problem, read.error);
            return;
        }
        accounts.append(*read.settings);
    }
    if (const QString error = WriteMailSettingsText(FSettingsPath, Entered()); !error.isEmpty()) {
        ShowNote(LB_problem, error);
        return;
    }
    if (CB_mailDetails->isChecked() != FMailDetails) {
        // The box differs from FMailDetails, so the opposite of FMailDetails is what it shows:
        // false at opening and now checked writes true.
        if (const QString error = WriteMailDetails(FSettingsPath, !FMailDetails);
            !error.isEmpty()) {
            ShowNote(LB_problem, error);
            return;
        }
    }
    // Compared with the entry on disk at this moment, not at opening, so one added or removed
    // meanwhile is taken into account.
    if (CB_autostart->isChecked() != AutostartEntryExists(FSettingsPath)) {
        if (const QString error = SetAutostartEntry(FSettingsPath, CB_autostart->isChecked());
            !error.isEmpty()) {
            ShowNote(LB_problem, error);
            return;
        }
    }
    for (qsizetype index = 0; index < accounts.size(); ++index) {
        const TMailSettings& settings = accounts[index];
        // An empty field means no change, so that account's stored password is left alone.
        // accounts and FPasswords share their indexes, as both follow FAccounts.
        if (!FPasswords[index].isEmpty())
            FAccountsByNumber(settings.account).StorePassword(settings, FPasswords[index]);
    }
    accept();
}
