#pragma once

#include <QString>

class QTranslator;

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

// Loads qtbase_<code>.qm of the language from `folder` and installs it in the
// application, which owns it. Returns nothing when there is none to load
// (English, or no file).
QTranslator *installQtTranslations(const QString &languageName, const QString &folder);

} // namespace ocm::app
