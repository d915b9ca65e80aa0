// "Ustawienia poczty" and the password sources as a user meets them: the dialog opening by
// itself, saving, reopening, checking at once, the CA file chooser, and the password asked for
// when nothing has it. Beside GNOME Keyring on a private session bus and a real Dovecot.
#include "gui/mail_watch/mail_settings_dialog.h"
#include "display_settings_keys/display_settings_keys.h"
#include "gui/outside_text.h"
#include "keyring/keyring.h"
#include "shown_tooltip.h"
#include "support/dovecot_server.h"
#include "support/free_port.h"
#include "support/keyring_wait.h"
#include "support/linked_keyring.h"
#include "support/scripted_server.h"
#include "watch_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <initializer_list>
#include <optional>

namespace {

// Qt reports the file owner and the current user separately, so a file of mode 0600 owned by the
// running user carries all four flags. The test compares for equality, so one extra bit for group
// or others fails it.
constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadUser | QFileDevice::WriteUser;

// The form's label of a field: the one it is the buddy of.
QLabel* LabelOf(const QWidget* dialog, const QWidget* field) {
    // The search goes through all nested children, so the label may sit in any group box of the
    // form. SecretRows uses the result unchecked, so a field passed from there must have a label
    // set as its buddy.
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->buddy() == field) return label;
    return nullptr;
}

// The password command's and the password's labels, whether the password field takes input,
// and what it holds.
QString SecretRows(const TMailSettingsDialog* settings) {
    // Four parts joined by bars, and an empty part keeps its place. A password login gives
    // "Polecenie hasła:|Hasło:|enabled|", while OAuth2 gives "Polecenie tokenu:|Token:||", where
    // the third part is empty because the field is disabled.
    return LabelOf(settings, settings->ED_passwordCommand)->text() + "|" +
           LabelOf(settings, settings->ED_password)->text() + "|" +
           (settings->ED_password->isEnabled() ? "enabled" : "") + "|" +
           settings->ED_password->text();
}

// Gives null when another dialog, such as the password prompt, opened instead. The warning then
// puts that dialog's object name in the test output.
TMailSettingsDialog* AsSettingsDialog(QDialog* dialog) {
    auto* settings = qobject_cast<TMailSettingsDialog*>(dialog);
    if (settings == nullptr)
        qWarning("not the settings dialog: %s", qPrintable(dialog->objectName()));
    return settings;
}

}  // namespace

// Each test arms a callback with WhenModalOpens and then clicks or triggers what opens the dialog.
// That call returns once the callback has closed the dialog, so results are carried out in local
// variables and checked afterwards. One Dovecot serves the whole run, while the settings folder
// and the window are new for each test and data row. No slot here clears the keyring, so tests
// that need a missing password use user names of their own.
class TMailSettingsDialogTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test finds these three by name: initTestCase runs once before the first test, init and
    // cleanup around each test function and each of its data rows.
    void initTestCase();
    void init();
    void cleanup();

    void opensByItselfWithoutAHostAndCancelUnchecks();
    void savesStartsTheWatchAndReopensWithoutThePassword();
    // A slot with the _data suffix fills the table for the test of the same name, which then runs
    // once per row.
    void checkNowShowsTheCountOrTheCause_data();
    void checkNowShowsTheCountOrTheCause();
    void checkNowShowsOutsideTextAsPlainText_data();
    void checkNowShowsOutsideTextAsPlainText();
    void caFileIsChosenFromAFileDialog();
    void tabGoesThroughTheFieldsInTheOrderShown();
    void enterAfterCheckNowSaves();
    void savedChangeTakesEffectAtTheNextCheck();
    void protocolShowsItsOwnGroupAndTheNewKeysAreSaved();
    void mailDetailsBoxIsTheDisplayGroupsKey();
    void autostartBoxWritesAndRemovesTheLoginEntry();
    void accountsAreAddedSwitchedRemovedSavedAndReopened();
    void passwordIsAskedForOnceWhenNothingHasIt_data();
    void passwordIsAskedForOnceWhenNothingHasIt();
    void cancellingThePasswordUnchecks();
    void buttonsKeepTheirPlaceWhenANoteComes_data();
    void buttonsKeepTheirPlaceWhenANoteComes();
    void problemFollowsTheChosenProtocol();
    void oauth2NamesTheTokenHelperAndTakesNoPassword();

  private:
    // A real click toggles the box, so a second call switches the watch off again. When the click
    // opens a dialog, the call returns after that dialog has closed, so the callback must be armed
    // first.
    void clickMail() { QTest::mouseClick(FForm->CB_mail, Qt::LeftButton); }
    QByteArray fileContent() const;
    // Opens the mail settings dialog from the window, changes what change changes, and saves.
    void saveSettingsWith(const std::function<void(TMailSettingsDialog*)>& change);
    // Dovecot's settings without a password source: the keyring or the user must give it.
    void writeSettingsWithoutPassword(const QByteArray& user = TDovecotServer::User);

    // Shared by all tests and kept until the test object goes. Its three messages are the count
    // that several tests expect.
    std::unique_ptr<TDovecotServer> FDovecot;
    std::unique_ptr<TConfigHome> FConfigHome;
    std::unique_ptr<TBackendChain> FBackend;
    std::unique_ptr<TWatchForm> FForm;
    // Filled in by OpenWatchWindow together with the backend and the form. It is a plain pointer,
    // so cleanup does not release it.
    TInboxWindowStandIn* FInbox = nullptr;
};

