// The mail settings file: what a good file gives, one message naming the key for each bad
// value, the file made for the user when there is none, and files that are refused unread.
#include "mail/mail_settings.h"
#include "support/file_modes.h"
#include "support/test_certificates.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <functional>
#include <optional>

namespace {

// Writes settings files into a temporary folder and checks what ReadMailSettings makes of them:
// either settings, or an error that starts with the file's path. GoodPop3 is a complete [pop3]
// group ending in a newline, so a key appended to it still belongs to [pop3], and a header
// appended to it opens another group. The fixture gives each test its own folder and a private
// file, and two parameterised suites reuse it, one for bad values and one for files refused for
// their kind or size. Content and modes must be in place before the reader is called, as it takes
// both from the disk.
const QByteArray GoodPop3 =
    "[pop3]\nhost=mail.example.org\nuser=alice\npassword_command=pass show mail\n";

// googletest builds a new fixture for each test, so no test or parameter sees a file left by
// another, and the folder goes when the fixture is destroyed.
class TMailSettingsFile : public testing::Test {
  protected:
    // Replaces the whole file and returns its path, so that a call can stand directly as the
    // reader's argument. The QFile is closed, and so flushed, when the function returns, before
    // the reader opens the path.
    QString Write(const QByteArray& content) {
        QFile file(Path());
        // The permissions count only when open creates the file; a file already there keeps its
        // mode. This is EXPECT and not ASSERT because ASSERT returns without a value, which a
        // function returning QString cannot do.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        file.write(content);
        return Path();
    }
    QString Path() const { return FFolder.path() + "/ftlcd.conf"; }

