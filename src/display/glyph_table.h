// The eight Polish capitals loaded into CGRAM: codes 0-7 then show Ł Ń Ś Ą Ć Ż Ę Ó.
#pragma once

#include <QByteArray>

// The custom glyphs, codes 0 to GlyphCount - 1.
inline constexpr int GlyphCount = 8;

// 64 bytes, eight glyphs of eight rows; a row's low five bits are its dots, bit 4 leftmost.
QByteArray GlyphTable();
