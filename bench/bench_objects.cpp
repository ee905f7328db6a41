// The objects tab's save (BitBtn2) over all 35 rows of a full installation:
// the seven folder add-ons and the 28 spacecraft catalogues all present.
// Before every save each checkbox is turned over, so that every save parks or
// brings back all seven folders and rewrites all 28 catalogues with their
// Ending entries switched. The reference does the same file work plainly:
// the seven folder renames and an atomic rewrite (QSaveFile) of each of the
// 28 catalogues with the bytes it already holds. Both are timed in this
// process; the figures are medians per save.
// The reference with a journal adds what any crash-safe undo must do: the
// lock, a hard link to each old catalogue, the manifest flushed before and
// after the work, and the oldest snapshot deleted past 20. Both runs are
// repeated with 10,000 unrelated files in the extras folder.
//   bench_objects [saves]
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
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

#include "app/tmainform.h"
#include "benchutil.h"
#include "files/timing.h"
#include "model/addontable.h"
#include "model/texts.h"
#include "support/formharness.h"
#include "support/objectnames.h"
#include "support/sample.h"
#include "support/sample_addons.h"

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
            const QString active = model::activeFolderPath(files::Installation(exeDir), row);
            const QString parked = model::parkedFolderPath(files::Installation(exeDir), row);
            if (!(park ? QDir().rename(active, parked) : QDir().rename(parked, active)))
                return false;
        } else {
            const QString path = model::activeFilePath(files::Installation(exeDir), row);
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

// Writes `bytes` to `path` through a temporary file flushed to the disk and
// renamed over it, as any crash-safe manifest must be written.
bool writeFlushed(const QString &path, const QByteArray &bytes)
{
    const QByteArray temp = QFile::encodeName(path + QStringLiteral(".tmp"));
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok =
        ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size()) && ::fdatasync(fd) == 0;
    return ::close(fd) == 0 && ok && ::rename(temp.constData(), QFile::encodeName(path).constData()) == 0;
}

// The plain undo journal of one save: the lock taken, a folder with a hard
// link to each old catalogue and a manifest flushed to the disk, the save's
// work, the manifest flushed again marked complete, the lock released; past 20
// snapshots the oldest is deleted, as any bounded undo history must.
bool plainJournaledSave(const QString &exeDir, bool park, int save)
{
    std::optional<files::timing::Stretch> t(std::in_place, "floor: lock");
    const QString journal = exeDir + QStringLiteral("plain-journal/");
    QDir().mkpath(journal);
    const int lock = ::open(QFile::encodeName(journal + QStringLiteral("saving.lock")).constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0)
        return false;
    t.emplace("floor: links");
    const QString folder = journal + QString::number(save) + QLatin1Char('/');
    QDir().mkpath(folder);
    QByteArray manifest = "running\n";
    for (const model::AddonRow &row : model::addonTable()) {
        if (row.kind == model::AddonKind::Folder)
            continue;
        const QString path = model::activeFilePath(files::Installation(exeDir), row);
        const QString link = folder + QFileInfo(path).fileName();
        if (::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()) != 0) {
            std::perror(qPrintable(link));
            return false;
        }
        manifest += QFile::encodeName(path) + '\n';
    }
    t.emplace("floor: manifest running");
    bool ok = writeFlushed(folder + QStringLiteral("manifest"), manifest);
    t.emplace("floor: plain work");
    ok = ok && plainSave(exeDir, park);
    t.emplace("floor: manifest complete");
    manifest.replace("running", "complete");
    ok = ok && writeFlushed(folder + QStringLiteral("manifest"), manifest);
    t.emplace("floor: pruned");
    if (save >= 20)
        QDir(journal + QString::number(save - 20)).removeRecursively();
    t.reset();
    ::close(lock);
    return ok;
}

// Files that have nothing to do with any add-on, in the extras folder where
// the folder add-ons lie.
void addUnrelatedFiles(const QString &dir, int count)
{
    const QString folder = dir + QStringLiteral("/extras/unrelated");
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        QFile f(folder + QStringLiteral("/file%1.txt").arg(i));
        if (f.open(QIODevice::WriteOnly))
            f.write("unrelated\n");
    }
}
} // namespace

