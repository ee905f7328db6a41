// The asteroid belt switched as the user switches it: the Lua tab's save with
// the Asteroid Belt checkbox turned over and the Save button clicked, on an
// installation whose belt is a catalogue of bench_asteroid's kind (config.lua
// written too, the undo snapshot taken, outside changes looked for), at each
// size given (default 64 MiB). Timed in this process, from the click to the
// save's message box, with the longest stretch meanwhile in which the
// window's event loop did not run (see pausewatch.h); the figures are medians
// per save, to be read beside bench_asteroid's swap.
//   bench_luasave [saves [MiB...]]
#include "ui_tmainform.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <exception>

#include "app/tmainform.h"
#include "benchutil.h"
#include "model/texts.h"
#include "pausewatch.h"
#include "support/sample.h"
#include "support/sample_lua.h"

using namespace ocm;
using namespace ocm::bench;
using namespace ocm::testsupport;

namespace {

bool measure(int saves, int mebibytes)
{
    QTemporaryDir dir;
    const QString exeDir = dir.path() + QLatin1Char('/');
    makeInstallation(exeDir);
    {
        LuaToolsOptions options;
        options.asteroidBeltBytes = asteroidBeltCatalogue(mebibytes);
        makeLuaTools(exeDir, 2, options);
    }

    BoxClockSeam seam;
    app::TMainForm form(saveBenchEnvironment(exeDir, seam));
    form.showWindow();
    Ui::TMainForm *ui = form.ui();
    ui->PageControl1->setCurrentWidget(ui->LuaTab);
    if (!ui->CheckBox63->isEnabled()) {
        std::fprintf(stderr, "the Asteroid Belt checkbox is disabled\n");
        return false;
    }
    std::vector<double> toBox, pauses;
    for (int i = 0; i < saves; ++i) {
        ui->CheckBox63->setChecked(!ui->CheckBox63->isChecked());
        const ActionTimes times = clickUntilBox(ui->BitBtn3, seam);
        toBox.push_back(times.toBoxMs);
        pauses.push_back(times.longestPauseMs);
    }
    // Each save showed its confirmation and nothing else.
    const QStringList confirmations(
        saves, QStringLiteral("Information: ") + form.state().messages.text(ocm::model::texts::Saved));
    if (seam.log() != confirmations) {
        std::fprintf(stderr, "the Lua save showed boxes: %s\n", qPrintable(seam.log().join(u'\n')));
        return false;
    }
    std::printf("Lua tab save switching the %d MiB asteroid belt (config.lua, undo snapshot, outside-change "
                "check): %.0f ms per save from the click to its message box (median of %d); longest pause %.0f ms "
                "(median of the saves' longest; the longest of all %.0f ms)\n",
                mebibytes, median(toBox), saves, median(pauses), *std::max_element(pauses.begin(), pauses.end()));
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    prepareQtChildren();
    QApplication app(argc, argv);
    const int saves = argc > 1 ? qMax(1, atoi(argv[1])) : 5;
    QList<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.append(qMax(1, atoi(argv[i])));
    if (sizes.isEmpty())
        sizes.append(64);
    try {
        for (const int mebibytes : sizes) {
            if (!measure(saves, mebibytes))
                return 1;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
