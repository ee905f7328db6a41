// The objects tab's save (BitBtn2) over all 35 rows of a full installation:
// the seven folder add-ons and the 28 spacecraft catalogues all present.
// Before every save each checkbox is turned over, so that every save parks or
// brings back all seven folders and rewrites all 28 catalogues with their
// Ending entries switched. The reference does the same file work plainly:
// the seven folder renames and an atomic rewrite (QSaveFile) of each of the
// 28 catalogues with the bytes it already holds. Both are timed in this
// process; the figures are medians per save.
//   bench_objects [saves]
#include "model/addontable.h"
#include "app/tmainform.h"
#include "benchutil.h"
#include "support/objectnames.h"
#include "support/formharness.h"
#include "support/sample.h"
#include "support/sample_addons.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>

using namespace ocm;
using namespace ocm::files;
using namespace ocm::model;
using namespace ocm::widgets;
using namespace ocm::bench;
using namespace ocm::testsupport;

namespace {

// Every folder add-on active, every catalogue with an active Ending entry.
void makeFullInstallation(const QString &dir)
{
    makeInstallation(dir);
    QDir().mkpath(dir + QStringLiteral("/temp"));
    for (const model::AddonRow &row : model::addonTable()) {
        if (row.kind == model::AddonKind::Folder)
            layOutFolderAddon(dir, checkBoxOf(row.id), AddonPlace::Extras);
        else
            writeCatalogue(dir, row, spacecraftCatalogue(row.file, false));
    }
}

// The plain file work of one save: rename the folders one way or the other,
// rewrite every catalogue atomically.
bool plainSave(const QString &exeDir, bool park)
{
    for (const model::AddonRow &row : model::addonTable()) {
        if (row.kind == model::AddonKind::Folder) {
            const QString active = model::activeFolderPath(exeDir, row);
            const QString parked = model::parkedFolderPath(exeDir, row);
            if (!(park ? QDir().rename(active, parked) : QDir().rename(parked, active)))
                return false;
        } else {
            const QString path = model::activeFilePath(exeDir, row);
            QFile in(path);
            if (!in.open(QIODevice::ReadOnly))
                return false;
            const QByteArray bytes = in.readAll();
            QSaveFile out(path);
            if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
                return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    prepareQtChildren();
    QApplication app(argc, argv);
    const int saves = argc > 1 ? qMax(2, atoi(argv[1])) : 40;

    try {
        QTemporaryDir programDir, plainDir;
        makeFullInstallation(programDir.path());
        makeFullInstallation(plainDir.path());

        FormHarness h(programDir.path());
        h.show();
        QSet<QString> names;
        for (const model::AddonRow &row : model::addonTable())
            names.insert(QLatin1String(checkBoxOf(row.id)));
        QList<QCheckBox *> boxes;
        for (const QString &name : names) {
            auto *box = h.form->findChild<QCheckBox *>(name);
            if (!box || !box->isEnabled()) {
                std::fprintf(stderr, "%s is missing or disabled: the installation is not full\n", qPrintable(name));
                return 1;
            }
            boxes.append(box);
        }
        h.form->state().silentSave = true;

        std::vector<double> programMs, plainMs;
        const QString plainExeDir = plainDir.path() + QLatin1Char('/');
        for (int i = 0; i < saves; ++i) {
            for (QCheckBox *box : boxes)
                box->setChecked(!box->isChecked());
            QElapsedTimer timer;
            timer.start();
            h.form->BitBtn2Click();
            programMs.push_back(double(timer.nsecsElapsed()) / 1e6);

            timer.start();
            const bool plainOk = plainSave(plainExeDir, i % 2 == 0);
            plainMs.push_back(double(timer.nsecsElapsed()) / 1e6);
            if (!plainOk) {
                std::fprintf(stderr, "the plain file work failed\n");
                return 1;
            }
        }
        if (!h.seam.boxes.isEmpty()) {
            std::fprintf(stderr, "the save showed boxes: %s\n", qPrintable(h.seam.log().join(u'\n')));
            return 1;
        }
        // The saves did their work: every folder lies where its checkbox says.
        const QString exeDir = programDir.path() + QLatin1Char('/');
        for (const model::AddonRow &row : model::addonTable()) {
            const auto *box = h.form->findChild<QCheckBox *>(QLatin1String(checkBoxOf(row.id)));
            if (row.kind == model::AddonKind::Folder
                && QFileInfo(model::activeFolderPath(exeDir, row)).isDir() != box->isChecked()) {
                std::fprintf(stderr, "the folder of %s is not where its checkbox says\n", checkBoxOf(row.id));
                return 1;
            }
        }
        const double program = median(programMs), plain = median(plainMs);
        std::printf("objects tab save, 35 rows (7 folders moved, 28 catalogues rewritten): %.1f ms per save "
                    "(median of %d), plain renames and atomic rewrites of the same files %.1f ms, ratio %.2f\n",
                    program, saves, plain, program / plain);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