// One run of `saves` saves, with `unrelated` files in the extras folder.
bool measure(int saves, int unrelated)
{
    try {
        QTemporaryDir programDir, plainDir;
        makeFullInstallation(programDir.path());
        makeFullInstallation(plainDir.path());
        addUnrelatedFiles(programDir.path(), unrelated);
        addUnrelatedFiles(plainDir.path(), unrelated);
        // Detection: the form built and shown, every row found on the disk.
        QElapsedTimer detection;
        detection.start();
        FormHarness h(programDir.path());
        h.show();
        const double detectMs = double(detection.nsecsElapsed()) / 1e6;
        QSet<QString> names;
        for (const model::AddonRow &row : model::addonTable())
            names.insert(QLatin1String(checkBoxOf(row.id)));
        QList<QCheckBox *> boxes;
        for (const QString &name : names) {
            auto *box = h.form->findChild<QCheckBox *>(name);
            if (!box || !box->isEnabled()) {
                std::fprintf(stderr, "%s is missing or disabled: the installation is not full\n", qPrintable(name));
                return false;
            }
            boxes.append(box);
        }

        // With OCM_TIMING set, where the program's saves spend their time.
        files::timing::reset();
        std::vector<double> programMs, plainMs, floorMs;
        const QString plainExeDir = plainDir.path() + QLatin1Char('/');
        for (int i = 0; i < saves; ++i) {
            for (QCheckBox *box : boxes)
                box->setChecked(!box->isChecked());
            QElapsedTimer timer;
            timer.start();
            h.form->BitBtn2Click();
            programMs.push_back(double(timer.nsecsElapsed()) / 1e6);

            timer.start();
            // Two saves a round: the first parks the folders, the second brings them back.
            bool plainOk = plainSave(plainExeDir, true);
            plainMs.push_back(double(timer.nsecsElapsed()) / 1e6);
            timer.start();
            plainOk = plainOk && plainJournaledSave(plainExeDir, false, i);
            floorMs.push_back(double(timer.nsecsElapsed()) / 1e6);
            if (!plainOk) {
                std::fprintf(stderr, "the plain file work failed\n");
                return false;
            }
        }
        // Each save showed its confirmation and nothing else.
        const QStringList confirmations(
            saves, QStringLiteral("Information: ") + h.form->state().messages.text(ocm::model::texts::Saved));
        if (h.seam.log() != confirmations) {
            std::fprintf(stderr, "the save showed boxes: %s\n", qPrintable(h.seam.log().join(u'\n')));
            return false;
        }
        // The saves did their work: every folder lies where its checkbox says.
        const QString exeDir = programDir.path() + QLatin1Char('/');
        for (const model::AddonRow &row : model::addonTable()) {
            const auto *box = h.form->findChild<QCheckBox *>(QLatin1String(checkBoxOf(row.id)));
            if (row.kind == model::AddonKind::Folder
                && QFileInfo(model::activeFolderPath(files::Installation(exeDir), row)).isDir() != box->isChecked()) {
                std::fprintf(stderr, "the folder of %s is not where its checkbox says\n", checkBoxOf(row.id));
                return false;
            }
        }
        const double program = median(programMs), plain = median(plainMs), floor = median(floorMs);
        std::printf("objects tab save, 35 rows (7 folders moved, 28 catalogues rewritten), %d unrelated files: "
                    "%.1f ms per save (median of %d), plain renames and atomic rewrites of the same files %.1f ms, "
                    "ratio %.2f; floor (the plain work with a plain journal: lock, 28 hard links, manifest flushed "
                    "twice) %.1f ms, ratio %.2f; detection (form built and shown) %.1f ms\n",
                    unrelated, program, saves, plain, program / plain, floor, program / floor, detectMs);
        if (files::timing::enabled()) {
            // Totals of every save, per save.
            for (const QString &line : files::timing::report().split(u'\n', Qt::SkipEmptyParts)) {
                const QStringList parts = line.split(u' ');
                const int count = parts.at(parts.size() - 1).toInt();
                const double ms = parts.at(parts.size() - 4).toDouble();
                const QString name = QStringList(parts.mid(0, parts.size() - 4)).join(u' ');
                std::printf("  %-40s %7.3f ms per save (%d per save)\n", qPrintable(name), ms / saves, count / saves);
            }
        }
        std::fflush(stdout);
        return true;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return false;
    }
}

int main(int argc, char *argv[])
{
    prepareQtChildren();
    QApplication app(argc, argv);
    const int saves = argc > 1 ? qMax(2, atoi(argv[1])) : 40;
    // The same saves beside 10,000 files that belong to no add-on: neither
    // detection nor the save looks at them.
    return measure(saves, 0) && measure(saves, 10000) ? 0 : 1;
}
