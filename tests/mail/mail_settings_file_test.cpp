// The settings file as the settings dialog reads and writes it: what is written reads back the
// same, and as the settings reader understands it; the file stays its owner's alone, keeps the
// display settings' groups, and is refused as the reader refuses it.
#include "mail/mail_settings_file.h"
#include "mail/mail_settings.h"
#include "support/file_modes.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <functional>

namespace {

constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadUser | QFileDevice::WriteUser;

class TMailSettingsText : public testing::Test {
  protected:
    QString Path() const { return FFolder.path() + "/ftlcd/ftlcd.conf"; }

    QTemporaryDir FFolder;
};

// Values with the characters an INI file treats specially, and Polish letters.
::TMailSettingsText Awkward() {
    ::TMailSettingsText text;
    text.host = "poczta.example.org";
    text.port = "1110";
    text.user = "jan,kowalski";
    text.security = "starttls";
    text.passwordCommand = "awk -F, '{print $2}' \"moje hasła\"; true";
    text.windowTitle = "Skrzynka odbiorcza - Poczta = Żółw";
    text.onNewMail = "notify-send \"ftlcd, poczta\" \"$FTLCD_FROM: $FTLCD_SUBJECT\"; paplay a.oga";
    text.clearWhenRead = "true";
    return text;
}

TEST_F(TMailSettingsText, MissingFileGivesAFreshFilesValues) {
    const TMailSettingsTextRead read = ReadMailSettingsText(Path());
    EXPECT_EQ(read.error, "");
    const ::TMailSettingsText& text = read.text;
    EXPECT_TRUE(text.host.isEmpty());
    EXPECT_EQ(text.security, "none");
    EXPECT_EQ(text.windowTitle, DefaultWatchedWindowTitle);
    EXPECT_EQ(text.onNewMail, "");
    EXPECT_EQ(text.clearWhenRead, FalseName);
    EXPECT_FALSE(QFile::exists(Path()));
}

TEST_F(TMailSettingsText, WrittenValuesReadBackAndAsTheReaderTakesThem) {
    ASSERT_EQ(WriteMailSettingsText(Path(), Awkward()), "");
    const ::TMailSettingsText back = ReadMailSettingsText(Path()).text;
    EXPECT_EQ(back.host, Awkward().host);
    EXPECT_EQ(back.port, Awkward().port);
    EXPECT_EQ(back.user, Awkward().user);
    EXPECT_EQ(back.security, Awkward().security);
    EXPECT_EQ(back.caFile, "");
    EXPECT_EQ(back.passwordCommand, Awkward().passwordCommand);
    EXPECT_EQ(back.windowTitle, Awkward().windowTitle);
    EXPECT_EQ(back.onNewMail, Awkward().onNewMail);
    EXPECT_EQ(back.clearWhenRead, Awkward().clearWhenRead);

    const TMailSettingsRead read = ReadMailSettings(Path());
    ASSERT_TRUE(read.settings) << read.error.toStdString();
    EXPECT_EQ(read.settings->server.port, 1110);
    EXPECT_EQ(read.settings->server.security, TMailSecurity::StartTls);
    EXPECT_EQ(read.settings->user, Awkward().user);
    EXPECT_EQ(read.settings->passwordCommand, Awkward().passwordCommand);
    EXPECT_EQ(read.settings->windowTitle, Awkward().windowTitle);
    EXPECT_EQ(read.settings->onNewMail, Awkward().onNewMail);
    EXPECT_TRUE(read.settings->clearWhenRead);
}

// Further accounts are written in their order as [account2] and up, whatever their numbers were,
// and the groups left over are taken out, so that one the dialog took out is gone.
TEST_F(TMailSettingsText, FurtherAccountsAreWrittenInTheirOrderWithoutGaps) {
    ASSERT_TRUE(QDir().mkpath(FFolder.path() + "/ftlcd"));
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "[pop3]\nhost=a\nuser=u\n[account2]\nhost=b\nuser=u\n"
        "[account5]\nprotocol=imap\nhost=c\nuser=u\ntag=C\nmailbox=Archiwum\n"
        "[account7]\nhost=d\nuser=u\n");
    file.close();
    ::TMailSettingsText text = ReadMailSettingsText(Path()).text;
    ASSERT_EQ(text.moreAccounts.size(), 3);
    EXPECT_EQ(text.moreAccounts[1].number, 5);
    EXPECT_EQ(text.moreAccounts[1].protocol, "imap");
    EXPECT_EQ(text.moreAccounts[1].mailbox, "Archiwum");
    text.moreAccounts.removeFirst();

    ASSERT_EQ(WriteMailSettingsText(Path(), text), "");
    const ::TMailSettingsText back = ReadMailSettingsText(Path()).text;
    ASSERT_EQ(back.moreAccounts.size(), 2);
    for (const auto& [index, number, host] : {std::tuple{0, 2, "c"}, std::tuple{1, 3, "d"}}) {
        EXPECT_EQ(back.moreAccounts[index].number, number);
        EXPECT_EQ(back.moreAccounts[index].host, host);
    }
    EXPECT_EQ(back.moreAccounts[0].tag, "C");
    const TMailSettingsRead moved = ReadMailSettings(Path(), 2);
    ASSERT_TRUE(moved.settings) << moved.error.toStdString();
    EXPECT_EQ(moved.settings->mailbox, "Archiwum");
    EXPECT_FALSE(ReadMailSettings(Path(), 5).settings);

