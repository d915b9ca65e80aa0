// ftlcd-send run as a user runs it, against the emulated chip: its exit status says whether
// the text reached the display, a write failed or the device could not be had, and standard
// error says why.
#include "sim/capture_replay.h"
#include "usb_fixture.h"

#include <gmock/gmock.h>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using FtlcdSendUsbText = UsbFixture;

using ::testing::HasSubstr;

// Send's result is compared with these as a plain int, so the values have to equal the exit codes
// ftlcd-send returns.
enum TExitStatus { Done = 0, WriteFailed = 1, Inaccessible = 2 };

// One way a run can go wrong. The title becomes part of the test's name, so it has to be unique
// and hold only letters, digits and underscores.
struct TSendCase {
    const char* title;
    // Changes the bus or the chip before the child starts. This is a plain function pointer, so
    // only lambdas that capture nothing and template instances such as WithFault<...> fit.
    void (*spoil)(TUsbTestbed& bus, TEmulatedUsbDevice& device);
    int status;
    // Looked for as a substring, so an entry may stop early where the rest of the message does not
    // matter, as NodeUnopenable does after "cannot be opened".
    const char* message;  // on standard error
};

void PrintTo(const TSendCase& test, std::ostream* out) {
    *out << test.title;
}

// Runs ftlcd-send; the child inherits the preload and the testbed's location from this
// process.
int Send(const QStringList& arguments, std::string& errors) {
    // Blocking here does not starve the child: the emulated chip is served from umockdev's thread,
    // not from this one.
    QProcess send;
    send.start(FTLCD_SEND, arguments);
    // An EXPECT, because an ASSERT cannot be used in a function that returns a value. A child that
    // does not start or is still running after 60 s fails the test here, and the exit code below
    // then means nothing.
    EXPECT_TRUE(send.waitForFinished(60000));
    errors = send.readAllStandardError().toStdString();
    return send.exitCode();
}

// The fault is a template argument because a lambda capturing it would not convert to the function
// pointer in TSendCase.
template <TUsbFault Fault>
void WithFault(TUsbTestbed&, TEmulatedUsbDevice& device) {
    device.setFault(Fault);
}

// Each case gets a new fixture, so a fault set or a chip unplugged by one case does not reach the
// next.
class FtlcdSendUsb : public UsbFixture, public ::testing::WithParamInterface<TSendCase> {};

TEST_P(FtlcdSendUsb, ExitStatusAndMessageTellWhatHappened) {
    const TSendCase& test = GetParam();
    // The fixture has already plugged in a working chip. It has to be spoiled before Send, which
    // returns only after the child is done.
    test.spoil(bus, device);
    std::string errors;
    EXPECT_EQ(Send({"--text", "NAPIS"}, errors), test.status) << errors;
    EXPECT_THAT(errors, HasSubstr(test.message));
}

// The first three cases fail once the device is open and text is being written, so they expect
// WriteFailed (1). The others fail while the device is being opened or set up, so they expect
// Inaccessible (2).
INSTANTIATE_TEST_SUITE_P(
    Chips, FtlcdSendUsb,
    ::testing::Values(
        TSendCase{"WritesStall", WithFault<TUsbFault::BulkOutStalls>, WriteFailed,
                  "ftlcd-send: a write to the display failed: the chip stalled the write\n"},
        TSendCase{"WritesTimeOut", WithFault<TUsbFault::BulkOutHangs>, WriteFailed,
                  "ftlcd-send: a write to the display failed: write timed out\n"},
        TSendCase{"UnpluggedWhileWriting", WithFault<TUsbFault::UnplugAtBulkOut>, WriteFailed,
                  "ftlcd-send: a write to the display failed: device unplugged\n"},
        TSendCase{"Absent",
                  [](TUsbTestbed& bus, TEmulatedUsbDevice& device) { bus.unplug(device); },
                  Inaccessible,
                  "ftlcd-send: Device inaccessible: device not found (no FTDI device is "
                  "attached)\n"},
        TSendCase{"FactoryFreshChip",
                  [](TUsbTestbed& bus, TEmulatedUsbDevice& device) {
                      // The fixture's own chip goes first. Left attached, it would match the
                      // description "usb_lcd_driver" and the open would succeed.
                      bus.unplug(device);
                      bus.plugIn({"FTDI", "FT232R USB UART", "A50285BI"});
                  },
                  Inaccessible,
                  "ftlcd-send: Device inaccessible: device not found (no FT232 with the "
                  "description \"usb_lcd_driver\"; attached: \"FT232R USB UART\", serial "
                  "A50285BI): start with --description \"FT232R USB UART\" or set [device] "
                  "description\n"},
        TSendCase{"ClaimRefused", WithFault<TUsbFault::ClaimRefused>, Inaccessible,
                  "ftlcd-send: Device inaccessible: unable to claim USB device: is it used by "
                  "another driver?\n"},
        TSendCase{"NodeUnopenable",
                  [](TUsbTestbed& bus, TEmulatedUsbDevice& device) { bus.makeUnopenable(device); },
                  Inaccessible,
                  "ftlcd-send: Device inaccessible: device not found (no FT232 with the "
                  "description \"usb_lcd_driver\"; attached: /dev/bus/usb/001/002: cannot be "
                  "opened"},
        TSendCase{"BitModeStalled", WithFault<TUsbFault::BitModeStalls>, Inaccessible,
                  "ftlcd-send: Device inaccessible: the chip refused bit-bang mode"}),
    [](const auto& info) { return std::string(info.param.title); });

// After the first time-out the run writes nothing more: one time-out, not one per stream.
TEST_F(FtlcdSendUsbText, AHungChipCostsOneWriteTimeOut) {
    // Only bulk OUT hangs, so opening the chip and setting its mode still work and the run gets as
    // far as its first write.
    device.setFault(TUsbFault::BulkOutHangs);
    QTemporaryDir dir;
    const QString capture = dir.filePath("hung.jsonl");
    std::string errors;
    // Glyphs and text together give the run more than one stream to send, so a run that carried on
    // after the time-out would show more than one write in the capture.
    EXPECT_EQ(Send({"--capture", capture, "--glyphs", "polish", "--text", "NAPIS"}, errors),
              WriteFailed)
        << errors;

    QFile file(capture);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<TCaptureRecord> records;
    QString error;
    ASSERT_TRUE(ReadCapture(file, records, error)) << error.toStdString();
    std::vector<TCaptureRecord> writes;
    for (const TCaptureRecord& record : records) {
        if (record.op == TCaptureRecord::TOp::Write) writes.push_back(record);
    }
    // An ASSERT, since writes[0] is read below.
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_FALSE(writes[0].ok);
    EXPECT_EQ(writes[0].data, QByteArray(64, '\xFA'));  // the idle fill
    // The device is closed even after the failed write, and nothing is recorded after that.
    EXPECT_EQ(records.back().op, TCaptureRecord::TOp::Close);
}

TEST_F(FtlcdSendUsbText, FtlcdSendShowsTheTextOnTheModule) {
    std::string errors;
    ASSERT_EQ(Send({"--text", "NAPIS TESTOWY", "--backlight", "on"}, errors), Done) << errors;

    // The chip lives in this process, so the module still holds what the child wrote after the
    // child has exited.
    const TModuleView view = device.chip().view();
    // All 16 cells are compared: the 13 characters of the text, then 3 spaces.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(view.cells.data()),
                         static_cast<qsizetype>(view.cells.size())),
              "NAPIS TESTOWY   ");
    EXPECT_TRUE(view.backlightOn);
}

}  // namespace
