// Only regular files are read, without waiting and up to a limit: a FIFO would block open(2)
// for ever, a device may never end.
#include "settings_file/regular_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <functional>

namespace {

// 4096 bytes, which the expected error text gives as 4 KiB.
constexpr qint64 Limit = 4 * 1024;

class TRegularFile : public testing::Test {
  protected:
    // Only names the file. The folder is new for each test, so nothing is there until the test
    // makes it.
    QString Path() const { return FFolder.path() + "/file"; }
    // Returns void because GoogleTest's ASSERT macros need it; a failed one leaves this helper,
    // not the test that called it.
    void Write(const QByteArray& bytes) const {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QTemporaryDir FFolder;
};

TEST_F(TRegularFile, IsReadUpToItsLimit) {
    // The limit itself is allowed: 4096 bytes are read whole, and 4097 below are refused.
    Write(QByteArray(Limit, 'x'));
    const TFileRead read = ReadRegularFileIn(AT_FDCWD, Path(), Limit);
    ASSERT_TRUE(read.ok()) << read.errorString.toStdString();
    EXPECT_EQ(read.bytes, QByteArray(Limit, 'x'));

    // Opening for writing truncates, so this replaces the first content. The refused read must
    // hand back no bytes at all, not the first 4096.
    Write(QByteArray(Limit + 1, 'x'));
    const TFileRead over = ReadRegularFileIn(AT_FDCWD, Path(), Limit);
    EXPECT_EQ(over.error, TFileError::TooLarge);
    EXPECT_EQ(over.errorString, "it is over 4 KiB");
    EXPECT_TRUE(over.bytes.isEmpty());
}

TEST_F(TRegularFile, MissingIsToldApart) {
    EXPECT_EQ(ReadRegularFileIn(AT_FDCWD, Path(), Limit).error, TFileError::Missing);
}

struct TOtherKind {
    const char* name;
    // Puts the kind of file at path.
    std::function<bool(const QString& path)> make;
    QString errorString;

    // Without this GoogleTest would show the parameter as raw bytes in its messages.
    friend void PrintTo(const TOtherKind& c, std::ostream* stream) { *stream << c.name; }
};

// Takes the folder and path from the plain fixture and adds only the parameter, which TEST_P
// needs.
class TNotARegularFile : public TRegularFile, public testing::WithParamInterface<TOtherKind> {};

TEST_P(TNotARegularFile, IsRefusedWithoutWaiting) {
    ASSERT_TRUE(GetParam().make(Path()));
    const TFileRead read = ReadRegularFileIn(AT_FDCWD, Path(), Limit);
    EXPECT_EQ(read.error, TFileError::NotRegularFile);
    EXPECT_EQ(read.errorString, GetParam().errorString);
}

bool LinkTo(const char* target, const QString& path) {
    // Makes a symbolic link, so the expected text about a device shows that the kind is judged by
    // the link's target, not by the link.
    return QFile::link(target, path);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TNotARegularFile,
    testing::Values(
        // No writer ever opens it: a blocking open(2) would wait for ever.
        TOtherKind{"Fifo",
                   [](const QString& path) {
                       // Mode 0600 lets the owner open it, so the refusal has to come from the
                       // kind of file and not from its permissions.
                       return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
                   },
                   "it is a FIFO, not a regular file"},
        // Reads without end.
        TOtherKind{"DevZero", [](const QString& path) { return LinkTo("/dev/zero", path); },
                   "it is a device, not a regular file"},
        TOtherKind{"DevNull", [](const QString& path) { return LinkTo("/dev/null", path); },
                   "it is a device, not a regular file"},
        TOtherKind{"Folder", [](const QString& path) { return QDir().mkdir(path); },
                   "it is a folder, not a regular file"}),
    [](const testing::TestParamInfo<TOtherKind>& info) { return info.param.name; });

}  // namespace
