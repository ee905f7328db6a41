#include "app/entry.h"

#include <QApplication>

#include "app/qttranslations.h"
#include "app/systemfonts.h"
#include "app/tmainform.h"
#include "files/errors.h"
#include "files/text/systemlocale.h"
#include "widgets/disabledbuttons.h"

namespace ocm::app {

using namespace ocm::files;
using namespace ocm::model;

void prepareStart(Environment &environment)
{
    // First, so that nothing the window's thread does before it waits: under
    // Wine the request alone takes longer than building the whole window.
    environment.earlyUpdate = update::startUpdateFetch(environment.update);
    fitSystemFonts();
    widgets::markDisabledButtons();
    QApplication::setApplicationName(QStringLiteral("OrreriumConfig Manager"));
    QApplication::setQuitOnLastWindowClosed(true);
    // Qt's own texts (Yes and No, the file dialogs) in the language the
    // window takes its language file for.
    environment.qtTranslations =
        installQtTranslations(files::systemLanguageName(), qtTranslationsFolder(QApplication::applicationDirPath()));
}

int runMainWindow(TMainForm &form)
{
    form.showWindow();
    // A quit posted to the event loop would be taken by the first modal box
    // that runs one before QApplication::exec(), and lost there.
    if (form.quitRequested())
        return 0;
    try {
        QApplication::exec();
    } catch (const Error &e) {
        form.seam().errorBox(nullptr, form.state().appTitle, e.message(form.state().messages));
    } catch (const std::exception &e) {
        form.seam().errorBox(nullptr, form.state().appTitle, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        form.seam().errorBox(nullptr, form.state().appTitle, QString());
    }
    return 0;
}

} // namespace ocm::app
