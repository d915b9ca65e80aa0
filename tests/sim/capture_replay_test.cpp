#include "sim/capture_replay.h"

#include "device/capture_backend.h"
#include "display/FtBbLcd.h"
#include "display/glyph_table.h"
#include "sim/simulated_backend.h"
#include "support/same_view.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

bool writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

TEST(CaptureReplay, ReproducesWhatTheLiveModuleShowed) {
    QTemporaryDir dir;
    const QString path = dir.filePath("session.jsonl");
    QString error;
    const auto live =
        TLcdModule::create("16x1", TFt232Port::DefaultClockFactor, CaptureClockNs(), error);
    TSimulatedBackend chip(*live);
    {
        const auto capture = TCaptureBackend::create(path, chip, error);
        ASSERT_NE(capture, nullptr) << error.toStdString();
        FtSetBackend(capture.get());
        TFtLcd lcd(nullptr);
        lcd.SetDeviceDescription(TSimulatedBackend::Description);
        lcd.SetDoubleLine(true);
        lcd.SetActive(true);
        lcd.SetBacklight(true);
        lcd.WriteCGRam(GlyphTable());
        lcd.SetText(QByteArray("\x01 replay \x07", 10));
        lcd.SetActive(false);
        FtSetBackend(nullptr);
    }
    const auto replayed = ReplayCapture(path, "16x1", TFt232Port::DefaultClockFactor, error);
    ASSERT_NE(replayed, nullptr) << error.toStdString();
    ExpectSameView(replayed->view(), live->view());
    const TFaultRecord& wantLost = live->faults().lostStrobes;
    const TFaultRecord& gotLost = replayed->faults().lostStrobes;
    ASSERT_EQ(gotLost.count(), wantLost.count());
    EXPECT_EQ(gotLost.first()[0].byteIndex, wantLost.first()[0].byteIndex);
}

TEST(CaptureReplay, CallsThatFailedNeverReachedTheChip) {
    std::vector<TCaptureCall> calls;
    QString error;
    ASSERT_TRUE(
        ParseCapture("{\"t\":0,\"op\":\"baud\",\"handle\":1,\"baud\":62500,\"ok\":true}\n"
                     "{\"t\":1,\"op\":\"bitmode\",\"handle\":1,\"mask\":255,\"ok\":true}\n"
                     "\n"
                     "{\"t\":2,\"op\":\"write\",\"handle\":1,\"data\":\"f2\",\"failed\":"
                     "true}\n",
                     calls, error))
        << error.toStdString();
    ASSERT_EQ(calls.size(), 3u);
    TLcdModule module(*FindModuleGeometry("16x1"), TFt232Port::DefaultClockFactor, 0);
    FeedCapture(calls, module);
    EXPECT_FALSE(module.port().driven());
    EXPECT_FALSE(module.backlightOn());
}

struct TMalformedCase {
    const char* name;
    QByteArray text;
    const char* says;
};

class MalformedCapture : public ::testing::TestWithParam<TMalformedCase> {};

TEST_P(MalformedCapture, IsAnErrorThatNamesTheLine) {
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.jsonl");
    ASSERT_TRUE(writeFile(path, GetParam().text));
    QString error;
    EXPECT_EQ(ReplayCapture(path, "16x1", TFt232Port::DefaultClockFactor, error), nullptr);
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_TRUE(error.contains(GetParam().says)) << error.toStdString();
}

const QByteArray GoodLine = "{\"t\":100,\"op\":\"close\",\"handle\":1}\n";

INSTANTIATE_TEST_SUITE_P(
    Lines, MalformedCapture,
    ::testing::Values(
        TMalformedCase{"NotJson", "hello\n", "line 1: not a JSON object"},
        TMalformedCase{"NotAnObject", GoodLine + "[1,2]\n", "line 2: not a JSON object"},
        TMalformedCase{"NoTime", "{\"op\":\"close\",\"handle\":1}\n", "line 1: \"t\""},
        TMalformedCase{"FractionalTime", "{\"t\":1.5,\"op\":\"close\"}\n", "line 1: \"t\""},
        TMalformedCase{"UnknownOp", GoodLine + "\n{\"t\":200,\"op\":\"fly\"}\n", "line 3: \"op\""},
        TMalformedCase{"OddHexData",
                       "{\"t\":1,\"op\":\"write\",\"handle\":1,\"data\":\"abc\",\"failed\":false}",
                       "line 1: \"data\""},
        TMalformedCase{"WriteWithoutFailed", "{\"t\":1,\"op\":\"write\",\"data\":\"00\"}",
                       "line 1: \"failed\""},
        TMalformedCase{"MaskTooLarge", "{\"t\":1,\"op\":\"bitmode\",\"mask\":256,\"ok\":true}",
                       "line 1: \"mask\""},
        TMalformedCase{"NegativeBaud", "{\"t\":1,\"op\":\"baud\",\"baud\":-1,\"ok\":true}",
                       "line 1: \"baud\""},
        TMalformedCase{"TimeGoesBack", GoodLine + "{\"t\":99,\"op\":\"close\",\"handle\":1}\n",
                       "line 2: \"t\" goes back in time"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CaptureReplay, AMissingFileIsAnError) {
    QString error;
    EXPECT_EQ(ReplayCapture("/nonexistent/c.jsonl", "16x1", 4, error), nullptr);
    EXPECT_TRUE(error.contains("cannot read the capture file /nonexistent/c.jsonl"))
        << error.toStdString();
}

}  // namespace
