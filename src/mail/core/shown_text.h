// Text from outside the program (a server's reply, a command's output, a file name), made safe
// to show: cleaned once, where it enters the program (ShownText), it can neither steer a
// terminal's output nor reorder it; cut where it is shown (OutsideText), it cannot bury the rest
// of what is shown.
#pragma once

#include <QString>

// Every control character (C0, DEL, C1) and every bidirectional control (embedding, override,
// isolate, mark) becomes '?'.
QString ShownText(const QString& text);

// The longest outside text shown, in UTF-16 units: room for a server's whole reply line with
// the words around it, and no more, in a window's label or a line on a terminal.
inline constexpr qsizetype OutsideTextLimit = 600;

// Text already cleaned (ShownText), cut to OutsideTextLimit with an ellipsis at the end.
QString OutsideText(const QString& text);
