// The asteroid belt switched as the user switches it: the Lua tab's save with
// the Asteroid Belt checkbox turned over, on an installation whose belt is the
// 64 MiB catalogue of bench_asteroid (config.lua written too, the undo
// snapshot taken, outside changes looked for). Timed in this process; the
// figure is the median per save, to be read beside bench_asteroid's swap.
//   bench_luasave [saves]
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>

#include "app/tmainform.h"
#include "benchutil.h"
#include "support/formharness.h"
#include "support/sample.h"
#include "support/sample_lua.h"

using namespace ocm::bench;
using namespace ocm::testsupport;

int main(int argc, char *argv[])
{
    prepareQtChildren();
    QApplication app(argc, argv);
    const int saves = argc > 1 ? qMax(1, atoi(argv[1])) : 5;

    try {
        QTemporaryDir dir;
        const QString exeDir = dir.path() + QLatin1Char('/');
        makeInstallation(exeDir);
        LuaToolsOptions options;
        options.asteroidBeltBytes = asteroidBeltCatalogue();
        makeLuaTools(exeDir, 2, options);

        FormHarness h(exeDir);
        h.show();
        auto *box = h.form->findChild<QCheckBox *>(QStringLiteral("CheckBox63"));
        if (!box || !box->isEnabled()) {
            std::fprintf(stderr, "the Asteroid Belt checkbox is missing or disabled\n");
            return 1;
        }
        std::vector<double> ms;
        for (int i = 0; i < saves; ++i) {
            box->setChecked(!box->isChecked());
            QElapsedTimer timer;
            timer.start();
            h.form->BitBtn3Click();
            ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        // Each save showed its confirmation and nothing else.
        const QStringList confirmations(
            saves, QStringLiteral("Information: ") + h.form->state().messages.message(ocm::model::Message::Saved));
        if (h.seam.log() != confirmations) {
            std::fprintf(stderr, "the Lua save showed boxes: %s\n", qPrintable(h.seam.log().join(u'\n')));
            return 1;
        }
        std::printf("Lua tab save switching the 64 MiB asteroid belt (config.lua, undo snapshot, outside-change "
                    "check): %.0f ms per save (median of %d)\n",
                    median(ms), saves);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
