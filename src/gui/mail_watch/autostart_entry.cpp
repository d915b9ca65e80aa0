/*
 * Finds, writes and removes the desktop entry that starts the program at login. SetAutostartEntry
 * takes the path from AutostartEntryPath and the Exec command from ProgramCommand, and returns an
 * empty string when done or the path with the cause.
 */
#include "gui/mail_watch/autostart_entry.h"

#include "settings_file/settings_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

constexpr char ProgramName[] = "ftlcd";
constexpr char StartOptions[] = " --minimized";

// How the entry names the program: by name where PATH leads to it, else by its path, quoted as
// the desktop entry format quotes an argument.
QString ProgramCommand() {
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString found = QStandardPaths::findExecutable(ProgramName);
    // Both sides are canonical paths, so a symbolic link on PATH that leads to this program counts
    // as a match, while another program called ftlcd does not.
    if (!found.isEmpty() && QFileInfo(found).canonicalFilePath() == self) return ProgramName;
    QString quoted;
    for (const QChar character : self) {
        if (QStringLiteral("\"`$\\").contains(character)) quoted += '\\';
        quoted += character;
    }
    return '"' + quoted + '"';
}

}  // namespace

QString AutostartEntryPath(const QString& settingsPath) {
    // For /home/u/.config/ftlcd/mail.conf this is /home/u/.config/ftlcd, and cdUp makes it
    // /home/u/.config.
    QDir configHome = QFileInfo(settingsPath).absoluteDir();
    configHome.cdUp();
    return configHome.filePath("autostart/ftlcd.desktop");
}

bool AutostartEntryExists(const QString& settingsPath) {
    return QFileInfo::exists(AutostartEntryPath(settingsPath));
}

QString SetAutostartEntry(const QString& settingsPath, bool on) {
    const QString path = AutostartEntryPath(settingsPath);
    if (!on) {
        QFile entry(path);
        // An entry that is already missing counts as removed.
        if (!entry.exists() || entry.remove()) return {};
        return path + ": " + entry.errorString();
    }
    const QString entry =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=ftlcd\n"
        "Exec=" +
        ProgramCommand() + StartOptions +
        "\n"
        "Icon=ftlcd\n"
        "Terminal=false\n";
    const QString error = WriteSettingsFile(path, entry.toUtf8());
    return error.isEmpty() ? error : path + ": " + error;
}
