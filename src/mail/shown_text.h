// Text from outside (a server's reply, a command's output) made safe to show on a terminal or
// in a window: nothing in it can move the cursor, start an escape sequence or reorder what
// follows it.
#pragma once

#include <QString>

// C0 and C1 controls and the bidirectional embedding, override and isolate controls
// (U+202A-202E, U+2066-2069) become '?'; everything else is kept.
QString ShownText(QString text);
