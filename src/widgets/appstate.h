#pragma once

#include <QString>

#include <array>

#include "files/formats/languagefile.h"
#include "model/messagetable.h"

namespace ocm::widgets {

// The values the whole program shares beside the main window.
struct AppState
{
    bool installationFound = false; // the start-up flag: the simulator is installed beside the program
    QString languageName;
    QString languagePath;
    files::LanguageFile language;
    model::MessageTable messages;
    QString appTitle = QStringLiteral("OrreriumConfig Manager");

    // The directories of the ExtrasDirectories line and the working copies of
    // the three quoted values of orrerium.cfg.
    std::array<QString, 3> extrasDirs;
    QString screenDir;
    QString initScript;
    QString demoScript;
};

} // namespace ocm::widgets
