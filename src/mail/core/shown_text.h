// Text from outside the program (a server's reply, a command's output, a file name), made safe
// to show: on a terminal or in a window it can neither steer the output nor reorder it.
#pragma once

#include <QString>

// Every control character (C0, DEL, C1) and every bidirectional embedding, override and isolate
// control becomes '?'.
QString ShownText(const QString& text);