    text.moreAccounts.resize(MaxMailAccounts, FreshAccountText(2));
    EXPECT_TRUE(WriteMailSettingsText(Path(), text).endsWith("it takes at most 8 accounts"));
}

// The dialog knows only the mail watch's keys; the chip and the module a user set stay.
TEST_F(TMailSettingsText, WritingKeepsTheOtherGroups) {
    ASSERT_TRUE(QDir().mkpath(FFolder.path() + "/ftlcd"));
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[device]\ndescription=\"FT232R USB UART, kuchnia\"\n[display]\nmodule=20x4\n");
    file.close();
    ASSERT_EQ(WriteMailSettingsText(Path(), Awkward()), "");
    const QSettings ini(Path(), QSettings::IniFormat);
    EXPECT_EQ(ini.value("device/description"), QVariant("FT232R USB UART, kuchnia"));
    EXPECT_EQ(ini.value("display/module"), QVariant("20x4"));
    EXPECT_EQ(ini.value("pop3/host"), QVariant(Awkward().host));
}

TEST_F(TMailSettingsText, FileIsTheOwnersAloneWhetherNewOrNot) {
    ASSERT_EQ(WriteMailSettingsText(Path(), Awkward()), "");
    EXPECT_EQ(QFile::permissions(Path()), OwnerOnly);
    // A file someone made readable to all is made private again on the next save.
    ASSERT_TRUE(QFile::setPermissions(Path(), OwnerOnly | QFileDevice::ReadOther));
    ASSERT_EQ(WriteMailSettingsText(Path(), Awkward()), "");
    EXPECT_EQ(QFile::permissions(Path()), OwnerOnly);
}

TEST_F(TMailSettingsText, UnwritablePlaceIsNamed) {
    // A file where the folder should be: no folder can be made, even by root.
    QFile blocker(FFolder.path() + "/ftlcd");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    const QString error = WriteMailSettingsText(Path(), Awkward());
    EXPECT_TRUE(error.startsWith(Path() + " cannot be written")) << error.toStdString();
}

TEST_F(TMailSettingsText, MadeFoldersArePrivateWhateverTheUmask) {
    const support::TUmask umask(0);
    ASSERT_EQ(WriteMailSettingsText(Path(), Awkward()), "");
    EXPECT_EQ(support::ModeOf(FFolder.path() + "/ftlcd"), 0700);
    EXPECT_EQ(support::ModeOf(Path()), 0600);
}

TEST_F(TMailSettingsText, DisplaySettingsAreKept) {
    ASSERT_TRUE(QDir().mkpath(FFolder.path() + "/ftlcd"));
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    file.write("[device]\ndescription=FT232R USB UART\n[display]\nmodule=20x4\n");
    file.close();
    ASSERT_EQ(WriteMailSettingsText(Path(), Awkward()), "");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_TRUE(written.contains("[device]\ndescription=FT232R USB UART\n")) << written.constData();
    EXPECT_TRUE(written.contains("[display]\nmodule=20x4\n")) << written.constData();
}

// What the reader refuses, the dialog neither shows nor writes over: a FIFO does not hold it,
// and a file or folder others can write is left as it is.
TEST_F(TMailSettingsText, RefusedFileIsNeitherReadNorWritten) {
    const QString folder = FFolder.path() + "/ftlcd";
    struct TCase {
        const char* name;
        std::function<void()> make;
        QString refusal;
    };
    const auto writable = [this] {
        ASSERT_EQ(WriteMailSettingsText(Path(), Awkward()), "");
        ASSERT_EQ(::chmod(QFile::encodeName(Path()).constData(), 0777), 0);
    };
    for (const TCase& c : {
             TCase{"Fifo",
                   [&] {
                       ASSERT_TRUE(QDir().mkpath(folder));
                       ASSERT_EQ(::mkfifo(QFile::encodeName(Path()).constData(), 0600), 0);
                   },
                   "it is a FIFO, not a regular file"},
             TCase{"FileWritableByAll", writable, "others can write it (mode 0777)"},
             TCase{"FolderWritableByAll",
                   [&] {
                       ASSERT_EQ(WriteMailSettingsText(Path(), Awkward()), "");
                       ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
                   },
                   "others can write its folder " + folder + " (mode 0777)"},
         }) {
        c.make();
        const int mode = support::ModeOf(Path());
        const TMailSettingsTextRead read = ReadMailSettingsText(Path());
        EXPECT_EQ(read.error, Path() + ": cannot be read: " + c.refusal) << c.name;
        EXPECT_EQ(read.text.host, "") << c.name;
        EXPECT_EQ(WriteMailSettingsText(Path(), Awkward()),
                  Path() + " cannot be written: " + c.refusal)
            << c.name;
        EXPECT_EQ(support::ModeOf(Path()), mode) << c.name;
        ASSERT_TRUE(QDir(folder).removeRecursively());
    }
}

}  // namespace
