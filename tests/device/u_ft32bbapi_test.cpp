/*
 * Checks the thin layer of Ft functions that passes each call to whichever backend is installed,
 * and the libftdi backend by itself. One fake backend breaks the rule that a successful open gives
 * a nonzero handle, so the layer has to enforce it; another records its calls and fails on
 * request, which shows what reaches the chip and which failure can be read afterwards. A backend
 * has to be installed before the Ft functions are called.
 */
#include "device/u_ft32bbapi.h"
#include "device/libftdi_backend.h"
#include "support/recording_backend.h"

#include <gtest/gtest.h>

namespace {

// A backend that breaks the handle rules, to show the API keeps them anyway.
class TCarelessBackend final : public TFtBackend {
  public:
    // The result and the handle that open gives are set apart from each other, so a success
    // without a handle and a failure with one can both be produced.
    bool result = true;
    TFtHandle given = NoDevice;
    bool open(TFtOpenBy, const QByteArray&, TFtHandle& handle) override {
        handle = given;
        return result;
    }
    void close(TFtHandle) override {}
    bool write(TFtHandle, const std::uint8_t*, std::uint32_t) override { return true; }
    bool setBaudRate(TFtHandle, std::uint32_t) override { return true; }
    bool setBitBangMode(TFtHandle, std::uint8_t) override { return true; }
};

TEST(ChipApi, OpenSucceedsOnlyWithANonZeroHandle) {
    TCarelessBackend backend;
    TInstalledBackend installed(backend);
    // A stale value, so that a failed open is seen to clear the handle and not merely to leave it
    // alone.
    TFtHandle handle = 77;

    backend.given = NoDevice;
    EXPECT_FALSE(FtOpenByDescription("x", handle));
    EXPECT_EQ(handle, NoDevice);

    backend.result = false;
    // A refused open that still hands out 5: the caller must get neither the success nor the
    // handle.
    backend.given = 5;
    EXPECT_FALSE(FtOpenBySerialNumber("x", handle));
    EXPECT_EQ(handle, NoDevice);

    backend.result = true;
    EXPECT_TRUE(FtOpenBySerialNumber("x", handle));
    EXPECT_EQ(handle, 5u);
}

TEST(ChipApi, DispatchesEachOperationWithItsArguments) {
    TRecordingBackend chip;
    TInstalledBackend installed(chip);
    TFtHandle handle = NoDevice;
    ASSERT_TRUE(FtOpenByDescription(QByteArray("a\0b", 3), handle));
    EXPECT_TRUE(FtSetBaudRate(handle, 62500));
    EXPECT_TRUE(FtSetBitBangMode(handle, 0xFF));
    const std::uint8_t bytes[] = {0x00, 0xFA};
    // Starts as the opposite of the expected result, to prove that FtWrite sets it in both cases.
    bool failed = true;
    FtWrite(handle, bytes, 2, failed);
    EXPECT_FALSE(failed);
    chip.failWrites = true;
    FtWrite(handle, bytes, 2, failed);
    EXPECT_TRUE(failed);
    FtClose(handle);

    EXPECT_EQ(chip.ops(),
              (std::vector<std::string>{"open", "baud", "bitmode", "write", "write", "close"}));
    EXPECT_EQ(chip.calls[0].data, QByteArray("a\0b", 3));  // the name keeps its zero byte
    EXPECT_EQ(chip.calls[3].data, QByteArray("\x00\xFA", 2));
    // The first call is the open, made before there was a handle, so the check begins with the
    // second.
    for (const TRecordedCall& call : std::vector(chip.calls.begin() + 1, chip.calls.end())) {
        EXPECT_EQ(call.handle, handle);
    }
}

// The chip keeps its last failure, cause and text, for the caller to read right after the
// call; a success leaves it, and it is one record whatever the handle.
TEST(ChipApi, TheLastFailureIsTheChipsOwn) {
    TRecordingBackend chip;
    TInstalledBackend installed(chip);
    TFtHandle handle = NoDevice;
    ASSERT_TRUE(FtOpenByDescription("x", handle));

    chip.failBitMode = true;
    EXPECT_FALSE(FtSetBitBangMode(handle, 0xFF));
    EXPECT_EQ(FtLastFailure(), TRecordingBackend::BitModeRefused);
    // This success comes between two failures: the refused bit mode must still be readable after
    // it, until the failed write replaces it.
    EXPECT_TRUE(FtSetBaudRate(handle, 62500));
    EXPECT_EQ(FtLastFailure(), TRecordingBackend::BitModeRefused);
    chip.failWrites = true;
    bool failed = false;
    FtWrite(handle, reinterpret_cast<const std::uint8_t*>("A"), 1, failed);
    EXPECT_EQ(FtLastFailure(), TRecordingBackend::WriteTimedOut);

    chip.deviceAttached = false;
    TFtHandle second = NoDevice;
    EXPECT_FALSE(FtOpenBySerialNumber("y", second));
    EXPECT_EQ(FtLastFailure(), TRecordingBackend::NotFound);
    FtClose(handle);
}

// Expects that no chip with this description is attached to the machine running the test. Handle 1
// was not given out by this backend, so each operation on it must fail without touching USB.
TEST(LibFtdiBackend, WithoutAnAttachedChipOpenFailsAndHandlesAreUnknown) {
    TLibFtdiBackend backend;
    TFtHandle handle = NoDevice;
    EXPECT_FALSE(backend.open(TFtOpenBy::Description, "usb_lcd_driver", handle));
    EXPECT_EQ(handle, NoDevice);
    EXPECT_EQ(TChipBackend::lastFailure().error, TFtError::DeviceNotFound);
    const std::uint8_t byte = 0xFA;
    EXPECT_FALSE(backend.write(1, &byte, 1));
    // The record is read from the class, not from the object, and the failed write has replaced
    // the one the open left.
    EXPECT_EQ(TChipBackend::lastFailure(),
              (TFtFailure{TFtError::NotOpen, "no device is open as handle 1"}));
    EXPECT_FALSE(backend.setBaudRate(1, 62500));
    EXPECT_FALSE(backend.setBitBangMode(1, 0xFF));
    backend.close(1);  // unknown handles are ignored
}

}  // namespace
