// The settings file is read and written only while no one but its user can have put anything
// into it or its folder; what is written is private from the start, and whole.
#include "settings_file/settings_file.h"
#include "support/file_modes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

namespace {

using support::ModeOf;

// An unprivileged user who is not this one: nobody.
constexpr uid_t OtherUser = 65534;

class TSettingsFile : public testing::Test {
  protected:
    QString Folder() const { return FRoot.path() + "/ftlcd"; }
    QString Path() const { return Folder() + "/ftlcd.conf"; }
    void Write(const QByteArray& bytes) const {
        ASSERT_TRUE(QDir().mkpath(Folder()));
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    QStringList FolderEntries() const {
        return QDir(Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir FRoot;
};

struct TModes {
    const char* name;
    mode_t file;
    mode_t folder;
    std::optional<uid_t> fileOwner;
    std::optional<uid_t> folderOwner;
    // Empty: accepted; else the refusal, with %1 for the folder.
    QString refusal;

    friend void PrintTo(const TModes& c, std::ostream* stream) { *stream << c.name; }
};

class TOthersCanWrite : public TSettingsFile, public testing::WithParamInterface<TModes> {
  protected:
    void SetUp() override {
        const TModes& modes = GetParam();
        if ((modes.fileOwner || modes.folderOwner) && ::geteuid() != 0)
            GTEST_SKIP() << "giving a file to another user takes root";
        Write("[pop3]\nhost=h\n");
        const QByteArray file = QFile::encodeName(Path());
        const QByteArray folder = QFile::encodeName(Folder());
        ASSERT_EQ(::chmod(file.constData(), modes.file), 0);
        ASSERT_EQ(::chmod(folder.constData(), modes.folder), 0);
        if (modes.fileOwner) {
            ASSERT_EQ(::chown(file.constData(), *modes.fileOwner, -1), 0);
        }
        if (modes.folderOwner) {
            ASSERT_EQ(::chown(folder.constData(), *modes.folderOwner, -1), 0);
        }
    }

    QString Refusal() const { return QString(GetParam().refusal).replace("%1", Folder()); }
};

TEST_P(TOthersCanWrite, IsRefusedForReading) {
    const TFileRead read = ReadSettingsFile(Path());
    if (Refusal().isEmpty()) {
        ASSERT_TRUE(read.ok()) << read.errorString.toStdString();
        EXPECT_EQ(read.bytes, "[pop3]\nhost=h\n");
    } else {
        EXPECT_EQ(read.error, TFileError::WritableByOthers);
        EXPECT_EQ(read.errorString, Refusal());
        EXPECT_TRUE(read.bytes.isEmpty());
    }
}

// Writing replaces the file, so only its folder matters.
TEST_P(TOthersCanWrite, FolderIsRefusedForWriting) {
    const QString error = WriteSettingsFile(Path(), "[pop3]\nhost=new\n");
    if (Refusal().isEmpty() || !Refusal().contains("folder")) {
        ASSERT_EQ(error, "");
        EXPECT_EQ(ModeOf(Path()), 0600);
    } else {
        EXPECT_EQ(error, Refusal());
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "[pop3]\nhost=h\n");
        EXPECT_EQ(FolderEntries(), QStringList{"ftlcd.conf"});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, TOthersCanWrite,
    testing::Values(
        TModes{"Private", 0600, 0700, {}, {}, ""},
        // What umask 022 makes: others may read, not write. A home is like this.
        TModes{"ReadableByAll", 0644, 0755, {}, {}, ""},
        TModes{"FileWritableByAll", 0777, 0700, {}, {}, "others can write it (mode 0777)"},
        TModes{"FileWritableByGroup", 0620, 0700, {}, {}, "others can write it (mode 0620)"},
        TModes{"FileWritableByOthers", 0602, 0700, {}, {}, "others can write it (mode 0602)"},
        TModes{"FolderWritableByAll",
               0600,
               0777,
               {},
               {},
               "others can write its folder %1 (mode 0777)"},
        TModes{"FolderWritableByGroup",
               0600,
               0770,
               {},
               {},
               "others can write its folder %1 (mode 0770)"},
        TModes{"FileOfAnotherUser",
               0600,
               0700,
               OtherUser,
               {},
               "it belongs to another user (uid 65534)"},
        TModes{"FolderOfAnotherUser",
               0600,
               0700,
               {},
               OtherUser,
               "its folder %1 belongs to another user (uid 65534)"},
        // root can change any file anyway.
        TModes{"RootsFile", 0644, 0755, 0, 0, ""}),
    [](const testing::TestParamInfo<TModes>& info) { return info.param.name; });

TEST_F(TSettingsFile, MissingFileOrFolderIsToldApart) {
    EXPECT_EQ(ReadSettingsFile(Path()).error, TFileError::Missing);
    ASSERT_TRUE(QDir().mkpath(Folder()));
    EXPECT_EQ(ReadSettingsFile(Path()).error, TFileError::Missing);
}

TEST_F(TSettingsFile, NotARegularFileIsRefused) {
    ASSERT_TRUE(QDir().mkpath(Folder()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path()).constData(), 0600), 0);
    const TFileRead read = ReadSettingsFile(Path());
    EXPECT_EQ(read.error, TFileError::NotRegularFile);
    EXPECT_EQ(read.errorString, "it is a FIFO, not a regular file");
}

TEST_F(TSettingsFile, IsReadUpToItsLimit) {
    Write(QByteArray(SettingsFileSizeLimit, '#'));
    EXPECT_TRUE(ReadSettingsFile(Path()).ok());
    Write(QByteArray(SettingsFileSizeLimit + 1, '#'));
    EXPECT_EQ(ReadSettingsFile(Path()).errorString, "it is over 64 KiB");
}

// Under umask 000 every folder made, and the file, are the owner's alone.
TEST_F(TSettingsFile, WrittenFileAndFoldersArePrivateWhateverTheUmask) {
    const support::TUmask umask(0);
    const QString path = FRoot.path() + "/config/ftlcd/ftlcd.conf";
    ASSERT_EQ(WriteSettingsFile(path, "[pop3]\nhost=h\n"), "");
    EXPECT_EQ(ModeOf(FRoot.path() + "/config"), 0700);
    EXPECT_EQ(ModeOf(FRoot.path() + "/config/ftlcd"), 0700);
    EXPECT_EQ(ModeOf(path), 0600);
    const TFileRead read = ReadSettingsFile(path);
    ASSERT_TRUE(read.ok()) << read.errorString.toStdString();
    EXPECT_EQ(read.bytes, "[pop3]\nhost=h\n");
}

// The new file takes the old one's place: a FIFO there is replaced, not opened.
TEST_F(TSettingsFile, WritingReplacesWhatIsThere) {
    ASSERT_TRUE(QDir().mkpath(Folder()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path()).constData(), 0600), 0);
    ASSERT_EQ(WriteSettingsFile(Path(), "one"), "");
    EXPECT_EQ(ReadSettingsFile(Path()).bytes, "one");
    EXPECT_EQ(FolderEntries(), QStringList{"ftlcd.conf"});
}

// A settings file kept elsewhere and linked in, as dotfile managers do, is read and written
// where it is, as long as the folders of the link and of the file are both the user's alone.
TEST_F(TSettingsFile, SymbolicLinkIsFollowedThroughCheckedFolders) {
    const QString dotfiles = FRoot.path() + "/dotfiles";
    const QString target = dotfiles + "/ftlcd.conf";
    ASSERT_TRUE(QDir().mkpath(dotfiles));
    ASSERT_TRUE(QDir().mkpath(Folder()));
    ASSERT_TRUE(QFile::link(target, Path()));
    ASSERT_EQ(WriteSettingsFile(Path(), "linked"), "");
    EXPECT_TRUE(QFileInfo(Path()).isSymLink());
    EXPECT_EQ(ReadSettingsFile(Path()).bytes, "linked");
    EXPECT_EQ(ModeOf(target), 0600);

    ASSERT_EQ(::chmod(QFile::encodeName(dotfiles).constData(), 0777), 0);
    const QString refusal = "others can write its folder " + dotfiles + " (mode 0777)";
    EXPECT_EQ(ReadSettingsFile(Path()).errorString, refusal);
    EXPECT_EQ(WriteSettingsFile(Path(), "other"), refusal);
}

}  // namespace
