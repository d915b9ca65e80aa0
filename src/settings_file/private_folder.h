// Folders for private files, made as the XDG base-directory rule wants them.
#pragma once

#include <QString>

// Makes path and every missing folder above it, each one 0700 whatever the umask; folders
// that already exist are left as they are. Empty when path is a folder then; otherwise why not.
QString MakePrivateFolder(const QString& path);