void TMailSettingsDialogTest::initTestCase() {
    FDovecot = std::make_unique<TDovecotServer>();
    // A failure in initTestCase makes Qt Test skip all the tests, so a server that did not start
    // is reported once, with its own error text.
    QVERIFY2(FDovecot->error().isEmpty(), qPrintable(FDovecot->error()));
    QVERIFY(FDovecot->FillMaildrop(3));
}

void TMailSettingsDialogTest::init() {
    // The settings folder must exist before the window opens, so that the window works with this
    // test's settings path and not with one left from the test before.
    FConfigHome = std::make_unique<TConfigHome>();
    OpenWatchWindow(FBackend, FForm, FInbox);
}

void TMailSettingsDialogTest::cleanup() {
    // Taken down in the reverse order of init: the window goes before the backend and the settings
    // folder it was opened with.
    FForm.reset();
    FBackend.reset();
    FConfigHome.reset();
}

QByteArray TMailSettingsDialogTest::fileContent() const {
    QFile file(FConfigHome->SettingsPath());
    // A file that cannot be opened reads as empty, so a check that some text is absent also passes
    // on a missing file. A check for text that must be present rules that out.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TMailSettingsDialogTest::saveSettingsWith(
    const std::function<void(TMailSettingsDialog*)>& change) {
    // The callback is armed before the trigger, because the trigger does not return until the
    // dialog is closed. Clicking "save" after the change is what closes it, so when this method
    // returns the file can be read.
    WhenModalOpens([change](QDialog* dialog) {
        TMailSettingsDialog* settings = AsSettingsDialog(dialog);
        change(settings);
        QTest::mouseClick(settings->BT_save, Qt::LeftButton);
    });
    FForm->AC_mailSettings->trigger();
}

void TMailSettingsDialogTest::writeSettingsWithoutPassword(const QByteArray& user) {
    // The empty last argument is the password command. With that missing, the password has to come
    // from the keyring, the dialog's field or the prompt.
    FConfigHome->Write(SettingsFor(FDovecot->pop3Port(), user, {}));
}

void TMailSettingsDialogTest::opensByItselfWithoutAHostAndCancelUnchecks() {
    // Copied out and checked after the click. A failing QVERIFY or QCOMPARE inside a lambda
    // returns from that lambda alone, not from the test.
    QString problem;
    WhenModalOpens([&](QDialog* dialog) {
        QCOMPARE(dialog->windowTitle(), "Ustawienia poczty");
        problem = AsSettingsDialog(dialog)->LB_problem->text();
        dialog->reject();
    });
    clickMail();
    QVERIFY2(problem.contains("[pop3] host is not set"), qPrintable(problem));
    // Cancelling must undo the click completely: the box is off again and the timer for checks is
    // not running.
    QVERIFY(!FForm->CB_mail->isChecked());
    QVERIFY(!FForm->CheckTimer->isActive());
    QVERIFY(!FBackend->module()->view().displayOn);  // nothing was sent
}

void TMailSettingsDialogTest::savesStartsTheWatchAndReopensWithoutThePassword() {
    // The title has letters outside ASCII. The command below has quotes, dollar signs, a comma and
    // a semicolon, which can have a meaning of their own in ini files. Both must come back from
    // the file exactly as typed.
    const QString title = "Odebrane - Poczta Żółwia";
    const QString onNewMail =
        "printf '%s' \"$FTLCD_FROM: $FTLCD_SUBJECT, poczta\" > /dev/null; true";
    WhenModalOpens([&](QDialog* dialog) {
        TMailSettingsDialog* settings = AsSettingsDialog(dialog);
        settings->ED_host->setText("127.0.0.1");
        settings->ED_port->setText(QString::number(FDovecot->pop3Port()));
        settings->ED_user->setText(TDovecotServer::User);
        settings->ED_windowTitle->setText(title);
        settings->ED_onNewMail->setText(onNewMail);
        settings->CB_clearWhenRead->setChecked(true);
        QTest::keyClicks(settings->ED_password, TDovecotServer::Password);
        QTest::mouseClick(settings->BT_save, Qt::LeftButton);
    });
    clickMail();
    QVERIFY(FForm->CB_mail->isChecked());
    QVERIFY(FForm->CheckTimer->isActive());
    // Called directly instead of waiting for the timer. The check has finished when the call
    // returns, so the count can be read on the next line.
    FForm->RunCheck();
    QCOMPARE(FForm->FLastCount, 3);

    // The absence of the password means something because the next check finds the host in the
    // same file. The password itself must be in the keyring, which the lines below read back.
    QVERIFY(!fileContent().contains(TDovecotServer::Password));
    QVERIFY(fileContent().contains("host=127.0.0.1"));
    QCOMPARE(QFile::permissions(FConfigHome->SettingsPath()), OwnerOnly);
    // The keyring entry is named by user and host. The port is not part of it, so changing the
    // port keeps the stored password usable.
    const TKeyringRead stored =
        ReadKeyringPassword(KeyringAccount(TDovecotServer::User, "127.0.0.1"));
    QCOMPARE(stored.status, TKeyringStatus::Found);
    QCOMPARE(stored.password, TDovecotServer::Password);

    // Set after the last check in the callback, so it stays false both when no dialog opened and
    // when one of those checks failed and left the lambda early.
    bool reopened = false;
    WhenModalOpens([&](QDialog* dialog) {
        TMailSettingsDialog* settings = AsSettingsDialog(dialog);
        QCOMPARE(settings->ED_host->text(), "127.0.0.1");
        QCOMPARE(settings->ED_port->text(), QString::number(FDovecot->pop3Port()));
        QCOMPARE(settings->ED_user->text(), TDovecotServer::User);
        // Security was not chosen in the first dialog, so this is its default value.
        QCOMPARE(settings->CO_security->currentData().toString(), "none");
        QCOMPARE(settings->ED_windowTitle->text(), title);
        QCOMPARE(settings->ED_onNewMail->text(), onNewMail);
        QVERIFY(settings->CB_clearWhenRead->isChecked());
        // The keyring has the password by now, yet the field must stay empty: the dialog does not
        // show a stored password, not even as dots.
        QVERIFY(settings->ED_password->text().isEmpty());
        QCOMPARE(settings->ED_password->echoMode(), QLineEdit::Password);
        QVERIFY(settings->LB_problem->text().isEmpty());
        reopened = true;
        dialog->reject();
    });
    FForm->AC_mailSettings->trigger();  // the "Poczta" box's context menu
    QVERIFY(reopened);
    // With this policy Qt builds the context menu from the widget's own actions. Both checks are
    // needed: the policy makes a right click open the menu, and the list puts the settings in it.
    QCOMPARE(FForm->CB_mail->contextMenuPolicy(), Qt::ActionsContextMenu);
    QVERIFY(FForm->CB_mail->actions().contains(FForm->AC_mailSettings));
}