    // QTemporaryDir makes the folder with mode 0700. The reader also checks the folder's mode, so
    // a folder that others could write would have every file in it refused.
    QTemporaryDir FFolder;
};

TEST_F(TMailSettingsFile, GoodFileWithDefaults) {
    const TMailSettingsRead read = ReadMailSettings(Write(GoodPop3));
    // ASSERT ends the test here on a refusal, with the reader's message shown, so the dereference
    // below is never reached without settings.
    ASSERT_TRUE(read.settings) << read.error.toStdString();
    const TMailSettings& settings = *read.settings;
    EXPECT_EQ(settings.server.host, "mail.example.org");
    // GoodPop3 gives neither port nor security, so this and the next line check the defaults.
    EXPECT_EQ(settings.server.port, 110);
    EXPECT_EQ(settings.server.security, TMailSecurity::None);
    EXPECT_TRUE(settings.server.caCertificates.isEmpty());
    EXPECT_EQ(settings.user, "alice");
    EXPECT_EQ(settings.passwordCommand, "pass show mail");
    EXPECT_EQ(settings.windowTitle, DefaultWatchedWindowTitle);
}

// Without a command the password is looked for in the keyring.
TEST_F(TMailSettingsFile, PasswordCommandMayBeLeftOut) {
    const TMailSettingsRead read = ReadMailSettings(Write("[pop3]\nhost=h\nuser=alice\n"));
    ASSERT_TRUE(read.settings) << read.error.toStdString();
    EXPECT_TRUE(read.settings->passwordCommand.isEmpty());
}

TEST_F(TMailSettingsFile, PortFollowsSecurityUnlessGiven) {
    struct TCase {
        QByteArray lines;
        TMailSecurity security;
        quint16 port;
    };
    // Without a port the security decides: none and starttls give 110, tls gives 995. A given port
    // wins over that, as 1995 does with tls, and an empty "port=" counts as not given and falls
    // back to 110 instead of being refused as a bad number.
    for (const TCase& c : {TCase{"security=none\n", TMailSecurity::None, 110},
                           TCase{"security=starttls\n", TMailSecurity::StartTls, 110},
                           TCase{"security=tls\n", TMailSecurity::Tls, 995},
                           TCase{"security=tls\nport=1995\n", TMailSecurity::Tls, 1995},
                           TCase{"port=\n", TMailSecurity::None, 110}}) {
        const TMailSettingsRead read = ReadMailSettings(Write(GoodPop3 + c.lines));
        ASSERT_TRUE(read.settings) << read.error.toStdString();
        EXPECT_EQ(read.settings->server.security, c.security) << c.lines.constData();
        EXPECT_EQ(read.settings->server.port, c.port) << c.lines.constData();
    }
}

TEST_F(TMailSettingsFile, QuotedValuesKeepCommasAndQuotes) {
    // GoodPop3 already holds a password_command, and the expected value shows that the later line
    // wins. In the file the inner quotes are written \" and the whole value is quoted; without the
    // outer quotes the comma or the semicolon would have it refused, as the UnquotedComma and
    // UnquotedSemicolon cases below show.
    const TMailSettingsRead read =
        ReadMailSettings(Write(GoodPop3 + "password_command=\"awk -F, '{print $2}' \\\"my "
                                          "file\\\"; true\"\n[watch]\nwindow_title=\n"));
    ASSERT_TRUE(read.settings) << read.error.toStdString();
    EXPECT_EQ(read.settings->passwordCommand, "awk -F, '{print $2}' \"my file\"; true");
    // An empty window_title is kept as an empty title. Only a missing key gives
    // DefaultWatchedWindowTitle, unlike the port, where empty and missing mean the same.
    EXPECT_EQ(read.settings->windowTitle, "");
}

// The command as the shell is to get it, quotes, dollars and all; the switch beside it.
TEST_F(TMailSettingsFile, NewMailCommandAndClearWhenRead) {
    const TMailSettingsRead read =
        ReadMailSettings(Write(GoodPop3 + "[watch]\non_new_mail=\"notify-send \\\"ftlcd\\\" "
                                          "\\\"$FTLCD_FROM: $FTLCD_SUBJECT\\\"; paplay a.oga\"\n"
                                          "clear_when_read=true\n"));
    ASSERT_TRUE(read.settings) << read.error.toStdString();
    EXPECT_EQ(read.settings->onNewMail,
              "notify-send \"ftlcd\" \"$FTLCD_FROM: $FTLCD_SUBJECT\"; paplay a.oga");
    EXPECT_TRUE(read.settings->clearWhenRead);
}

// The chip, the module and the cable's groups are the window's to read and check.
TEST_F(TMailSettingsFile, DisplaySettingsGroupsAreLeftToTheWindow) {
    // These groups are passed over by their exact names. A near miss such as [devices] is still
    // refused as an unknown key, which the GroupLikeTheDisplays case below checks.
    const TMailSettingsRead read = ReadMailSettings(
        Write(GoodPop3 + "[device]\nserial=A50285BI\nproduct=x\n[display]\nmodule=16x3\n"
                         "[wiring]\ne=9\nrw=2\n"));
    ASSERT_TRUE(read.settings) << read.error.toStdString();
    EXPECT_EQ(read.settings->server.host, "mail.example.org");
}

struct TBadCase {
    // This becomes part of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* name;
    QByteArray content;
    // The start of the message after the file's path.
    QString message;

