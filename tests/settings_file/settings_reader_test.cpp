// The one reader of the settings file: which keys are whose to find fault with, as the groups
// its readers register and pass over say, and the fresh file it makes for the one that asks.
#include "settings_file/settings_reader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr TSettingsKey SizeKey = {"size", "10", "a number"};
constexpr TSettingsKey NameKey = {"name", "", nullptr};

// A reader that owns [own], leaves [theirs] to another, and reports the rest or not.
struct TOwnership {
    const char* name;
    bool reportsTheRest;
    QByteArray content;
    // The first problem after the file's path; empty for none.
    QString problem;

    friend void PrintTo(const TOwnership& c, std::ostream* stream) { *stream << c.name; }
};

class TSettingsReaderTest : public testing::Test {
  protected:
    QString Path() const { return FFolder.path() + "/ftlcd.conf"; }
    void Write(const QByteArray& content) const {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        ASSERT_EQ(file.write(content), content.size());
    }

    QTemporaryDir FFolder;
};

class TOwnedKeys : public TSettingsReaderTest, public testing::WithParamInterface<TOwnership> {};

TEST_P(TOwnedKeys, AreFoundFaultWithByTheirOwnerAlone) {
    Write(GetParam().content);
    TSettingsReader file(Path());
    file.Register({"own", {SizeKey, NameKey}});
    file.PassOver("theirs");
    if (GetParam().reportsTheRest) file.ReportTheRest();
    ASSERT_TRUE(file.Read());
    EXPECT_EQ(file.problems().first().toStdString(), GetParam().problem.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TOwnedKeys,
    testing::Values(
        TOwnership{"OwnKeys", false, "[own]\nsize=3\nname=x\n", ""},
        TOwnership{"UnknownKeyInAnOwnGroup", false, "[own]\nsise=3\n", "unknown key [own] sise"},
        TOwnership{"SemicolonInAnOwnGroup", false, "[own]\nname=a; b\n",
                   "[own] name holds a ';', which starts a comment: put the whole value in "
                   "double quotes"},
        // QSettings would read it as: notify-send a b
        TOwnership{"QuoteInAnUnquotedValue", false, "[own]\nname=notify-send \"a\" \"b\"\n",
                   "[own] name holds a '\"', which would be dropped: put the whole value in "
                   "double quotes, each '\"' in it written as \\\""},
        TOwnership{"QuotesInAQuotedValue", false, "[own]\nname=\"notify-send \\\"a\\\"\"\n", ""},
        TOwnership{"AnotherReadersGroupIsLeftAlone", true, "[theirs]\nanything=a; b\n", ""},
        TOwnership{"AGroupNoOneOwnsIsLeftAlone", false, "[other]\nsize=3\n", ""},
        TOwnership{"AGroupNoOneOwnsIsReportedByTheRestsOwner", true, "[other]\nsize=3\n",
                   "unknown key [other] size"},
        TOwnership{"KeyBeforeAnyGroupIsLeftAlone", false, "size=3\n[own]\n", ""},
        TOwnership{"KeyBeforeAnyGroupIsReportedByTheRestsOwner", true, "size=3\n[own]\n",
                   "unknown key size"},
        TOwnership{"SemicolonBeforeAnyGroupIsTheRestsOwners", true, "size=a; b\n",
                   "size holds a ';', which starts a comment: put the whole value in double "
                   "quotes"}),
    [](const testing::TestParamInfo<TOwnership>& info) { return info.param.name; });

// The reader that may make the file makes it from its tables; any other reads a missing file as
// an empty one, each key at its fallback, and leaves it missing.
TEST_F(TSettingsReaderTest, MissingFileIsMadeOnlyWhenAskedFor) {
    TSettingsReader reader(Path());
    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(reader.text("own", SizeKey).toStdString(), "10");
    EXPECT_FALSE(reader.created());
    EXPECT_FALSE(QFile::exists(Path()));

    TSettingsReader maker(Path());
    ASSERT_TRUE(maker.ReadOrCreate(FreshSettingsFile({{"own", {SizeKey, NameKey}}, {"b", {}}})));
    EXPECT_TRUE(maker.created());
    QFile made(Path());
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    EXPECT_EQ(made.readAll().toStdString(), "[own]\nsize=10\nname=\n\n[b]\n");
}

}  // namespace