void TMailSettingsDialogTest::checkNowShowsTheCountOrTheCause_data() {
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Dovecot") << true << "Wiadomości w skrzynce: 3";
    QTest::newRow("nothing listening") << false << "Błąd: connection refused";
}

void TMailSettingsDialogTest::checkNowShowsTheCountOrTheCause() {
    QFETCH(bool, reachable);
    QFETCH(QString, shown);
    // A port just found free has nothing listening on it, so the connection is refused at once and
    // the test does not wait for a timeout.
    const quint16 port = reachable ? FDovecot->pop3Port() : FreeLoopbackPorts(1).value(0);
    FConfigHome->Write(SettingsFor(port, TDovecotServer::User, {}));
    QString result;
    WhenModalOpens([&](QDialog* dialog) {
        TMailSettingsDialog* settings = AsSettingsDialog(dialog);
        QTest::keyClicks(settings->ED_password, TDovecotServer::Password);
        QTest::mouseClick(settings->BT_checkNow, Qt::LeftButton);
        // The check runs inside the click, so the label already holds the result here.
        result = settings->LB_checkResult->text();
        dialog->reject();
    });
    FForm->AC_mailSettings->trigger();
    QCOMPARE(result, shown);
    // The password was typed and used for a check, but the dialog was cancelled, so it must not
    // have reached the file.
    QVERIFY(!fileContent().contains(TDovecotServer::Password));
}

void TMailSettingsDialogTest::checkNowShowsOutsideTextAsPlainText_data() {
    QTest::addColumn<QByteArray>("refusal");  // the server's, with a password typed in
    QTest::addColumn<QByteArray>("passwordCommand");
    QTest::addColumn<QString>("shown");
    // A label left to guess its format would draw this as a large red heading with an image. The
    // test expects the tags themselves, character for character.
    const QByteArray markup = "<h1 style='color:red'>BIG</h1><img src='/etc/passwd'>";
    QTest::newRow("server's markup")
        << markup << QByteArray()
        << "Błąd: the server's greeting refused the session: " + QString(markup);
    // The start of the message for a password command that ended with status 1. What the command
    // wrote to its error output follows it.
    const QString failed = "Brak hasła: password_command failed with exit status 1: ";
    // Cut on its way, by the command's reader or by the dialog: only a start and an ellipsis.
    QTest::newRow("command's 30,000-character error")
        << QByteArray() << QByteArray("printf %30000s | tr ' ' x >&2; exit 1")
        << failed + QString(100, 'x') + u'…';
    // U+202E makes the text after it run right to left on screen. The compiler turns the escape
    // into the character before the shell sees it. It takes three bytes in UTF-8 but must become a
    // single question mark, and the newline that echo adds is not shown.
    QTest::newRow("command's bidi override")
        << QByteArray() << QByteArray("echo 'gnp.\u202Eexe' >&2; exit 1") << failed + "gnp.?exe";
}

void TMailSettingsDialogTest::checkNowShowsOutsideTextAsPlainText() {
    QFETCH(QByteArray, refusal);
    QFETCH(QByteArray, passwordCommand);
    QFETCH(QString, shown);
    std::optional<TScriptedServer> server;
    // A POP3 server that refuses a session greets with "-ERR" and a reason, and the line ends with
    // CR LF. The reason here is the row's markup.
    if (!refusal.isEmpty()) server.emplace(TServerScript{Say("-ERR " + refusal + "\r\n")});
    // The rows with a failing command get a port where nothing listens. They still expect the
    // password's error and not a refused connection, so the password must be fetched before
    // connecting.
    const quint16 port = server ? server->port() : FreeLoopbackPorts(1).value(0);
    FConfigHome->Write(SettingsFor(port, TDovecotServer::User, passwordCommand));
    QString result;
    // Starts as QLabel's default, which draws text that looks like HTML as rich text. If the
    // callback never runs, the comparison with PlainText at the end fails.
    Qt::TextFormat format = Qt::AutoText;
    WhenModalOpens([&](QDialog* dialog) {
        TMailSettingsDialog* settings = AsSettingsDialog(dialog);
        // The server's row has no command, so a password must be typed for the check to get as far
        // as the connection. Its value does not matter, as the greeting already refuses.
        if (passwordCommand.isEmpty()) QTest::keyClicks(settings->ED_password, "x");
        QTest::mouseClick(settings->BT_checkNow, Qt::LeftButton);
        result = settings->LB_checkResult->text();
        format = settings->LB_checkResult->textFormat();
        dialog->reject();
    });
    FForm->AC_mailSettings->trigger();
    // An ellipsis at the end of the expected text marks a row where the exact cut is left open.
    // chopped(1) takes it off, so the result must begin with the message and 100 x's, end with an
    // ellipsis, and stay within OutsideTextLimit.
    if (shown.endsWith(u'…')) {
        QVERIFY2(result.startsWith(shown.chopped(1)) && result.endsWith(u'…'), qPrintable(result));
        QVERIFY(result.size() <= OutsideTextLimit);
    } else {
        QCOMPARE(result, shown);
    }
    QCOMPARE(format, Qt::PlainText);
}

