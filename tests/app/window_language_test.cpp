// The window's language as the window's run installs it: Qt's own buttons in Polish, the
// window's texts in its Polish, and with Qt's translations missing, the window's own still.
#include "app/window/window_language.h"
#include "app/instance_lock.h"
#include "gui/mail_watch/mail_settings_dialog.h"
#include "mail/mail_account.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

// QtTest runs the private slots as tests, with two exceptions: cleanup runs after every test
// function and data row, and a slot ending in _data fills the table for the slot it is named
// after.
class TWindowLanguageTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup();
    void qtsButtonsArePolish_data();
    void qtsButtonsArePolish();
    void theMailSettingsDialogsButtonsArePolish();
    void theWindowsTextsArePolish_data();
    void theWindowsTextsArePolish();
    void withoutQtsPolishTheWindowsOwnStays();
    void theRefusedWindowsReasonIsWordedInTheLanguageInstalled();
};

// Each case installs the language afresh.
void TWindowLanguageTest::cleanup() {
    // Finds the translators through the application's object tree, so one without qApp as its
    // parent would stay installed for the next case. findChildren returns a list of its own, which
    // deleting the children does not disturb.
    for (auto* translator : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

void TWindowLanguageTest::qtsButtonsArePolish_data() {
    // QFETCH looks a column up by its name and type, so both must match the variables of
    // qtsButtonsArePolish.
    QTest::addColumn<QDialogButtonBox::StandardButton>("button");
    QTest::addColumn<QString>("text");

    QTest::newRow("Cancel") << QDialogButtonBox::Cancel << "Anuluj";
    QTest::newRow("Close") << QDialogButtonBox::Close << "Zamknij";
    // text() gives the label with the & that marks its keyboard shortcut, so the expected text has
    // it too.
    QTest::newRow("Yes") << QDialogButtonBox::Yes << "&Tak";
    QTest::newRow("No") << QDialogButtonBox::No << "&Nie";
}

void TWindowLanguageTest::qtsButtonsArePolish() {
    QFETCH(QDialogButtonBox::StandardButton, button);
    QFETCH(QString, text);
    // An empty string means that nothing was missing. The box is built after the install, with the
    // translators already in place.
    QCOMPARE(InstallWindowLanguage(*qApp), QString());
    const QDialogButtonBox box(button);
    QCOMPARE(box.button(button)->text(), text);
}

void TWindowLanguageTest::theMailSettingsDialogsButtonsArePolish() {
    QCOMPARE(InstallWindowLanguage(*qApp), QString());
    QTemporaryDir config;
    TMailAccount account(config.filePath("ftlcd.conf"));
    // The callback hands out the account by reference, whatever number it is asked for, so account
    // is declared first and outlives the dialog.
    const TMailSettingsDialog dialog([&account](int) -> TMailAccount& { return account; }, {},
                                     nullptr);
    QStringList texts;
    // The list is compared whole: an added button or another order fails the test too.
    for (const QAbstractButton* button : dialog.findChild<QDialogButtonBox*>()->buttons())
        texts << button->text();
    // Qt's own Polish says "Zachowaj": the dialog keeps its "Zapisz".
    QCOMPARE(texts, (QStringList{"Zapisz", "Anuluj", "Sprawdź teraz"}));
}

// The texts the window shows, by their context and English or Polish source.
void TWindowLanguageTest::theWindowsTextsArePolish_data() {
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("shown");

    QTest::newRow("the refused window's box") << "TWindowRun"
                                              << "The window does not open."
                                              << "Okno nie zostanie otwarte.";
    QTest::newRow("the simulated module's title") << "TModuleWindow"
                                                  << "Simulated LCD %1"
                                                  << "Symulowany LCD %1";
    // translate() fills in nothing, so the pattern is compared with its %1 to %3 still in it.
    QTest::newRow("a module not found") << "TProgramModule"
                                        << "%1 is neither in %2 nor in %3"
                                        << "nie znaleziono %1 ani w %2, ani w %3";
    // translate() gives back the source when no translator has the text, so this row passes
    // without an entry as well as with one equal to the source.
    QTest::newRow("a test panel's button, as it always was") << "TM_form"
                                                             << "Open FT232"
                                                             << "Open FT232";
}

void TWindowLanguageTest::theWindowsTextsArePolish() {
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, shown);
    QCOMPARE(InstallWindowLanguage(*qApp), QString());
    // translate() takes char pointers; the toUtf8() temporaries live until the call has returned.
    QCOMPARE(QCoreApplication::translate(context.toUtf8(), source.toUtf8()), shown);
}

void TWindowLanguageTest::withoutQtsPolishTheWindowsOwnStays() {
    // An empty folder given as the place of Qt's translations makes qtbase_pl.qm missing, whatever
    // the system has installed.
    const QTemporaryDir noTranslations;
    QCOMPARE(
        InstallWindowLanguage(*qApp, noTranslations.path()),
        "the window's Polish is incomplete: " + noTranslations.path() + "/qtbase_pl.qm is missing");
    QCOMPARE(QCoreApplication::translate("TWindowRun", "The window does not open."),
             "Okno nie zostanie otwarte.");
    // The other half of the split: Qt's own button falls back to its English source while the
    // window's text above is Polish.
    const QDialogButtonBox box(QDialogButtonBox::Cancel);
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), "Cancel");
}

// Standard error has the reason before the window's language is installed, the box after.
void TWindowLanguageTest::theRefusedWindowsReasonIsWordedInTheLanguageInstalled() {
    // One refusal is asked for its text twice. text() words it at the time of the call, so the
    // English has to be taken before the install; 1234 comes back as the PID in both.
    const TInstanceRefusal refusal{TInstanceKind::Window, true, 1234, false, TDisplaySetup{}};
    const QString english = refusal.text();
    QCOMPARE(InstallWindowLanguage(*qApp), QString());
    QCOMPARE(english,
             "the mail watch (ftlcd --watch, PID 1234) owns the display "
             "\"usb_lcd_driver\": ftlcd --acknowledge and --reset reach it; stop it "
             "first (systemctl --user stop ftlcd-watch) to open the window");
    QCOMPARE(refusal.text(),
             "wyświetlacz \"usb_lcd_driver\" zajmuje obserwacja poczty (ftlcd "
             "--watch, PID 1234): ftlcd --acknowledge i --reset do niej docierają; "
             "zatrzymaj ją najpierw (systemctl --user stop ftlcd-watch), aby "
             "otworzyć okno");
}

// Supplies main() and the application object that qApp stands for. The .moc file is included after
// it because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TWindowLanguageTest)
#include "window_language_test.moc"