    // googletest finds this through the argument's type and prints the case's name; otherwise a
    // failure would show the struct's raw bytes.
    friend void PrintTo(const TBadCase& c, std::ostream* stream) { *stream << c.name; }
};

// WithParamInterface adds only the parameter. TestWithParam would bring in testing::Test a second
// time beside the one TMailSettingsFile already has.
class TBadMailSettings : public TMailSettingsFile, public testing::WithParamInterface<TBadCase> {};

TEST_P(TBadMailSettings, AreRefusedNamingTheKey) {
    const TMailSettingsRead read = ReadMailSettings(Write(GetParam().content));
    ASSERT_FALSE(read.settings);
    const QString expected = Path() + ": " + GetParam().message;
    // Only the start is compared, so a case can stop where the rest does not matter: the ca_file
    // cases end at the opening quote, before the file's path and the reason.
    EXPECT_TRUE(read.error.startsWith(expected))
        << read.error.toStdString() << "\nshould start with " << expected.toStdString();
}

// The numbers sit just outside what is allowed: ports 0 and 65536 around 1 to 65535, an interval
// of 9 where 10 is the least, a tag of 4 characters where 3 fit, and [account9] where 8 accounts
// are the most. CaFileWithoutCertificate names the settings file itself, which can be read but
// holds no certificate. KeyOutsideAnySectionNamedAsAGroup shows that "display" is let through only
// as a group, not as a key before the first header. In the two cases that choose imap without an
// [imap] group, the message names [imap], even where [pop3] or [account2] is filled in.
INSTANTIATE_TEST_SUITE_P(
    Values, TBadMailSettings,
    testing::Values(
        TBadCase{"NoHost", "[pop3]\nuser=alice\npassword_command=true\n", "[pop3] host is not set"},
        TBadCase{"BlankHost", "[pop3]\nhost=  \nuser=alice\npassword_command=true\n",
                 "[pop3] host is not set"},
        TBadCase{"NoUser", "[pop3]\nhost=h\npassword_command=true\n", "[pop3] user is not set"},
        TBadCase{"PortZero", GoodPop3 + "port=0\n",
                 "[pop3] port must be a number from 1 to 65535, not \"0\""},
        TBadCase{"PortTooLarge", GoodPop3 + "port=65536\n",
                 "[pop3] port must be a number from 1 to 65535, not \"65536\""},
        TBadCase{"PortNotANumber", GoodPop3 + "port=pop3\n",
                 "[pop3] port must be a number from 1 to 65535, not \"pop3\""},
        TBadCase{"UnknownSecurity", GoodPop3 + "security=ssl\n",
                 "[pop3] security must be none, starttls or tls, not \"ssl\""},
        TBadCase{"MisspeltKey", GoodPop3 + "usr=bob\n", "unknown key [pop3] usr"},
        TBadCase{"KeyOutsideAnySection", "host=h\n" + GoodPop3, "unknown key host"},
        TBadCase{"GroupLikeTheDisplays", GoodPop3 + "[devices]\ndescription=x\n",
                 "unknown key [devices] description"},
        TBadCase{"KeyOutsideAnySectionNamedAsAGroup", "display=20x4\n" + GoodPop3,
                 "unknown key display"},
        TBadCase{"UnquotedComma", "[pop3]\nhost=h\nuser=alice\npassword_command=awk -F, x\n",
                 "[pop3] password_command holds a ','"},
        TBadCase{"UnquotedSemicolon",
                 "[pop3]\nhost=h\nuser=alice\npassword_command=pass show mail; true\n",
                 "[pop3] password_command holds a ';'"},
        TBadCase{"MissingCaFile", GoodPop3 + "ca_file=no-such-ca.pem\n", "[pop3] ca_file \""},
        TBadCase{"CaFileWithoutCertificate", GoodPop3 + "ca_file=ftlcd.conf\n",
                 "[pop3] ca_file \""},
        TBadCase{"NotIni", "[pop3]\nhost mail.example.org\n", "is not an INI file"},
        TBadCase{"IntervalBelowTen", GoodPop3 + "[watch]\ninterval=9\n",
                 "[watch] interval must be a number of seconds, at least 10, not \"9\""},
        TBadCase{"IntervalNotANumber", GoodPop3 + "[watch]\ninterval=5min\n",
                 "[watch] interval must be a number of seconds, at least 10, not \"5min\""},
        TBadCase{"UnknownProtocol", GoodPop3 + "[watch]\nprotocol=smtp\n",
                 "[watch] protocol must be pop3 or imap, not \"smtp\""},
        TBadCase{"EnabledNotTrueOrFalse", GoodPop3 + "[watch]\nenabled=yes\n",
                 "[watch] enabled must be true or false, not \"yes\""},
        TBadCase{"ClearWhenReadNotTrueOrFalse", GoodPop3 + "[watch]\nclear_when_read=1\n",
                 "[watch] clear_when_read must be true or false, not \"1\""},
        TBadCase{"UnquotedSemicolonInTheNewMailCommand",
                 GoodPop3 + "[watch]\non_new_mail=paplay a.oga; true\n",
                 "[watch] on_new_mail holds a ';'"},
        TBadCase{"UnknownAuth", GoodPop3 + "auth=kerberos\n",
                 "[pop3] auth must be password or oauth2, not \"kerberos\""},
        TBadCase{"MailboxIsImapsOnly", GoodPop3 + "mailbox=INBOX\n", "unknown key [pop3] mailbox"},
        TBadCase{"ImapChosenWithoutItsGroup", GoodPop3 + "[watch]\nprotocol=imap\n",
                 "[imap] host is not set"},
        TBadCase{"TagTooLong", GoodPop3 + "tag=PRYW\n",
                 "[pop3] tag must be up to 3 characters, not \"PRYW\""},
        TBadCase{"FurtherAccountsKeyMisspelt",
                 GoodPop3 + "[account3]\nprotocol=imap\nhost=h\nusr=bob\n",
                 "unknown key [account3] usr"},
        TBadCase{"GroupBeyondTheLastAccount", GoodPop3 + "[account9]\nhost=h\n",
                 "unknown key [account9] host"},
        // The first account is the one every file has: further ones do not stand in for it.
        TBadCase{"FurtherAccountWithoutTheFirst",
                 "[watch]\nprotocol=imap\n[account2]\nprotocol=imap\nhost=h\nuser=u\n",
                 "[imap] host is not set"},
        TBadCase{"ImapsOwnKeysNamed",
                 "[watch]\nprotocol=imap\n[imap]\nhost=h\nuser=u\nsecurity=ssl\n",
                 "[imap] security must be none, starttls or tls, not \"ssl\""}),
    [](const testing::TestParamInfo<TBadCase>& info) { return info.param.name; });

// The protocol chooses the group that is read; the other may be there, slips and all.
// Each further account is read from its own group, with the [watch] values shared; a bad value
// in one is told for that account alone.
TEST_F(TMailSettingsFile, FurtherAccountsAreReadEachFromItsOwnGroup) {
    // The tag line continues [pop3], and so belongs to account 1. There is no [account3], and
    // accounts 2, 5 and 6 each hold one bad value.
    const QString path =
        Write(GoodPop3 +
              "tag=PRV\n[watch]\ninterval=60\n"
              "[account2]\nprotocol=imap\nhost=imap.example.org\nuser=bob\ntag=Służ\n"
              "[account4]\nhost=pop.example.org\nuser=ewa\ntag=EWA\n"
              "[account5]\nprotocol=imap\nhost=h\nuser=u\nport=0\n"
              "[account6]\nprotocol=smtp\nhost=h\nuser=u\n");
    // The numbers are those of the groups, not positions, so 3 is skipped. Accounts with bad
    // values are listed too, since finding a group does not check what it holds.
    EXPECT_EQ(ReadMailAccountNumbers(path), (QList<int>{1, 2, 4, 5, 6}));
    struct TCase {
        int account;
        QString tag;
        TMailProtocol protocol;
        QString host;
        quint16 port;
        QString mailbox;
    };
    // An empty host marks the account that must be refused; its other columns are not looked at.
    // Account 4 names no protocol and no port, and so gets POP3 and 110.
    for (const TCase& expected :
         {TCase{1, "PRV", TMailProtocol::Pop3, "mail.example.org", 110, DefaultMailbox},
          TCase{2, "", TMailProtocol::Imap, "", 0, ""},
          TCase{4, "EWA", TMailProtocol::Pop3, "pop.example.org", 110, DefaultMailbox}}) {
        const TMailSettingsRead read = ReadMailSettings(path, expected.account);
        if (expected.host.isEmpty()) {
            // Four characters: the tag of [account2] is refused, the others read on.
            EXPECT_EQ(read.error,
                      path + ": [account2] tag must be up to 3 characters, not \"Służ\"");
            continue;
        }
        ASSERT_TRUE(read.settings) << read.error.toStdString();
        EXPECT_EQ(read.settings->account, expected.account);
        EXPECT_EQ(read.settings->tag, expected.tag);
        EXPECT_EQ(read.settings->server.protocol, expected.protocol);
        EXPECT_EQ(read.settings->server.host, expected.host);
        EXPECT_EQ(read.settings->server.port, expected.port);
        // The 60 stands only in [watch], so each account read here must have taken it from there.
        EXPECT_EQ(read.settings->interval, 60);
    }
    EXPECT_EQ(ReadMailSettings(path, 5).error,
              path + ": [account5] port must be a number from 1 to 65535, not \"0\"");
    // A further account has its protocol in its own group, while the first account's is in
    // [watch]. The message therefore names [account6] here and [watch] in the UnknownProtocol
    // case.
    EXPECT_EQ(ReadMailSettings(path, 6).error,
              path + ": [account6] protocol must be pop3 or imap, not \"smtp\"");
    // A number without a group is an error that names the group it would have had, not an empty
    // account.
    EXPECT_TRUE(ReadMailSettings(path, 3).error.startsWith(path + ": [account3]"));
}

TEST_F(TMailSettingsFile, ImapGroupWithItsDefaultsAndTheWatchsKeys) {
    struct TCase {
        QByteArray imap;
        quint16 port;
        QString mailbox;
    };
    // Without a port IMAP gets 993 with tls and 143 with starttls; a given port wins, as 1143
    // does. The rows that leave mailbox out expect INBOX.
    for (const TCase& c : {TCase{"security=tls\n", 993, "INBOX"},
                           TCase{"security=starttls\nmailbox=Praca/Ważne\n", 143, "Praca/Ważne"},
                           TCase{"port=1143\nauth=oauth2\n", 1143, "INBOX"}}) {
        // The unquoted comma in the [pop3] host would be refused if that group were read, so a
        // good result shows that values are checked only in the group the protocol chooses. The
        // interval of 10 is the lowest one accepted.
        const TMailSettingsRead read = ReadMailSettings(
            Write("[pop3]\nhost=old, unused\n[watch]\nprotocol=imap\ninterval=10\nenabled=true\n"
                  "[imap]\nhost=imap.example.org\nuser=alice\n" +
                  c.imap));
        ASSERT_TRUE(read.settings) << read.error.toStdString();
        const TMailSettings& settings = *read.settings;
        EXPECT_EQ(settings.server.protocol, TMailProtocol::Imap);
        EXPECT_EQ(settings.server.host, "imap.example.org");
        EXPECT_EQ(settings.server.port, c.port) << c.imap.toStdString();
        EXPECT_EQ(settings.mailbox, c.mailbox);
        // Only the third row sets auth, so the expected value is taken from the row's own text:
        // oauth2 there, the password default in the other two.
        EXPECT_EQ(settings.auth,
                  c.imap.contains("oauth2") ? TMailAuth::OAuth2 : TMailAuth::Password);
        EXPECT_EQ(settings.interval, 10);
        EXPECT_TRUE(settings.enabled);
    }
}

TEST_F(TMailSettingsFile, WatchDefaults) {
    const TMailSettingsRead read = ReadMailSettings(Write(GoodPop3));
    ASSERT_TRUE(read.settings) << read.error.toStdString();
    EXPECT_EQ(read.settings->server.protocol, TMailProtocol::Pop3);
    EXPECT_EQ(read.settings->interval, DefaultCheckInterval);
    EXPECT_FALSE(read.settings->enabled);
    EXPECT_EQ(read.settings->auth, TMailAuth::Password);
    EXPECT_EQ(read.settings->onNewMail, "");
    EXPECT_FALSE(read.settings->clearWhenRead);
    // The file written at the start of the test is still in place and has no enabled key, which
    // counts as false.
    EXPECT_FALSE(EnabledAtStart(Path()));
    // This file has no account at all, so ReadMailSettings would refuse it for its missing host.
    // EnabledAtStart answers from the one key without needing the rest to be good.
    EXPECT_TRUE(EnabledAtStart(Write("[watch]\nenabled=true\n")));  // the rest is read later
}

TEST_F(TMailSettingsFile, CaFileIsFoundBesideTheSettings) {
    TTestCertificates certificates;
    // The certificates go into the settings file's own folder. The result is an error text, empty
    // on success, and it is shown if the test stops here.
    const QString made = MakeTestCertificates(FFolder.path(), "localhost", certificates);
    ASSERT_TRUE(made.isEmpty()) << made.toStdString();
    // The relative name has to be resolved against the settings file's folder; taken from the
    // test's working directory, ca.pem would not be found.
    const TMailSettingsRead read = ReadMailSettings(Write(GoodPop3 + "ca_file=ca.pem\n"));
    ASSERT_TRUE(read.settings) << read.error.toStdString();
    ASSERT_EQ(read.settings->server.caCertificates.size(), 1);
    // value(0) gives a null certificate if the file yields none, so a failure there shows as a
    // mismatch and not as an access past the end of the list.
    EXPECT_EQ(read.settings->server.caCertificates[0],
              QSslCertificate::fromPath(certificates.caFile).value(0));
}

TEST_F(TMailSettingsFile, MissingFileIsCreatedForTheOwnerOnly) {
    const QString path = FFolder.path() + "/ftlcd/ftlcd.conf";
    // Neither the ftlcd folder nor the file exists yet. The reader makes both, and still returns
    // an error, because the new file has no host.
    const TMailSettingsRead read = ReadMailSettings(path);
    ASSERT_FALSE(read.settings);
    EXPECT_TRUE(read.error.startsWith(path + ": [pop3] host is not set"))
        << read.error.toStdString();
    EXPECT_TRUE(read.error.contains("new settings file")) << read.error.toStdString();
    // Qt reports the rights of the owner and of the current user separately, and as the test owns
    // the file both sets are expected for mode 0600.
    EXPECT_EQ(QFile::permissions(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadUser | QFileDevice::WriteUser);

    // Filled in, the made file is a good one.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray content = file.readAll();
    file.close();
    // The newline in the pattern limits the replacement to keys left empty. If the made file had
    // no such host or user line, nothing would be replaced and the read below would be refused.
    content.replace("host=\n", "host=h\n").replace("user=\n", "user=u\n");
    content.replace("password_command=\n", "password_command=true\n");
    // Truncating an existing file keeps its mode, so the file stays its owner's alone and the
    // reader accepts it again.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    const TMailSettingsRead filled = ReadMailSettings(path);
    ASSERT_TRUE(filled.settings) << filled.error.toStdString();
    EXPECT_EQ(filled.settings->windowTitle, DefaultWatchedWindowTitle);
    EXPECT_EQ(filled.settings->interval, DefaultCheckInterval);
    // The reader would fill in defaults for missing keys, so a good read alone does not show that
    // they are in the file. These lines check that the made file spells them out for the user to
    // edit.
    for (const char* key :
         {"protocol=pop3\n", "interval=300\n", "enabled=false\n", "auth=password\n",
          "security=none\n", "on_new_mail=\n", "clear_when_read=false\n"})
        EXPECT_TRUE(content.contains(key)) << key;
}

TEST_F(TMailSettingsFile, UnreadableFileIsNamed) {
    // A folder in the file's place cannot be read, even by root.
    ASSERT_TRUE(QDir().mkpath(Path()));
    const TMailSettingsRead read = ReadMailSettings(Path());
    ASSERT_FALSE(read.settings);
    EXPECT_TRUE(read.error.startsWith(Path() + ": cannot be read")) << read.error.toStdString();
}

// The display settings' groups are theirs: the mail reader passes over whatever they hold.
TEST_F(TMailSettingsFile, DisplayGroupsAreLeftAlone) {
    // The note holds an unquoted comma and an unquoted semicolon, either of which is refused in a
    // mail command. In [device] they pass, so the values there are not checked at all.
    const TMailSettingsRead read = ReadMailSettings(
        Write(GoodPop3 + "[device]\ndescription=FT232R USB UART\nserial=A50285BI\nnote=a, b; c\n"
                         "[display]\nmodule=20x4\n"));
    ASSERT_TRUE(read.settings) << read.error.toStdString();
    EXPECT_EQ(read.settings->server.host, "mail.example.org");
}

// The case: with umask 000 the folders and the file made for the user are still theirs
// alone, so no one else can put a password_command there.
TEST_F(TMailSettingsFile, MadeFoldersAndFileArePrivateWhateverTheUmask) {
    // With umask 0 nothing is taken off the modes asked for, so the 0700 and 0600 below can come
    // only from the reader itself. The umask has to be set before the read that makes the folders.
    const support::TUmask umask(0);
    const QString configHome = FFolder.path() + "/config";
    // Two levels of folder are missing, so the check covers the parent made on the way as well as
    // the last folder.
    const QString path = configHome + "/ftlcd/ftlcd.conf";
    const TMailSettingsRead read = ReadMailSettings(path);
    EXPECT_TRUE(read.error.startsWith(path + ": [pop3] host is not set"))
        << read.error.toStdString();
    EXPECT_EQ(support::ModeOf(configHome), 0700);
    EXPECT_EQ(support::ModeOf(configHome + "/ftlcd"), 0700);
    EXPECT_EQ(support::ModeOf(path), 0600);
}

// What others can write is refused before a value of it is used; a missing file is not made in
// a folder that others can write.
TEST_F(TMailSettingsFile, WhatOthersCanWriteIsRefused) {
    // chmod takes the path as bytes. Keeping the encoded names in variables keeps the pointers
    // from constData valid through the loop.
    const QByteArray folder = QFile::encodeName(FFolder.path());
    const QByteArray file = QFile::encodeName(Path());
    struct TCase {
        const char* name;
        mode_t folderMode;
        std::optional<mode_t> fileMode;  // none: no file
        QString refusal;
    };
    // Each row has one thing wrong: the file's mode in a private folder, or the folder's mode with
    // a private file or none. In 0660 only the group can write besides the owner, and that is
    // enough for a refusal.
    for (const TCase& c :
         {TCase{"FileWritableByAll", 0700, 0777, "others can write it (mode 0777)"},
          TCase{"FileWritableByGroup", 0700, 0660, "others can write it (mode 0660)"},
          TCase{"FolderWritableByAll", 0777, 0600,
                "others can write its folder " + FFolder.path() + " (mode 0777)"},
          TCase{"NoFileInAFolderWritableByAll", 0777, std::nullopt,
                "others can write its folder " + FFolder.path() + " (mode 0777)"}}) {
        // Removing the last case's file lets Write create a new one with private rights, and
        // leaves the row without a file with nothing in place.
        QFile::remove(Path());
        if (c.fileMode) {
            Write(GoodPop3);
            // The mode is set after writing because Write asks for owner-only rights, and because
            // chmod, unlike creating a file, is not cut down by the umask.
            ASSERT_EQ(::chmod(file.constData(), *c.fileMode), 0);
        }
        ASSERT_EQ(::chmod(folder.constData(), c.folderMode), 0);
        const TMailSettingsRead read = ReadMailSettings(Path());
        EXPECT_FALSE(read.settings) << c.name;
        EXPECT_EQ(read.error, Path() + ": cannot be read: " + c.refusal) << c.name;
        // A refusal leaves the disk as it was: a refused file is still there, and a missing one
        // has not been made.
        EXPECT_EQ(QFile::exists(Path()), c.fileMode.has_value()) << c.name;
        // The folder is made private again before the next row writes its file. The checks above
        // are EXPECT, so a failed one does not skip this step.
        ASSERT_EQ(::chmod(folder.constData(), 0700), 0);
    }
}

struct TNotAFile {
    const char* name;
    // Makes it in folder, with the settings file naming it when it is the CA file.
    std::function<void(const QString& folder)> make;
    // The message after the settings file's path, %1 standing for the folder.
    QString message;

    friend void PrintTo(const TNotAFile& c, std::ostream* stream) { *stream << c.name; }
};

class TNotARegularFile : public TMailSettingsFile, public testing::WithParamInterface<TNotAFile> {};

// A FIFO would hold the check in open(2) for ever; a device such as /dev/zero never ends.
TEST_P(TNotARegularFile, IsRefusedWithoutWaitingNamingIt) {
    // An ASSERT that fails inside make returns only from make. The failure is recorded, but the
    // read below still runs.
    GetParam().make(FFolder.path());
    const TMailSettingsRead read = ReadMailSettings(Path());
    ASSERT_FALSE(read.settings);
    // The message is compared whole, so the reason counts and not just the refusal. replace is
    // used because some messages have no %1, for which QString::arg would print a warning. It
    // works on a copy, as the parameter is const.
    EXPECT_EQ(read.error,
              Path() + ": " + QString(GetParam().message).replace("%1", FFolder.path()));
}

// Mode 0600 keeps the FIFO from being refused as writable by others, so its kind is the only
// ground left. ASSERT needs a function that returns void, here and in WriteFile.
void MakeFifo(const QString& path) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

// Does for any path what the fixture's Write does for the settings file, and stops on a short
// write, since the size cases depend on every byte being there.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The settings are good apart from the CA file, so any refusal must come from that. The name may
// be relative to the folder, as "ca.pem" is, or absolute, as "/dev/zero" is.
void WriteSettingsWithCaFile(const QString& folder, const QByteArray& caFile) {
    WriteFile(folder + "/ftlcd.conf", GoodPop3 + "ca_file=" + caFile + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Files, TNotARegularFile,
    testing::Values(
        TNotAFile{"SettingsFifo", [](const QString& folder) { MakeFifo(folder + "/ftlcd.conf"); },
                  "cannot be read: it is a FIFO, not a regular file"},
        TNotAFile{"SettingsDevZero",
                  [](const QString& folder) {
                      // The settings path is a link here, and the message speaks of a device, so
                      // it is the link's target that is judged and not the link.
                      ASSERT_TRUE(QFile::link("/dev/zero", folder + "/ftlcd.conf"));
                  },
                  "cannot be read: it is a device, not a regular file"},
        TNotAFile{"SettingsTooLarge",
                  [](const QString& folder) {
                      // GoodPop3 has 72 bytes, which with 65,536 newlines makes 65,608, over the
                      // limit of 64 KiB. Blank lines are valid in an INI file, so only the size
                      // can be at fault.
                      WriteFile(folder + "/ftlcd.conf", GoodPop3 + QByteArray(64 * 1024, '\n'));
                  },
                  "cannot be read: it is over 64 KiB"},
        TNotAFile{"CaFileFifo",
                  [](const QString& folder) {
                      MakeFifo(folder + "/ca.pem");
                      WriteSettingsWithCaFile(folder, "ca.pem");
                  },
                  "[pop3] ca_file \"%1/ca.pem\" cannot be read: it is a FIFO, not a regular file"},
        TNotAFile{
            "CaFileDevZero",
            [](const QString& folder) { WriteSettingsWithCaFile(folder, "/dev/zero"); },
            "[pop3] ca_file \"/dev/zero\" cannot be read: it is a device, not a regular file"},
        TNotAFile{"CaFileTooLarge",
                  [](const QString& folder) {
                      // This is 1,048,577 bytes, a single byte over 1 MiB, so it pins down the
                      // exact limit.
                      WriteFile(folder + "/ca.pem", QByteArray(1024 * 1024 + 1, '\n'));
                      WriteSettingsWithCaFile(folder, "ca.pem");
                  },
                  "[pop3] ca_file \"%1/ca.pem\" cannot be read: it is over 1 MiB"}),
    [](const testing::TestParamInfo<TNotAFile>& info) { return info.param.name; });

// Whoever can write the CA file can make the check trust a certificate of their own.
TEST_F(TMailSettingsFile, CaFileThatOthersCanWriteIsRefused) {
    // The file is empty and so holds no certificate, yet the error expected below is about its
    // mode. The mode is therefore checked before the content.
    WriteFile(FFolder.path() + "/ca.pem", QByteArray());
    // The rights are set after the file is made, as the umask could take the write bits off at
    // creation. Read and write for the owner with write for group and others gives the 0622 in the
    // message.
    ASSERT_TRUE(QFile::setPermissions(FFolder.path() + "/ca.pem",
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::WriteGroup | QFileDevice::WriteOther));
    WriteSettingsWithCaFile(FFolder.path(), "ca.pem");
    const TMailSettingsRead read = ReadMailSettings(Path());
    ASSERT_FALSE(read.settings);
    EXPECT_EQ(read.error, Path() + ": [pop3] ca_file \"" + FFolder.path() +
                              "/ca.pem\" cannot be read: others can write it (mode 0622)");
}

}  // namespace
