// QSettings over bytes that have been checked. QSettings reads only from a file it opens
// itself, and opening the settings file again after the check would read whatever is there by
// then. So the checked bytes go to a private temporary copy, and QSettings reads that: what it
// parses is what was checked. What it writes can be taken back as bytes, to be put in place by
// WriteSettingsFile.
#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QTemporaryFile>

#include <memory>

class TIniCopy {
  public:
    explicit TIniCopy(const QByteArray& bytes);

    // Empty when the copy was made; otherwise why not. ini() is there only then.
    const QString& error() const { return FError; }

    QSettings& ini() { return *FIni; }

    // The copy as QSettings has written it, after a sync(); error() says when it cannot be
    // read back.
    QByteArray bytes();

  private:
    QTemporaryFile FCopy;
    std::unique_ptr<QSettings> FIni;
    QString FError;
};
