// The arguments both programs read: taken as given when they are UTF-8, refused when they are
// not, since Qt would hand a file name on changed.
#include "command_line/command_line.h"

#include <gtest/gtest.h>

namespace {

TEST(ArgumentsFromArgv, TakesUtf8AsGivenWithoutTheProgramName) {
    const char* const argv[] = {"ftlcd-send", "--text", "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87",
                                "--glyphs", "/tmp/\xC4\x85.bin"};
    QStringList arguments;
    QString error;
    ASSERT_TRUE(ArgumentsFromArgv(5, argv, arguments, error)) << error.toStdString();
    EXPECT_EQ(arguments, (QStringList{"--text", QString::fromUtf8("Zażółć"), "--glyphs",
                                      QString::fromUtf8("/tmp/ą.bin")}));
}

TEST(ArgumentsFromArgv, RefusesBytesThatAreNotUtf8AndShowsThem) {
    // \xFF is no UTF-8; \xC4 alone starts a sequence that never ends.
    for (const char* name : {"\xFF.bin", "dir/\xC4.bin"}) {
        const char* const argv[] = {"ftlcd-send", "--glyphs", name};
        QStringList arguments;
        QString error;
        EXPECT_FALSE(ArgumentsFromArgv(3, argv, arguments, error)) << name;
        EXPECT_TRUE(error.contains("argument 2")) << error.toStdString();
        EXPECT_TRUE(error.contains("\\xff") || error.contains("\\xc4")) << error.toStdString();
        EXPECT_TRUE(error.contains("not UTF-8")) << error.toStdString();
    }
}

}  // namespace
