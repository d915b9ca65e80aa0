#include "display/FtBbLcd.h"

#include "display/bitbang_encoder.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <thread>

namespace {

using std::chrono::milliseconds;

// Lets the lines settle in bit-bang mode before the first bytes.
constexpr milliseconds BitBangSettle{20};
// Between the idle fill and the controller initialisation.
constexpr milliseconds IdleToInit{1};
// Covers the clear display instruction at the end of the initialisation (1.52 ms).
constexpr milliseconds InitToText{2};

}  // namespace

TFtLcd::TFtLcd(QObject* owner)
    : QObject(owner), FWiring(DefaultCableWiring()), FPort(bitbang::InitialPortImage(FWiring)) {}

void TFtLcd::SetWiring(const TCableWiring& value) {
    if (FActive) return;
    FWiring = value;
    FPort = bitbang::InitialPortImage(FWiring);
    bitbang::BacklightByte(FWiring, FPort, FBacklight);
}

void TFtLcd::SetLinesNum(qint32 value) {
    if (value == 1 || value == 2 || value == 4) FLinesNum = value;
}

bool TFtLcd::IsLineLength(qint32 value) {
    return std::find(std::begin(LineLengths), std::end(LineLengths), value) !=
           std::end(LineLengths);
}

void TFtLcd::SetLineLength(qint32 value) {
    if (IsLineLength(value)) FLineLength = value;
}

void TFtLcd::SetDevice(TDeviceOpenBy by, const QByteArray& name) {
    SetDeviceOpenBy(by);
    if (by == OpenBySerialNumber) {
        SetDeviceSerialNumber(name);
    } else {
        SetDeviceDescription(name);
    }
}

void TFtLcd::SetActive(bool value) {
    if (value == FActive) return;
    if (!value) {
        FtClose(FHandle);
        FHandle = NoDevice;
        FActive = false;
        return;
    }
    TFtFailure failure;
    if (FDeviceOpenBy == OpenByDescription) {
        if (FDeviceDescription.isEmpty()) FDeviceDescription = UnnamedDevice;
        FtOpenByDescription(FDeviceDescription, FHandle, failure);
    } else {
        if (FDeviceSerialNumber.isEmpty()) FDeviceSerialNumber = UnnamedDevice;
        FtOpenBySerialNumber(FDeviceSerialNumber, FHandle, failure);
    }
    FActive = FHandle != NoDevice;
    if (!FActive) {
        emit DeviceInaccessible(failure);
        return;
    }
    PrepareDevice();
}

void TFtLcd::PrepareDevice() {
    // Rate before mode: see the libftdi backend on why the order matters. A chip that refuses
    // either would drive nothing, so the open fails instead of passing for a success.
    TFtFailure failure;
    if (!FtSetBaudRate(FHandle, FBaudRate, failure) ||
        !FtSetBitBangMode(FHandle, FBitMask, failure)) {
        SetActive(false);
        emit DeviceInaccessible(failure);
        return;
    }
    FWriteError = false;  // a new device: a failure of the last one stops nothing here
    std::this_thread::sleep_for(BitBangSettle);
    WriteRaw(bitbang::IdleFill(FPort));
    std::this_thread::sleep_for(IdleToInit);
    InitDisplay();
}

void TFtLcd::InitDisplay() {
    WriteRaw(bitbang::InitStream(FWiring, FPort));
    std::this_thread::sleep_for(InitToText);
    SetText(WelcomeText);
}

void TFtLcd::SetText(const QByteArray& text) {
    FText = text;
    if (!FActive) return;
    WriteRaw(bitbang::TextStream(FWiring, FPort, FText, FLineLength, FDoubleLine, FLinesNum));
}

int TFtLcd::RowCount() const {
    return bitbang::TextRows(FDoubleLine, FLinesNum);
}

int TFtLcd::RowCells() const {
    return bitbang::LinesPerRow(FDoubleLine, FLinesNum) * FLineLength;
}

void TFtLcd::SetRow(int row, const QByteArray& cells) {
    if (row < 0 || row >= RowCount()) return;
    const int rowCells = RowCells();
    FText = FText.leftJustified(qsizetype{RowCount()} * rowCells, ' ', true);
    FText.replace(qsizetype{row} * rowCells, rowCells, cells.leftJustified(rowCells, ' ', true));
    if (!FActive) return;
    WriteRaw(bitbang::RowStream(FWiring, FPort, cells, row, FLineLength, FDoubleLine, FLinesNum));
}

void TFtLcd::WriteCGRam(const QByteArray& data) {
    if (!FActive) return;
    WriteRaw(bitbang::GlyphStream(FWiring, FPort, data));
}

void TFtLcd::SetBacklight(bool value) {
    if (value == FBacklight) return;
    FBacklight = value;
    WriteRaw(QByteArray(1, static_cast<char>(bitbang::BacklightByte(FWiring, FPort, value))));
}

void TFtLcd::WriteRaw(const QByteArray& data) {
    // After a failed write the device is taken as dead until the next open: one time-out,
    // not one for every stream still to come.
    if (!FActive || FWriteError) return;
    FOutBuffer = data;  // shares the bytes, no copy
    TFtFailure failure;
    FtWrite(FHandle, reinterpret_cast<const std::uint8_t*>(FOutBuffer.constData()),
            static_cast<std::uint32_t>(FOutBuffer.size()), FWriteError, failure);
    if (!FWriteError) return;
    emit WriteFailed(failure);
}
