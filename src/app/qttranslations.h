#pragma once

#include <QMutex>
#include <QString>
#include <QTranslator>

#include <vector>

namespace ocm::files {
class LanguageFile;
}
namespace ocm::app {

// Qt's own texts (the buttons of message boxes, the file dialogs) in the
// program's language. They are Qt's translations (qtbase_<code>.qm),
// installed beside the program in manager/translations.

// The folder they are installed in, below the executable folder.
QString qtTranslationsFolder(const QString &exeDir);

// The language code of a language file's name as the system language names
// it ("German": "de", "Russian": "ru"); empty for English and for a name Qt
// does not know.
QString qtLanguageCode(const QString &languageName);

// Qt's translation of a language, with the texts it lacks (texts::qtTexts)
// filled in from the program's language file.
class QtTranslations : public QTranslator
{
public:
    using QTranslator::QTranslator;

    // Takes the language file's words for the texts Qt's translation may
    // lack. Called once the window has read its language file; Qt may ask
    // for a text from any thread meanwhile.
    void fillIn(const files::LanguageFile &language);

    QString translate(const char *context, const char *sourceText, const char *disambiguation, int n) const override;

private:
    struct FillIn
    {
        const char *context;
        const char *source;
        QString words;
    };
    mutable QMutex m_lock;
    std::vector<FillIn> m_fillIns;
};

// Loads qtbase_<code>.qm of the language from `folder` and installs it in the
// application, which owns it. Returns nothing when there is none to load
// (English, or no file).
QtTranslations *installQtTranslations(const QString &languageName, const QString &folder);

} // namespace ocm::app
