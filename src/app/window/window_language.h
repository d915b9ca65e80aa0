// The window's one language: its own words are Polish by design, so Qt's standard buttons and
// dialogs and the causes it shows are Polish too, whatever the user's locale. Only the window's
// run installs it: --check-mail, --watch and ftlcd-send keep English for scripts and reports.
#pragma once

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>

// Qt's own translations, as Qt was installed (Debian's qt6-translations-l10n).
inline QString QtTranslationsFolder() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

// Installs Qt's Polish (qtbase_pl.qm in qtFolder) and ftlcd's (built in) into application,
// which owns them. Returns what could not be installed, in words; empty when both were.
QString InstallWindowLanguage(QCoreApplication& application,
                              const QString& qtFolder = QtTranslationsFolder());
