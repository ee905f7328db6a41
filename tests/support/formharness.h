#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "app/tmainform.h"
#include "support/scriptedseam.h"

namespace ocm::testsupport {

// A TMainForm on a sample installation, with scripted dialogs and no update
// check. `show()` runs FormShow and the three loaders.
struct FormHarness
{
    // `adjust` may change the environment before the window is built, e.g.
    // to run the update check against a test server.
    explicit FormHarness(const QString &exeDir, const QString &language = QStringLiteral("English"),
                         const std::function<void(app::Environment &)> &adjust = {})
    {
        app::Environment env;
        env.exeDir = exeDir;
        env.seam = &seam;
        env.languageName = language;
        env.runUpdateCheck = false;
        env.requestQuit = [this] { ++quitRequests; };
        if (adjust)
            adjust(env);
        form = std::make_unique<app::TMainForm>(env);
    }
    FormHarness &show()
    {
        form->showWindow();
        return *this;
    }
    Ui::TMainForm *ui() const { return form->ui(); }

    ScriptedSeam seam;
    int quitRequests = 0;
    std::unique_ptr<app::TMainForm> form;
};

} // namespace ocm::testsupport
