// Texts reach the display as Windows-1250 bytes, byte for byte: that is the code page the
// module's users type in, and bytes 0-7 stay free for the custom glyphs.
#pragma once

#include <QByteArray>
#include <QString>

// Converts text; a character with no Windows-1250 form becomes '?' and makes the result false.
bool ToWindows1250(const QString& text, QByteArray& bytes);