void TMailSettingsDialogTest::caFileIsChosenFromAFileDialog() {
    // Placed in the test's own settings folder, so it disappears from use with that folder and
    // does not touch the user's files.
    const QString chosen = QFileInfo(FConfigHome->SettingsPath()).dir().filePath("ca.pem");
    QString field;
    WhenModalOpens([&](QDialog* dialog) {
        TMailSettingsDialog* settings = AsSettingsDialog(dialog);
        // Armed from inside the first callback, because the click on BT_caFile below opens a
        // second modal dialog on top of the settings dialog.
        WhenModalOpens([&](QDialog* files) {
            auto* chooser = qobject_cast<QFileDialog*>(files);
            QVERIFY(chooser != nullptr);
            // Typed into its name field, as a user would: selectFile leaves the field alone
            // while it has the focus, which it may not have got yet on a loaded machine.
            auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
            // "fileNameEdit" is the name Qt gives the field in its own file dialog. A native
            // dialog of the desktop has no such child, and this check would report it.
            QVERIFY(name != nullptr);
            name->setText(chosen);
            files->accept();  // QFileDialog::accept takes the typed file
        });
        QTest::mouseClick(settings->BT_caFile, Qt::LeftButton);
        field = settings->ED_caFile->text();
        dialog->reject();
    });
    // The callbacks above run at the trigger below, so the file already exists when its path is
    // typed and accepted.
    QDir().mkpath(QFileInfo(chosen).absolutePath());
    QFile(chosen).open(QIODevice::WriteOnly);
    FForm->AC_mailSettings->trigger();
    QCOMPARE(field, chosen);
}

void TMailSettingsDialogTest::autostartBoxWritesAndRemovesTheLoginEntry() {
    writeSettingsWithoutPassword();
    // Beside ftlcd's own settings folder, in the XDG autostart folder.
    const QString entryPath =
        QFileInfo(FConfigHome->SettingsPath()).absoluteDir().filePath("../autostart/ftlcd.desktop");
    QList<bool> shown;
    // Notes the state of the box as the dialog opens and then sets the wanted one, so each save
    // also tells whether the previous save was read back correctly.
    const auto saveWith = [&](bool autostart) {
        saveSettingsWith([&shown, autostart](TMailSettingsDialog* settings) {
            shown.append(settings->CB_autostart->isChecked());
            settings->CB_autostart->setChecked(autostart);
        });
    };
    saveWith(true);
    QFile entry(entryPath);
    QVERIFY2(entry.open(QIODevice::ReadOnly), qPrintable(entryPath));
    const QByteArray written = entry.readAll();
    entry.close();
    // This test program is not on PATH: the entry names it by its path.
    const QByteArray exec = "\nExec=\"" +
                            QFile::encodeName(QCoreApplication::applicationFilePath()) +
                            "\" --minimized\n";
    // The leading newline in the patterns ties each key to the start of a line, so a longer key
    // that ends in the same word does not match.
    QVERIFY2(written.startsWith("[Desktop Entry]\n") && written.contains(exec) &&
                 written.contains("\nType=Application\n"),
             written.constData());
    // No temporary file is left beside it.
    QCOMPARE(QFileInfo(entryPath).absoluteDir().entryList(QDir::Files),
             QStringList{"ftlcd.desktop"});
    saveWith(true);  // kept as it is
    QVERIFY(QFileInfo::exists(entryPath));
    saveWith(false);
    QVERIFY(!QFileInfo::exists(entryPath));
    // Saving with the box off must also work when there is no entry to remove.
    saveWith(false);
    // The states seen on opening: off at first, on after each of the two saves with true, and off
    // after the first save with false.
    QCOMPARE(shown, (QList<bool>{false, true, true, false}));
}

