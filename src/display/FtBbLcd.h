// TFtLcd: the display component. Owns the connection to one FT232 with its HD44780 module:
// opening prepares the chip and the controller and shows the welcome text; texts, custom
// glyphs and the backlight are then streams of port bytes written in one go each. Failures
// are told through its signals only, each with the chip's failure (its cause and text).
#pragma once

#include "device/cable_wiring.h"
#include "device/u_ft32bbapi.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class TFtLcd : public QObject {
    Q_OBJECT
    Q_PROPERTY(QByteArray DeviceDescription READ DeviceDescription WRITE SetDeviceDescription)
    Q_PROPERTY(QByteArray DeviceSerialNumber READ DeviceSerialNumber WRITE SetDeviceSerialNumber)
    Q_PROPERTY(FtDevice::TDeviceOpenBy DeviceOpenBy READ DeviceOpenBy WRITE SetDeviceOpenBy)
    Q_PROPERTY(qint32 LinesNum READ LinesNum WRITE SetLinesNum)
    Q_PROPERTY(qint32 LineLength READ LineLength WRITE SetLineLength)
    Q_PROPERTY(bool DoubleLine READ DoubleLine WRITE SetDoubleLine)
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(quint32 Handle READ Handle)

  public:
    // The chip API's own, the property's type as the component publishes it.
    using TDeviceOpenBy = FtDevice::TDeviceOpenBy;
    using enum FtDevice::TDeviceOpenBy;

    static constexpr char WelcomeText[] = "USB DISPLAY - KW";
    // What a user is told when the device cannot be had, before the reason.
    static constexpr char InaccessibleText[] = QT_TRANSLATE_NOOP("TFtLcd", "Device inaccessible");
    static constexpr char UnnamedDevice[] = "???";
    static constexpr std::uint32_t BaudRate = 62500;
    static constexpr std::uint8_t AllLinesOutput = 0xFF;
    static constexpr qint32 LineLengths[] = {8, 16, 20, 24, 32, 40};
    // Eight cells a line, as a 16x1 module is addressed: two lines of 8 in the double layout.
    static constexpr qint32 DefaultLineLength = 8;
    static bool IsLineLength(qint32 value);

    explicit TFtLcd(QObject* owner);

    QByteArray DeviceDescription() const { return FDeviceDescription; }
    void SetDeviceDescription(const QByteArray& value) { FDeviceDescription = value; }
    QByteArray DeviceSerialNumber() const { return FDeviceSerialNumber; }
    void SetDeviceSerialNumber(const QByteArray& value) { FDeviceSerialNumber = value; }
    TDeviceOpenBy DeviceOpenBy() const { return FDeviceOpenBy; }
    void SetDeviceOpenBy(TDeviceOpenBy value) { FDeviceOpenBy = value; }
    // The chip to open: by, and name as its description or serial number, as by says.
    void SetDevice(TDeviceOpenBy by, const QByteArray& name);
    qint32 LinesNum() const { return FLinesNum; }
    // 1, 2 or 4; anything else is ignored. With DoubleLine, 4 writes four lines of text (a
    // 20x4 module); 1 and 2 both write the double-line layout's two.
    void SetLinesNum(qint32 value);
    qint32 LineLength() const { return FLineLength; }
    void SetLineLength(qint32 value);  // 8, 16, 20, 24, 32 or 40; anything else is ignored
    bool DoubleLine() const { return FDoubleLine; }
    void SetDoubleLine(bool value) { FDoubleLine = value; }
    // Which port bits drive the module's lines; the tool's own cable unless set. Set while
    // inactive, for the next open; ignored while active, as the module is driven by one cable.
    const TCableWiring& Wiring() const { return FWiring; }
    void SetWiring(const TCableWiring& value);

    bool Active() const { return FActive; }
    void SetActive(bool value);
    TFtHandle Handle() const { return FHandle; }

    QByteArray Text() const { return FText; }
    void SetText(const QByteArray& text);
    // The rows of the layout and the cells of each: a 16x1 module's one row is the two lines
    // of the double-line layout.
    int RowCount() const;
    int RowCells() const;
    // One row of the text, 0 first, padded with spaces or cut, written alone while active: its
    // DDRAM address and cells only, the other rows left as they are; Text() then holds the
    // layout's cells with this row's new ones. A row outside the layout is ignored.
    void SetRow(int row, const QByteArray& cells);
    void WriteCGRam(const QByteArray& data);
    bool Backlight() const { return FBacklight; }
    void SetBacklight(bool value);
    void WriteRaw(const QByteArray& data);
    // The last raw write failed (a failed call or a short write).
    bool WriteError() const { return FWriteError; }

  signals:
    // An open found no device, or the device refused the baud rate or bit-bang mode: the
    // component stays inactive. failure says why, as the chip told it.
    void DeviceInaccessible(const TFtFailure& failure);
    // A raw write failed. The device is taken as dead: later writes are skipped until the
    // next open, so one write time-out is not paid again for each stream that follows.
    void WriteFailed(const TFtFailure& failure);

  private:
    // Closes the device again when the chip refuses the rate or the mode.
    void PrepareDevice();
    void InitDisplay();

    QByteArray FDeviceDescription;
    QByteArray FDeviceSerialNumber;
    TDeviceOpenBy FDeviceOpenBy = OpenByDescription;
    qint32 FLinesNum = 1;
    qint32 FLineLength = DefaultLineLength;
    bool FDoubleLine = false;
    TCableWiring FWiring;

    bool FActive = false;
    TFtHandle FHandle = NoDevice;
    bool FWriteError = false;
    QByteArray FOutBuffer;
    bool FBacklight = false;
    QByteArray FText;
    std::uint32_t FBaudRate = BaudRate;
    std::uint8_t FBitMask = AllLinesOutput;
    std::uint8_t FPort;
};
