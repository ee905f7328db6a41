/*
 * Loads Qt's own texts for a language given by its English name: the name is turned into a
 * language code, and the code picks the qtbase_ file in the given folder.
 */
#include "app/qttranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTranslator>

namespace ocm::app {

QString qtTranslationsFolder(const QString &exeDir)
{
    return QDir(exeDir).filePath(QStringLiteral("manager/translations"));
}

QString qtLanguageCode(const QString &languageName)
{
    for (int i = QLocale::AnyLanguage + 1; i <= QLocale::LastLanguage; ++i) {
        const auto language = QLocale::Language(i);
        // Skipped languages give an empty code, so no translator is installed and Qt keeps its
        // built-in English texts.
        if (language == QLocale::C || language == QLocale::English)
            continue;
        // For "german" the locale name is de_DE, and the part before the underscore gives "de".
        if (QLocale::languageToString(language).compare(languageName, Qt::CaseInsensitive) == 0)
            return QLocale(language).name().section(QLatin1Char('_'), 0, 0);
    }
    return {};
}

QTranslator *installQtTranslations(const QString &languageName, const QString &folder)
{
    const QString code = qtLanguageCode(languageName);
    if (code.isEmpty())
        return nullptr;
    // The application object owns the translator once it is loaded.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_") + code, folder)) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

} // namespace ocm::app
