#include "settings_file/ini_copy.h"

#include <QCoreApplication>
#include <QFile>

TIniCopy::TIniCopy(const QByteArray& bytes) {
    // QTemporaryFile makes the copy readable and writable by its owner only.
    if (!FCopy.open() || FCopy.write(bytes) != bytes.size() || !FCopy.flush()) {
        FError = QCoreApplication::translate("TIniCopy", "no private copy of it can be made: %1")
                     .arg(FCopy.errorString());
        return;
    }
    FCopy.close();
    FIni = std::make_unique<QSettings>(FCopy.fileName(), QSettings::IniFormat);
}

QByteArray TIniCopy::bytes() {
    FIni->sync();
    // QSettings writes a new file in the copy's place, so it is opened again by its name.
    QFile written(FCopy.fileName());
    if (!written.open(QIODevice::ReadOnly)) {
        FError = QCoreApplication::translate("TIniCopy", "the copy written cannot be read back: %1")
                     .arg(written.errorString());
        return {};
    }
    return written.readAll();
}
