// The rule a permission failure tells the user to install is the one the project ships.
#include "device/udev_rule.h"

#include <gtest/gtest.h>
#include <QFileInfo>

namespace {

TEST(UdevRule, TheInstalledNameIsTheShippedRules) {
    const QString shipped =
        QStringLiteral(FTLCD_UDEV_RULES_DIR "/") + QFileInfo(InstalledUdevRule).fileName();
    EXPECT_TRUE(QFileInfo::exists(shipped)) << shipped.toStdString();
}

}  // namespace
