#include <QApplication>

#include "app/entry.h"
#include "app/tmainform.h"
#include "files/errors.h"
#include "widgets/uiseam.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The update check's request goes out now, on a worker thread, while the
    // window is built; the check takes its answer where it always ran.
    ocm::app::Environment environment;
    ocm::app::prepareStart(environment);

    std::unique_ptr<ocm::app::TMainForm> form;
    try {
        form = std::make_unique<ocm::app::TMainForm>(std::move(environment));
    } catch (const ocm::Error &e) {
        ocm::widgets::desktopSeam().errorBox(nullptr, QApplication::applicationName(), e.message());
        return 0;
    } catch (const std::exception &e) {
        ocm::widgets::desktopSeam().errorBox(nullptr, QApplication::applicationName(),
                                             QString::fromLocal8Bit(e.what()));
        return 0;
    } catch (...) {
        ocm::widgets::desktopSeam().errorBox(nullptr, QApplication::applicationName(), QString());
        return 0;
    }
    return ocm::app::runMainWindow(*form);
}
