// Folders made for private files are 0700 whatever the umask, and only the ones made.
#include "settings_file/private_folder.h"
#include "support/file_modes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using support::ModeOf;

class TPrivateFolder : public testing::TestWithParam<mode_t> {
  protected:
    QTemporaryDir FRoot;
};

TEST_P(TPrivateFolder, EveryFolderMadeIsTheOwnersAlone) {
    // A folder that is there, as a home is, keeps its mode.
    const QString there = FRoot.path() + "/home";
    ASSERT_TRUE(QDir().mkdir(there));
    ASSERT_TRUE(QFile::setPermissions(there, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                 QFileDevice::ExeOther));
    const support::TUmask umask(GetParam());
    const QString made = there + "/.config/ftlcd";
    ASSERT_EQ(MakePrivateFolder(made), "");
    EXPECT_EQ(ModeOf(there + "/.config"), 0700);
    EXPECT_EQ(ModeOf(made), 0700);
    EXPECT_EQ(ModeOf(there), 0705);
    // Once there, nothing more is made or changed.
    ASSERT_EQ(MakePrivateFolder(made), "");
    EXPECT_EQ(ModeOf(made), 0700);
}

// 000 gives everyone every right; 0777 would leave the owner none.
INSTANTIATE_TEST_SUITE_P(Umasks, TPrivateFolder, testing::Values(000, 022, 077, 0777),
                         [](const testing::TestParamInfo<mode_t>& info) {
                             return "Umask" + QString::number(info.param, 8).toStdString();
                         });

TEST(PrivateFolder, FileInTheWayIsNamed) {
    QTemporaryDir root;
    QFile blocker(root.path() + "/ftlcd");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    const QString error = MakePrivateFolder(root.path() + "/ftlcd/inner");
    EXPECT_TRUE(error.contains(root.path() + "/ftlcd")) << error.toStdString();
}

}  // namespace
