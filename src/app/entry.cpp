#include "app/entry.h"

#include <QApplication>

#include "app/tmainform.h"
#include "files/errors.h"

namespace ocm::app {

using namespace ocm::files;
using namespace ocm::model;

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
