// The chips a lock names, the simulated one apart from a real one of the same name.
inline constexpr char UsbChip[] = "usb";
inline constexpr char SimulatedChip[] = "simulated";

// Where the locks on the chips live: a folder of the user's own that goes with the session.
#pragma once

#include <QByteArray>
#include <QString>

// $XDG_RUNTIME_DIR/ftlcd when XDG_RUNTIME_DIR is an absolute path, else /tmp/ftlcd-UID; made
// 0700 when missing and refused, as the settings file's folder is, when another user owns it
// or others can write it: whoever could would hold or free the locks. Empty with error set
// when it cannot be used.
QString LockFolder(QString& error);

// The lock file in folder for what key names (a chip, a window's chip and settings), of the
// given kind ("chip", "window"). key may hold any bytes: the name is made of its hash.
QString LockPath(const QString& folder, const char* kind, const QByteArray& key);
