/*
 * Puts Qt's own texts into the program's language: a language name becomes a code, the code picks
 * the qtbase file, and the translator that loads it is installed in the application. Words from
 * the language file come second, for lookups that file leaves empty. Since fillIn() may replace
 * those words while other threads translate, both sides take the same lock.
 */
#include "app/qttranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>

#include "app/texts.h"
#include "files/formats/languagefile.h"

namespace ocm::app {

void QtTranslations::fillIn(const files::LanguageFile &language)
{
    std::vector<FillIn> fillIns;
    for (const texts::QtText *text : texts::qtTexts) {
        // Where the file has none, Qt shows its English words.
        const QString words = language.readString(QLatin1String(text->section), QLatin1String(text->key), {});
        if (!words.isEmpty())
            fillIns.push_back({text->context, text->english, words});
    }
    // The list is complete before the lock is taken, so a thread asking for a text waits only for
    // the swap.
    const QMutexLocker locker(&m_lock);
    m_fillIns = std::move(fillIns);
}

QString QtTranslations::translate(const char *context, const char *sourceText, const char *disambiguation, int n) const
{
    const QString translated = QTranslator::translate(context, sourceText, disambiguation, n);
    if (!translated.isEmpty())
        return translated;
    const QMutexLocker locker(&m_lock);
    for (const FillIn &fillIn : m_fillIns) {
        if (qstrcmp(context, fillIn.context) == 0 && qstrcmp(sourceText, fillIn.source) == 0)
            return fillIn.words;
    }
    // A null string tells Qt to go on to the next translator or, failing that, the source text.
    return {};
}

QString qtTranslationsFolder(const QString &exeDir)
{
    return QDir(exeDir).filePath(QStringLiteral("manager/translations"));
}

QString qtLanguageCode(const QString &languageName)
{
    for (int i = QLocale::AnyLanguage + 1; i <= QLocale::LastLanguage; ++i) {
        const auto language = QLocale::Language(i);
        if (language == QLocale::C || language == QLocale::English)
            continue;
        // "german" matches German, whose locale name "de_DE" is cut at the underscore to "de".
        if (QLocale::languageToString(language).compare(languageName, Qt::CaseInsensitive) == 0)
            return QLocale(language).name().section(QLatin1Char('_'), 0, 0);
    }
    return {};
}

QtTranslations *installQtTranslations(const QString &languageName, const QString &folder)
{
    const QString code = qtLanguageCode(languageName);
    if (code.isEmpty())
        return nullptr;
    auto *translator = new QtTranslations(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_") + code, folder)) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

} // namespace ocm::app
