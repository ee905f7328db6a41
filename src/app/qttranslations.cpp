#include "app/qttranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTranslator>

namespace ocm::app {

namespace {

// Texts of Qt's file dialogs that a language's own Qt translation lacks: Qt
// 6.4's Russian has none of the file type column's words, so a folder there
// read "Folder".
struct MissingQtText
{
    const char *language;
    const char *context;
    const char *source;
    const char *translation;
};
constexpr MissingQtText kMissingQtTexts[] = {
    {"ru", "QAbstractFileIconProvider", "Drive", "Диск"},
    {"ru", "QAbstractFileIconProvider", "Folder", "Папка"},
    {"ru", "QAbstractFileIconProvider", "File Folder", "Папка с файлами"},
    {"ru", "QAbstractFileIconProvider", "Shortcut", "Ярлык"},
    {"ru", "QAbstractFileIconProvider", "Unknown", "Неизвестно"},
};

// Qt's translation of a language, with the texts it lacks filled in.
class QtTranslations : public QTranslator
{
public:
    QtTranslations(QString code, QObject *parent) : QTranslator(parent), m_code(std::move(code)) {}

    QString translate(const char *context, const char *sourceText, const char *disambiguation, int n) const override
    {
        const QString translated = QTranslator::translate(context, sourceText, disambiguation, n);
        if (!translated.isEmpty())
            return translated;
        for (const MissingQtText &text : kMissingQtTexts) {
            if (m_code == QLatin1String(text.language) && qstrcmp(context, text.context) == 0
                && qstrcmp(sourceText, text.source) == 0)
                return QString::fromUtf8(text.translation);
        }
        return {};
    }

private:
    QString m_code;
};

} // namespace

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
    auto *translator = new QtTranslations(code, QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_") + code, folder)) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

} // namespace ocm::app
