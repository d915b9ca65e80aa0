// What the window's translator is handed of the mail layer's causes: each sentence one marked
// pattern, under its file's context, the outside pieces (paths, numbers, names) put in after it
// is translated, and a piece that is marked on its own translated on its own. A translator that
// wraps what it is asked for in «context|source» shows each of these as it happens.
#include "mail/certificate_names.h"
#include "mail/imap_reply.h"
#include "mail/login_text.h"
#include "mail/mail_settings.h"
#include "mail/mail_settings_file.h"
#include "mail/new_mail_action.h"
#include "mail/sasl.h"
#include "support/test_certificates.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QTranslator>

#include <functional>
#include <ostream>

namespace {

// Answers each lookup with the question itself: context TImapReader and source x come back as
// «TImapReader|x», so a test sees where a translated piece starts and ends. A piece translated on
// its own and then put into a larger sentence shows as marks inside marks.
class TWrappingTranslator : public QTranslator {
  public:
    bool isEmpty() const override { return false; }
    // The disambiguation and the plural number are unnamed because they are left out of the
    // answer. It is never null, which Qt would take as not translated.
    QString translate(const char* context, const char* sourceText, const char* = nullptr,
                      int = -1) const override {
        // One arg call fills both markers in a single pass, so a %1 inside the source text stays
        // in the answer for the caller to fill.
        return QString("«%1|%2»").arg(QString::fromUtf8(context), QString::fromUtf8(sourceText));
    }
};

// Scan and Read go over the same bytes with one reader. The case's 99999999999 is above
// 4294967295, the largest 32-bit count, hence a problem.
QString ImapProblem(QByteArrayView response) {
    TImapReader reader;
    reader.Scan(response);
    return reader.Read(response).problem;
}

QString SecondAccountMissing() {
    QTemporaryDir folder;
    const QString path = folder.filePath("ftlcd.conf");
    // Made fresh by the read: no host, and the note that the file was made.
    ReadMailSettings(path);
    // This read finds the file already made but asks for account 2, which it lacks. The folder's
    // name differs from run to run, so the path is taken out before the text is compared.
    return ReadMailSettings(path, 2).error.remove(path);
}

QString FreshFileError() {
    QTemporaryDir folder;
    const QString path = folder.filePath("ftlcd.conf");
    return ReadMailSettings(path).error.remove(path);
}

QString TooManyAccounts() {
    QTemporaryDir folder;
    const QString path = folder.filePath("ftlcd.conf");
    TMailSettingsText text = ReadMailSettingsText(path).text;
    // The first account is held apart from these, so with the limit of 8 named in the expected
    // text, 8 more make 9 and the write is refused.
    text.moreAccounts.resize(MaxMailAccounts, FreshAccountText(2));
    return WriteMailSettingsText(path, text).replace(path, "PATH");
}

// The command has to fail: a success is not told to the callback, so the wait would run its full
// length and give back an empty text.
QString ActionFailure(const QString& command) {
    QString said;
    TNewMailAction action([&said](const TActionFailure& failure) { said = failure.text; });
    action.Run(command, {.count = 1, .account = {}, .from = {}, .subject = {}});
    // The command's end is noticed in the event loop, which has to be run here; the wait stops at
    // the first text or after 10 seconds.
    for (QDeadlineTimer deadline(10000); said.isEmpty() && !deadline.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return said;
}

QString WrongCertificateName() {
    QTemporaryDir folder;
    TTestCertificates certificates;
    const QString made = MakeTestCertificates(
        folder.path(), {.commonName = "other.test", .altNames = "DNS:mail.test"}, certificates);
    // A text here is the reason the certificate could not be made; handing it back makes it show
    // in the failed comparison.
    if (!made.isEmpty()) return made;
    const QList<QSslCertificate> read = QSslCertificate::fromPath(certificates.certificateFile);
    return read.isEmpty() ? "no certificate" : CertificateNameProblem(read.first(), "localhost");
}

struct TMarkedCase {
    const char* name;
    // A function and not a finished text: the parameters are built before SetUp installs the
    // translator, so a text made there would come out unwrapped.
    std::function<QString()> made;
    QString handed;
};

void PrintTo(const TMarkedCase& c, std::ostream* out) {
    *out << c.name;
}

class TMarkedText : public testing::TestWithParam<TMarkedCase> {
  protected:
    void SetUp() override { QCoreApplication::installTranslator(&FTranslator); }
    void TearDown() override { QCoreApplication::removeTranslator(&FTranslator); }

  private:
    TWrappingTranslator FTranslator;
};

TEST_P(TMarkedText, ReachesTheTranslatorWhole) {
    EXPECT_EQ(GetParam().made(), GetParam().handed);
}

// The case names become test name suffixes, which GoogleTest wants unique and made of letters,
// digits and underscores, hence the joined words.
INSTANTIATE_TEST_SUITE_P(
    MailLayer, TMarkedText,
    testing::Values(
        TMarkedCase{"AReplyReaderProblemWithItsNumber",
                    [] { return ImapProblem("* STATUS INBOX (UNSEEN 99999999999)\r\n"); },
                    "«TImapReader|an UNSEEN count that does not fit 32 bits: 99999999999»"},
        TMarkedCase{"ATokenProblemNotAPasswordOne",
                    [] { return SecretProblem("a\nb", TMailAuth::OAuth2, 100); },
                    "«LoginText|the access token holds a line break or a NUL»"},
        TMarkedCase{"APasswordTooLongWithItsLimit",
                    [] { return SecretProblem("secret", TMailAuth::Password, 4); },
                    "«LoginText|the password is longer than 4 octets»"},
        TMarkedCase{"TheMechanismsJoinedByAMarkedWord", [] { return TokenMechanisms(); },
                    "OAUTHBEARER«Sasl| or »XOAUTH2"},
        TMarkedCase{"ASettingsErrorAndTheNoteOfTheFreshFile", FreshFileError,
                    ": [pop3] host «MailSettings|is not set»«MailSettings| (a new settings "
                    "file to fill in was made)»"},
        TMarkedCase{"AnAccountThatIsNotThere", SecondAccountMissing,
                    "«MailSettings|: [account2] is not there»"},
        TMarkedCase{"AWriteRefusedWithItsReasonMarkedOnItsOwn", TooManyAccounts,
                    "«MailSettingsFile|PATH cannot be written: «MailSettingsFile|it takes at most "
                    "8 accounts»»"},
        TMarkedCase{"TheCommandOnNewMailNotFound",
                    [] { return ActionFailure("exec /nonexistent/command"); },
                    "«TNewMailAction|on_new_mail failed with exit status 127 (no such command)»"},
        TMarkedCase{"ACertificateForAnotherHost", WrongCertificateName,
                    "«CertificateNames|the certificate is for mail.test, not for localhost (its "
                    "common name other.test does not count beside them)»"}),
    [](const testing::TestParamInfo<TMarkedCase>& info) { return info.param.name; });

}  // namespace
