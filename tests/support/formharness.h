#pragma once

#include "app/tmainform.h"
#include "support/scriptedseam.h"

#include <QString>
#include <memory>

namespace ocm::testsupport {

// A TMainForm on a sample installation, with scripted dialogs and no update
// check. `show()` runs FormShow and the three loaders.
struct FormHarness
{
    explicit FormHarness(const QString &exeDir, const QString &language = QStringLiteral("English"))
    {
        app::Environment env;
        env.exeDir = exeDir;
        env.seam = &seam;
        env.languageName = language;
        env.runUpdateCheck = false;
        env.requestQuit = [this] { ++quitRequests; };
        form = std::make_unique<TMainForm>(env);
    }
    FormHarness &show()
    {
        form->showWindow();
        return *this;
    }
    Ui::TMainForm *ui() const { return form->ui(); }

    ScriptedSeam seam;
    int quitRequests = 0;
    std::unique_ptr<TMainForm> form;
};

} // namespace ocm::testsupport
