// The secret an account's password_command prints, kept as a user keeps one for a command: in a
// file the command reads, so that a suite changes the secret by writing the file again. For the
// suites that check through a settings file.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <utility>

class TPasswordFile {
  public:
    explicit TPasswordFile(QString path) : FPath(std::move(path)) {}

    // Makes the file, and its folder when missing, hold the secret alone; false when it cannot.
    bool Write(const QByteArray& secret) const {
        QFile file(FPath);
        return QDir().mkpath(QFileInfo(FPath).absolutePath()) &&
               file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(secret) == secret.size();
    }

    // The password_command that prints it.
    QByteArray Command() const { return "cat '" + QFile::encodeName(FPath) + "'"; }

  private:
    QString FPath;
};
