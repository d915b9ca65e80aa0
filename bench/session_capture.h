// A long capture of display updates, as the capture recorder writes it: the open's streams,
// then texts, glyph loads and backlight switches in turn, each write recorded after the one
// before has been clocked out, until the port bytes reach a given total.
#pragma once

#include <QByteArray>

struct TSessionCapture {
    QByteArray text;          // JSON lines
    long long portBytes = 0;  // bytes written in all
    QByteArray lastText;      // what the display shows at the end (16 cells)
};

// Times assume the bit-bang clock of the given factor, at the display component's baud rate.
TSessionCapture MakeSessionCapture(long long portBytes, int clockFactor);
