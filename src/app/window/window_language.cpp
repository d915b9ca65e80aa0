#include "app/window/window_language.h"

#include <QDir>
#include <QTranslator>

namespace {

constexpr char Language[] = "pl";
// Where the build puts ftlcd_pl.qm among the program's resources.
constexpr char OwnTranslations[] = ":/ftlcd/translations";

// True when file was loaded and installed; the translator is the application's either way.
bool Install(QCoreApplication& application, const QString& name, const QString& folder) {
    auto* const translator = new QTranslator(&application);
    return translator->load(name + '_' + Language, folder) &&
           QCoreApplication::installTranslator(translator);
}

}  // namespace

QString InstallWindowLanguage(QCoreApplication& application, const QString& qtFolder) {
    QStringList missing;
    // Without Qt's own the window's words stay Polish, only Qt's buttons say English.
    if (!Install(application, "qtbase", qtFolder)) {
        missing << QDir(qtFolder).filePath(QStringLiteral("qtbase_%1.qm").arg(Language));
    }
    if (!Install(application, "ftlcd", OwnTranslations)) {
        missing << QStringLiteral("%1/ftlcd_%2.qm").arg(OwnTranslations, Language);
    }
    if (missing.isEmpty()) return {};
    return "the window's Polish is incomplete: " + missing.join(" and ") +
           (missing.size() == 1 ? " is" : " are") + " missing";
}
