/*
 * Exercises the chip API with a substitute backend behind it, then with none, and last the libftdi
 * backend directly. TInstalledBackend puts a backend behind the API functions for the length of a
 * test; outcomes come back through a return value or flag, the handle and the caller's failure.
 * The recording backend shows which operations arrived and with what arguments, while the careless
 * one pairs results and handles that contradict each other. The test without a backend needs the
 * installations of the other tests to have ended.
 */
#include "device/u_ft32bbapi.h"
#include "device/libftdi_backend.h"
#include "support/recording_backend.h"

#include <gtest/gtest.h>

namespace {

// A backend that breaks the handle rules, to show the API keeps them anyway.
class TCarelessBackend final : public TFtBackend {
  public:
    bool result = true;
    // Handed out by open whatever the result is, so a success can be paired with NoDevice and a
    // failure with 5.
    TFtHandle given = NoDevice;
    TFtFailure open(TDeviceOpenBy, const QByteArray&, TFtHandle& handle) override {
        handle = given;
        return result ? TFtFailure() : TRecordingBackend::NotFound;
    }
    void close(TFtHandle) override {}
    TFtFailure write(TFtHandle, const std::uint8_t*, std::uint32_t) override { return {}; }
    TFtFailure setBaudRate(TFtHandle, std::uint32_t) override { return {}; }
    TFtFailure setBitBangMode(TFtHandle, std::uint8_t) override { return {}; }
};

TEST(ChipApi, OpenSucceedsOnlyWithANonZeroHandle) {
    TCarelessBackend backend;
    TInstalledBackend installed(backend);
    // A stale value other than NoDevice, so the first check proves that a failed open overwrites
    // it.
    TFtHandle handle = 77;
    TFtFailure failure;

    backend.given = NoDevice;
    EXPECT_FALSE(FtOpenByDescription("x", handle, failure));
    EXPECT_EQ(handle, NoDevice);
    EXPECT_EQ(failure.error, TFtError::DeviceUnopenable);

    // The opposite contradiction: the backend fails yet hands out 5. The caller must get NoDevice
    // and the backend's own failure.
    backend.result = false;
    backend.given = 5;
    EXPECT_FALSE(FtOpenBySerialNumber("x", handle, failure));
    EXPECT_EQ(handle, NoDevice);
    EXPECT_EQ(failure, TRecordingBackend::NotFound);

    backend.result = true;
    EXPECT_TRUE(FtOpenBySerialNumber("x", handle, failure));
    EXPECT_EQ(handle, 5u);
}

TEST(ChipApi, DispatchesEachOperationWithItsArguments) {
    TRecordingBackend chip;
    TInstalledBackend installed(chip);
    TFtHandle handle = NoDevice;
    TFtFailure failure;
    ASSERT_TRUE(FtOpenByDescription(QByteArray("a\0b", 3), handle, failure));
    EXPECT_TRUE(FtSetBaudRate(handle, 62500, failure));
    EXPECT_TRUE(FtSetBitBangMode(handle, 0xFF, failure));
    const std::uint8_t bytes[] = {0x00, 0xFA};
    // Starts opposite to the expected outcome, so a write that left the flag alone would be
    // noticed.
    bool failed = true;
    FtWrite(handle, bytes, 2, failed, failure);
    EXPECT_FALSE(failed);
    EXPECT_FALSE(failure.failed());
    chip.failWrites = true;
    FtWrite(handle, bytes, 2, failed, failure);
    EXPECT_TRUE(failed);
    FtClose(handle);

    EXPECT_EQ(chip.ops(),
              (std::vector<std::string>{"open", "baud", "bitmode", "write", "write", "close"}));
    EXPECT_EQ(chip.calls[0].data, QByteArray("a\0b", 3));  // the name keeps its zero byte
    EXPECT_EQ(chip.calls[3].data, QByteArray("\x00\xFA", 2));
    // The open is skipped because its handle exists only once it returns; the later calls, close
    // included, must carry that handle.
    for (const TRecordedCall& call : std::vector(chip.calls.begin() + 1, chip.calls.end())) {
        EXPECT_EQ(call.handle, handle);
    }
}

// Each call hands back its own failure, cause and text; a success leaves the caller's as it
// was.
TEST(ChipApi, EachCallReturnsItsOwnFailure) {
    TRecordingBackend chip;
    TInstalledBackend installed(chip);
    TFtHandle handle = NoDevice;
    TFtFailure failure;
    ASSERT_TRUE(FtOpenByDescription("x", handle, failure));
    EXPECT_FALSE(failure.failed());

    // The refusals are switched on in turn and stay on, so each check must see the failure of the
    // latest call and not one left by the call before.
    chip.failBitMode = true;
    EXPECT_FALSE(FtSetBitBangMode(handle, 0xFF, failure));
    EXPECT_EQ(failure, TRecordingBackend::BitModeRefused);
    chip.failBaud = true;
    EXPECT_FALSE(FtSetBaudRate(handle, 62500, failure));
    EXPECT_EQ(failure, TRecordingBackend::BaudRefused);
    chip.failWrites = true;
    bool failed = false;
    FtWrite(handle, reinterpret_cast<const std::uint8_t*>("A"), 1, failed, failure);
    EXPECT_EQ(failure, TRecordingBackend::WriteTimedOut);

    chip.deviceAttached = false;
    TFtHandle second = NoDevice;
    EXPECT_FALSE(FtOpenBySerialNumber("y", second, failure));
    EXPECT_EQ(failure, TRecordingBackend::NotFound);
    FtClose(handle);
}

// Before a chain is built and after it is gone, no call reaches a chip and none crashes.
TEST(ChipApi, WithoutAChainNoDeviceIsFound) {
    TFtHandle handle = 77;
    TFtFailure failure;
    EXPECT_FALSE(FtOpenByDescription("usb_lcd_driver", handle, failure));
    EXPECT_EQ(handle, NoDevice);
    EXPECT_EQ(failure.error, TFtError::DeviceNotFound);
    bool failed = false;
    const std::uint8_t byte = 0xFA;
    // Handle 1 was never given out, and the failure must name that same number.
    FtWrite(1, &byte, 1, failed, failure);
    EXPECT_TRUE(failed);
    EXPECT_EQ(failure, NotOpenFailure(1));
    EXPECT_FALSE(FtSetBaudRate(1, 62500, failure));
    EXPECT_FALSE(FtSetBitBangMode(1, 0xFF, failure));
    FtClose(1);
}

// This backend searches the real USB bus, so the test expects a machine with no device of that
// description attached.
TEST(LibFtdiBackend, WithoutAnAttachedChipOpenFailsAndHandlesAreUnknown) {
    TLibFtdiBackend backend;
    TFtHandle handle = NoDevice;
    EXPECT_EQ(backend.open(OpenByDescription, "usb_lcd_driver", handle).error,
              TFtError::DeviceNotFound);
    EXPECT_EQ(handle, NoDevice);
    const std::uint8_t byte = 0xFA;
    const TFtFailure notOpen{TFtError::NotOpen, "no device is open as handle 1"};
    EXPECT_EQ(backend.write(1, &byte, 1), notOpen);
    EXPECT_EQ(backend.setBaudRate(1, 62500), notOpen);
    EXPECT_EQ(backend.setBitBangMode(1, 0xFF), notOpen);
    backend.close(1);  // unknown handles are ignored
}

}  // namespace