void TMailSettingsDialogTest::tabGoesThroughTheFieldsInTheOrderShown() {
    // The object name and the top left corner, in screen coordinates, of a field that had the
    // focus.
    struct TVisit {
        QString name;
        QPoint place;
    };
    QList<TVisit> visits;
    QStringList fields;
    WhenModalOpens([&](QDialog* dialog) {
        TMailSettingsDialog* settings = AsSettingsDialog(dialog);
        // The IMAP mailbox is hidden while POP3 is chosen, and "Usuń" is off for the first
        // account.
        for (QWidget* field : std::initializer_list<QWidget*>{
                 settings->CO_account,       settings->BT_addAccount,  settings->ED_tag,
                 settings->CO_protocol,      settings->ED_host,        settings->ED_port,
                 settings->CO_security,      settings->ED_caFile,      settings->BT_caFile,
                 settings->ED_user,          settings->CO_auth,        settings->ED_passwordCommand,
                 settings->ED_password,      settings->ED_windowTitle, settings->ED_interval,
                 settings->CB_enabled,       settings->CB_mailDetails, settings->ED_onNewMail,
                 settings->CB_clearWhenRead, settings->CB_autostart}) {
            // Object names stand for the fields, so each field needs one of its own. The list says
            // which fields must be visited; their order is judged by place on the screen.
            fields << field->objectName();
        }
        settings->CO_account->setFocus();
        // As many steps as there are fields, 20. The focused field is noted before Tab is pressed,
        // so the first visit is CO_account and the last Tab leads out of the recorded part.
        for (qsizetype step = 0; step < fields.size(); ++step) {
            QWidget* focused = QApplication::focusWidget();
            visits.append({focused->objectName(), focused->mapToGlobal(QPoint(0, 0))});
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        dialog->reject();
    });
    FForm->AC_mailSettings->trigger();
    QCOMPARE(visits.size(), fields.size());
    QStringList visited;
    for (qsizetype i = 0; i < visits.size(); ++i) {
        visited << visits[i].name;
        if (i == 0) continue;
        // Each next field sits lower down, or on the same row further right.
        const QPoint before = visits[i - 1].place;
        const QPoint after = visits[i].place;
        // Going from (10, 40) to (200, 40) or to (10, 70) passes, going from (200, 40) back to
        // (10, 40) does not. Fields in one row must have their tops at exactly the same height, or
        // the lower one counts as a later row.
        QVERIFY2(after.y() > before.y() || (after.y() == before.y() && after.x() > before.x()),
                 qPrintable(visits[i - 1].name + " then " + visits[i].name));
    }
    visited.sort();
    fields.sort();
    // Both lists are sorted, so this compares the sets of names. Since the sizes are equal, a
    // field visited twice would mean another one missed, and the lists would differ.
    QCOMPARE(visited, fields);  // every field once
}

void TMailSettingsDialogTest::enterAfterCheckNowSaves() {
    bool checked = false;
    WhenModalOpens([&](QDialog* dialog) {
        TMailSettingsDialog* settings = AsSettingsDialog(dialog);
        settings->ED_host->setText("127.0.0.1");
        settings->ED_port->setText(QString::number(FDovecot->pop3Port()));
        settings->ED_user->setText(TDovecotServer::User);
        QTest::keyClicks(settings->ED_password, TDovecotServer::Password);
        QTest::mouseClick(settings->BT_checkNow, Qt::LeftButton);
        checked = settings->LB_checkResult->text() == "Wiadomości w skrzynce: 3";
        // The key goes to whatever has the focus after the check. A push button in a QDialog can
        // take Enter for itself, and if BT_checkNow did so, Enter would check again and not save.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Closing the dialog here lets the click on the box return, so a failure shows up in the
        // checks below instead of leaving the test waiting.
        if (dialog->isVisible()) dialog->reject();  // Enter did nothing
    });
    clickMail();  // no host yet: the dialog opens by itself
    QVERIFY(checked);
    QVERIFY(FForm->CB_mail->isChecked());
    QVERIFY(fileContent().contains("host=127.0.0.1"));
}

void TMailSettingsDialogTest::savedChangeTakesEffectAtTheNextCheck() {
    // An empty result means the password was stored. With it in the keyring, switching the watch
    // on needs no prompt, and no callback is armed for one.
    QVERIFY(WriteKeyringPassword(KeyringAccount(TDovecotServer::User, "127.0.0.1"),
                                 TDovecotServer::Password)
                .isEmpty());
    writeSettingsWithoutPassword();
    clickMail();
    QVERIFY(FForm->CB_mail->isChecked());
    FForm->RunCheck();
    QCOMPARE(FForm->FNewCount, 3);

    WhenModalOpens([&](QDialog* dialog) {
        TMailSettingsDialog* settings = AsSettingsDialog(dialog);
        // Nothing listens on the new port, so the next check can fail only if it uses the saved
        // value. The old port would still give 3.
        settings->ED_port->setText(QString::number(FreeLoopbackPorts(1).value(0)));
        QTest::mouseClick(settings->BT_save, Qt::LeftButton);
    });
    FForm->AC_mailSettings->trigger();
    FForm->RunCheck();
    // The box was not switched off and on in between: the running watch takes up the new settings
    // by itself. A failed check also clears the earlier count of new messages.
    QCOMPARE(FForm->FNewCount, 0);
    const QString tip = ShownToolTip(*FForm->StatBar);
    QVERIFY2(tip.contains(": failed: connection refused (127.0.0.1:"), qPrintable(tip));
}

void TMailSettingsDialogTest::protocolShowsItsOwnGroupAndTheNewKeysAreSaved() {
    // The [imap] group is added at the end, because keys in an ini file belong to the last group
    // named above them. POP3 stays the chosen protocol.
    FConfigHome->Write(SettingsFor(FDovecot->pop3Port(), TDovecotServer::User, {}) +
                       "[imap]\nhost=imap.example.org\nuser=bob\nmailbox=Archiwum\n");
    QString imapHost;
    QString imapCheck;
    bool mailboxShownForImapOnly = false;
    WhenModalOpens([&](QDialog* dialog) {
        TMailSettingsDialog* settings = AsSettingsDialog(dialog);
        const bool hiddenForPop3 = settings->ED_mailbox->isHidden();
        // Looked up by its data value, so the test does not depend on the order of the entries in
        // the list.
        settings->CO_protocol->setCurrentIndex(settings->CO_protocol->findData("imap"));
        // isHidden tells that the field itself was hidden, while isVisible also needs its parents
        // to be shown. The text proves that the mailbox was read from the [imap] group although
        // POP3 was chosen on opening.
        mailboxShownForImapOnly = hiddenForPop3 && settings->ED_mailbox->isVisible() &&
                                  settings->ED_mailbox->text() == "Archiwum";
        imapHost = settings->ED_host->text() + " " + settings->ED_user->text() + " " +
                   settings->CO_security->currentText();
        QTest::mouseClick(settings->BT_checkNow, Qt::LeftButton);
        imapCheck = settings->LB_checkResult->text();
        // Back to POP3: its values again, and a rhythm and the switch-on to save with them.
        settings->CO_protocol->setCurrentIndex(settings->CO_protocol->findData("pop3"));
        settings->ED_interval->setText("60");
        settings->CB_enabled->setChecked(true);
        QTest::mouseClick(settings->BT_save, Qt::LeftButton);
    });
    FForm->AC_mailSettings->trigger();
    QVERIFY(mailboxShownForImapOnly);
    // The file gives no port or security for IMAP, so the list shows the unencrypted choice with
    // the port that goes with it.
    QCOMPARE(imapHost, "imap.example.org bob brak (port 143)");
    // The check uses the protocol being shown, although the file still says POP3. It stops at the
    // missing password, so the example host is not contacted.
    QCOMPARE(imapCheck,
             "Brak hasła: no password_command, and the keyring holds no password for "
             "bob@imap.example.org");
    const TMailSettingsRead read = ReadMailSettings(FConfigHome->SettingsPath());
    QVERIFY2(read.settings, qPrintable(read.error));
    QCOMPARE(read.settings->server.protocol, TMailProtocol::Pop3);
    // The port survived the change to IMAP and back, so each protocol keeps its own values while
    // the dialog is open.
    QCOMPARE(read.settings->server.port, FDovecot->pop3Port());
    QCOMPARE(read.settings->interval, 60);
    QVERIFY(read.settings->enabled);
    QVERIFY(fileContent().contains("mailbox=Archiwum"));  // the other group is kept
}

void TMailSettingsDialogTest::mailDetailsBoxIsTheDisplayGroupsKey() {
    FConfigHome->Write(SettingsFor(FDovecot->pop3Port(), TDovecotServer::User, {}) +
                       "[display]\nmodule=20x4\n");
    // Left as it is, the box writes nothing: the key stays out of the file.
    QList<bool> shown;
    // Like the autostart test, this notes the box on opening and then sets it. The three openings
    // see on, on and off.
    const auto saveWith = [&](bool details) {
        saveSettingsWith([&shown, details](TMailSettingsDialog* settings) {
            shown.append(settings->CB_mailDetails->isChecked());
            settings->CB_mailDetails->setChecked(details);
        });
    };
    saveWith(true);
    QVERIFY(!fileContent().contains("mail_details"));
    saveWith(false);
    QVERIFY2(fileContent().contains("mail_details=count_only"), fileContent().constData());
    // The second argument is the opposite of the expected answer, here and in the later call with
    // false, so the right answer has to come from the file.
    QVERIFY(!MailDetailsIn(FConfigHome->SettingsPath(), true));
    saveWith(true);
    QCOMPARE(shown, (QList<bool>{true, true, false}));
    QVERIFY(MailDetailsIn(FConfigHome->SettingsPath(), false));
    // The display settings' other key and the mail settings are kept.
    QVERIFY(fileContent().contains("module=20x4"));
    const TMailSettingsRead read = ReadMailSettings(FConfigHome->SettingsPath());
    QVERIFY2(read.settings, qPrintable(read.error));
}

void TMailSettingsDialogTest::accountsAreAddedSwitchedRemovedSavedAndReopened() {
    FConfigHome->Write(SettingsFor(FDovecot->pop3Port(), TDovecotServer::User, {}));
    QStringList seen;
    WhenModalOpens([&](QDialog* dialog) {
        TMailSettingsDialog* settings = AsSettingsDialog(dialog);
        // The protocol is set first, because choosing it replaces the host and the user with that
        // protocol's own values. Filled in earlier, they would be swapped out again.
        const auto fill = [&](const char* protocol, const QString& host, const QString& tag) {
            settings->CO_protocol->setCurrentIndex(settings->CO_protocol->findData(protocol));
            settings->ED_host->setText(host);
            settings->ED_user->setText("bob");
            settings->ED_tag->setText(tag);
        };
        // A bool becomes "0" or "1" in the text. The first account cannot be removed, so "0" is
        // expected.
        seen << "first removable: " + QString::number(settings->BT_removeAccount->isEnabled());
        settings->ED_tag->setText("PRV");
        QTest::mouseClick(settings->BT_addAccount, Qt::LeftButton);
        // A new account is shown at once, with an empty host and the next number as its name:
        // "|Konto 2".
        seen << "added: " + settings->ED_host->text() + "|" + settings->CO_account->currentText();
        fill("imap", "imap.example.org", "SŁU");
        settings->ED_mailbox->setText("Archiwum");
        // The shown account's own values are checked.
        QTest::mouseClick(settings->BT_checkNow, Qt::LeftButton);
        seen << settings->LB_checkResult->text();
        QTest::mouseClick(settings->BT_addAccount, Qt::LeftButton);
        fill("pop3", "pop.example.org", "X");
        // List positions count from 0, so 0 is "Konto 1" and 2 is the third account added above.
        // Going back to the first shows that its host and tag were kept while the others were
        // edited.
        settings->CO_account->setCurrentIndex(0);
        seen << "first: " + settings->ED_host->text() + "|" + settings->ED_tag->text();
        settings->CO_account->setCurrentIndex(2);
        QTest::mouseClick(settings->BT_removeAccount, Qt::LeftButton);
        // After the third account is removed the second is shown again, with the values typed
        // before it was left.
        seen << "after removing: " + settings->ED_host->text() + "|" + settings->ED_mailbox->text();
        QTest::mouseClick(settings->BT_save, Qt::LeftButton);
    });
    FForm->AC_mailSettings->trigger();
    QCOMPARE(seen,
             (QStringList{"first removable: 0", "added: |Konto 2",
                          "Brak hasła: no password_command, and the keyring holds no "
                          "password for bob@imap.example.org",
                          "first: 127.0.0.1|PRV", "after removing: imap.example.org|Archiwum"}));
    // The removed account must leave nothing behind in the file, so just the numbers 1 and 2
    // remain.
    QCOMPARE(ReadMailAccountNumbers(FConfigHome->SettingsPath()), (QList<int>{1, 2}));
    // The file counts accounts from 1, so the second account is 2 here but position 1 in
    // CO_account.
    const TMailSettingsRead second = ReadMailSettings(FConfigHome->SettingsPath(), 2);
    QVERIFY2(second.settings, qPrintable(second.error));
    QCOMPARE(second.settings->server.protocol, TMailProtocol::Imap);
    QCOMPARE(second.settings->mailbox, "Archiwum");
    QCOMPARE(second.settings->tag, "SŁU");

    QStringList reopened;
    WhenModalOpens([&](QDialog* dialog) {
        TMailSettingsDialog* settings = AsSettingsDialog(dialog);
        for (int i = 0; i < settings->CO_account->count(); ++i)
            reopened << settings->CO_account->itemText(i);
        settings->CO_account->setCurrentIndex(1);
        reopened << settings->ED_host->text();
        dialog->reject();
    });
    FForm->AC_mailSettings->trigger();
    // The tag is added to the account's name in brackets: what was "Konto 2" when added reads
    // "Konto 2 (SŁU)" after saving.
    QCOMPARE(reopened, (QStringList{"Konto 1 (PRV)", "Konto 2 (SŁU)", "imap.example.org"}));
}

void TMailSettingsDialogTest::passwordIsAskedForOnceWhenNothingHasIt_data() {
    QTest::addColumn<QByteArray>("protocol");
    QTest::addColumn<QString>("title");
    QTest::newRow("POP3") << QByteArray("pop3") << "Hasło POP3";
    QTest::newRow("IMAP") << QByteArray("imap") << "Hasło IMAP";
}

void TMailSettingsDialogTest::passwordIsAskedForOnceWhenNothingHasIt() {
    QFETCH(QByteArray, protocol);
    QFETCH(QString, title);
    // No keyring entry for this account.
    const quint16 port = protocol == "imap" ? FDovecot->imapPort() : FDovecot->pop3Port();
    // The chosen protocol names both the setting and the group, so the IMAP row gives
    // "protocol=imap" and "[imap]". The settings are complete, and the missing password is the one
    // thing left to ask for.
    FConfigHome->Write("[watch]\nprotocol=" + protocol + "\n[" + protocol +
                       "]\nhost=127.0.0.1\nport=" + QByteArray::number(port) +
                       "\nuser=alice-unstored\n");
    QString label;
    QString shownTitle;
    WhenModalOpens([&](QDialog* dialog) {
        // The settings dialog must not open here. The cast is null for any dialog other than the
        // password prompt.
        auto* prompt = qobject_cast<QInputDialog*>(dialog);
        QVERIFY(prompt != nullptr);
        label = prompt->labelText();
        shownTitle = prompt->windowTitle();
        // The account is the settings file's user and host, shown as they are.
        for (const QLabel* shown : prompt->findChildren<QLabel*>())
            QCOMPARE(shown->textFormat(), Qt::PlainText);
        QCOMPARE(prompt->textEchoMode(), QLineEdit::Password);
        prompt->setTextValue("typed-in");
        prompt->accept();
    });
    clickMail();
    QVERIFY(FForm->CB_mail->isChecked());
    QCOMPARE(label, "Hasło dla alice-unstored@127.0.0.1:");
    QCOMPARE(shownTitle, title);
    // The answer is kept in the running window, and the check below shows that it did not go to
    // the file.
    QCOMPARE(KeptPassword(*FForm), "typed-in");
    QVERIFY(!fileContent().contains("typed-in"));

    // Kept for this run: switching on again asks nothing.
    clickMail();
    // The first click switched the watch off and this one switches it on. No callback is armed, so
    // a second prompt would find nobody to answer it.
    clickMail();
    QVERIFY(FForm->CB_mail->isChecked());
    QCOMPARE(KeptPassword(*FForm), "typed-in");
    // A password given at the prompt is not stored in the keyring, unlike one saved in the
    // settings dialog.
    QCOMPARE(ReadKeyringPassword(KeyringAccount("alice-unstored", "127.0.0.1")).status,
             TKeyringStatus::NotStored);
}

void TMailSettingsDialogTest::cancellingThePasswordUnchecks() {
    // The settings are complete but this user has no stored password, so the dialog that gets
    // rejected is the password prompt.
    writeSettingsWithoutPassword("bob-unstored");
    WhenModalOpens([](QDialog* dialog) { dialog->reject(); });
    clickMail();
    QVERIFY(!FForm->CB_mail->isChecked());
    QVERIFY(!FForm->CheckTimer->isActive());
}

void TMailSettingsDialogTest::buttonsKeepTheirPlaceWhenANoteComes_data() {
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QByteArray>("passwordCommand");
    QTest::addColumn<bool>("clearHost");  // a problem on top, and no check
    QTest::newRow("count") << true << QByteArray() << false;
    QTest::newRow("refused connection") << false << QByteArray() << false;
    // An error of 600 characters is far too long for one line, so it shows whether a long note
    // pushes the buttons or stretches the dialog.
    QTest::newRow("command's long error")
        << false << QByteArray("printf %600s | tr ' ' x >&2; exit 1") << false;
    QTest::newRow("problem") << true << QByteArray() << true;
}

void TMailSettingsDialogTest::buttonsKeepTheirPlaceWhenANoteComes() {
    QFETCH(bool, reachable);
    QFETCH(QByteArray, passwordCommand);
    QFETCH(bool, clearHost);
    const quint16 port = reachable ? FDovecot->pop3Port() : FreeLoopbackPorts(1).value(0);
    FConfigHome->Write(SettingsFor(port, TDovecotServer::User, passwordCommand));
    using TPlaces = QList<QRect>;
    TPlaces before;
    TPlaces after;
    QString notes;
    WhenModalOpens([&](QDialog* dialog) {
        TMailSettingsDialog* settings = AsSettingsDialog(dialog);
        // The two buttons, a field near the top of the form and the box at its end, so a shift
        // anywhere between them is seen.
        const QList<QWidget*> placed = {settings->BT_checkNow, settings->BT_save, settings->ED_host,
                                        settings->CB_autostart};
        // The first rectangle is the dialog's own, so growing or moving counts as a change too.
        // The others are relative to the dialog. Without handling the events first, the old places
        // would be read before the new layout is applied, and a shift would be missed.
        const auto places = [&] {
            QCoreApplication::processEvents();  // the layout's pending request
            TPlaces rects{dialog->geometry()};
            for (const QWidget* widget : placed)
                rects << QRect(widget->mapTo(dialog, QPoint(0, 0)), widget->size());
            return rects;
        };
        // Measured before any input, so the later measurement includes the effect of the cleared
        // host as well as that of the check.
        before = places();
        if (clearHost) settings->ED_host->clear();
        if (passwordCommand.isEmpty()) QTest::keyClicks(settings->ED_password, "x");
        QTest::mouseClick(settings->BT_checkNow, Qt::LeftButton);
        after = places();
        notes = settings->LB_problem->text() + "|" + settings->LB_checkResult->text();
        dialog->reject();
    });
    FForm->AC_mailSettings->trigger();
    // Two empty labels give just the bar. Without any note shown, equal places would prove
    // nothing.
    QVERIFY2(notes != "|", "a note was shown");
    QCOMPARE(after, before);
}

void TMailSettingsDialogTest::problemFollowsTheChosenProtocol() {
    // POP3 is chosen but has no group at all, while IMAP has its host and user. The message must
    // therefore come and go with the protocol.
    FConfigHome->Write("[watch]\nprotocol=pop3\n[imap]\nhost=imap.example.org\nuser=bob\n");
    QStringList problems;
    WhenModalOpens([&](QDialog* dialog) {
        TMailSettingsDialog* settings = AsSettingsDialog(dialog);
        // Each choice adds the message as it stands right after the change, with no save or check
        // in between.
        const auto choose = [&](const char* protocol) {
            settings->CO_protocol->setCurrentIndex(settings->CO_protocol->findData(protocol));
            problems << settings->LB_problem->text();
        };
        problems << settings->LB_problem->text();
        choose("imap");
        choose("pop3");
        dialog->reject();
    });
    clickMail();  // no POP3 host: the dialog opens by itself
    // Makes sure that the opening state and both choices were noted before the list is read by
    // position.
    QCOMPARE(problems.size(), 3);
    QVERIFY2(problems[0].contains("[pop3] host is not set"), qPrintable(problems[0]));
    QCOMPARE(problems[1], QString());  // IMAP's group is complete
    QVERIFY2(problems[2].contains("[pop3] host is not set"), qPrintable(problems[2]));
}

void TMailSettingsDialogTest::oauth2NamesTheTokenHelperAndTakesNoPassword() {
    writeSettingsWithoutPassword("carol-unstored");
    QStringList shown;
    // Noted on opening and after each of the three choices, so the comparison below has four
    // entries. The password is typed after the first, and going back to "password" shows the field
    // usable again but empty.
    saveSettingsWith([&shown](TMailSettingsDialog* settings) {
        shown << SecretRows(settings);
        QTest::keyClicks(settings->ED_password, "typed-before");
        for (const char* auth : {"oauth2", "password", "oauth2"}) {
            settings->CO_auth->setCurrentIndex(settings->CO_auth->findData(auth));
            shown << SecretRows(settings);
        }
        settings->ED_passwordCommand->setText("echo token");
    });
    // What was typed is dropped with OAuth2.
    QCOMPARE(shown,
             (QStringList{"Polecenie hasła:|Hasło:|enabled|", "Polecenie tokenu:|Token:||",
                          "Polecenie hasła:|Hasło:|enabled|", "Polecenie tokenu:|Token:||"}));
    // Nothing typed went to the keyring, and the reopened dialog names the token helper.
    QCOMPARE(ReadKeyringPassword(KeyringAccount("carol-unstored", "127.0.0.1")).status,
             TKeyringStatus::NotStored);
    QVERIFY2(fileContent().contains("auth=oauth2"), fileContent().constData());
    QString reopened;
    WhenModalOpens([&](QDialog* dialog) {
        reopened = SecretRows(AsSettingsDialog(dialog));
        dialog->reject();
    });
    FForm->AC_mailSettings->trigger();
    QCOMPARE(reopened, "Polecenie tokenu:|Token:||");
}

// Starts a QApplication, which the widgets need, and runs the slots above. The class is declared
// in a .cpp file, so the code moc generates for Q_OBJECT has to be included below it.
QTEST_MAIN(TMailSettingsDialogTest)
#include "mail_settings_dialog_test.moc"
