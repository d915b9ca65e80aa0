// ftlcd-send run as a user runs it, against the emulated chip: its exit status says whether
// the text reached the display, a write failed or the device could not be had.
#include "usb_fixture.h"

#include <gmock/gmock.h>
#include <QProcess>

namespace {

using FtlcdSendUsbText = UsbFixture;

using ::testing::HasSubstr;

enum TExitStatus { Done = 0, WriteFailed = 1, Inaccessible = 2 };

struct TSendCase {
    const char* title;
    TUsbFault fault;
    bool unplugged;
    int status;
    const char* message;  // on standard error
};

void PrintTo(const TSendCase& test, std::ostream* out) {
    *out << test.title;
}

class FtlcdSendUsb : public UsbFixture, public ::testing::WithParamInterface<TSendCase> {};

TEST_P(FtlcdSendUsb, ExitStatusTellsWhatHappened) {
    const TSendCase& test = GetParam();
    device.setFault(test.fault);
    if (test.unplugged) bus.unplug(device);

    // The child inherits the preload and the testbed's location from this process.
    QProcess send;
    send.start(FTLCD_SEND, {"--text", "NAPIS"});
    ASSERT_TRUE(send.waitForFinished(60000));
    const std::string errors = send.readAllStandardError().toStdString();

    EXPECT_EQ(send.exitCode(), test.status) << errors;
    EXPECT_THAT(errors, HasSubstr(test.message));
}

INSTANTIATE_TEST_SUITE_P(Chips, FtlcdSendUsb,
                         ::testing::Values(TSendCase{"WritesStall", TUsbFault::BulkOutStalls, false,
                                                     WriteFailed, ""},
                                           TSendCase{"Unplugged", TUsbFault::None, true,
                                                     Inaccessible, "Device inaccessible"},
                                           TSendCase{"ClaimRefused", TUsbFault::ClaimRefused, false,
                                                     Inaccessible, "could not be opened"}),
                         [](const auto& info) { return std::string(info.param.title); });

TEST_F(FtlcdSendUsbText, FtlcdSendShowsTheTextOnTheModule) {
    QProcess send;
    send.start(FTLCD_SEND, {"--text", "NAPIS TESTOWY", "--backlight", "on"});
    ASSERT_TRUE(send.waitForFinished(60000));
    ASSERT_EQ(send.exitCode(), Done) << send.readAllStandardError().toStdString();

    const TModuleView view = device.chip().view();
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(view.cells.data()),
                         static_cast<qsizetype>(view.cells.size())),
              "NAPIS TESTOWY   ");
    EXPECT_TRUE(view.backlightOn);
}

}  // namespace
