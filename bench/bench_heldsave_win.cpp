// The objects tab's save while another program holds the add-on folder it
// moves, as a virus scanner holds a folder it has just seen: a real second
// process opens the folder without sharing it, so that Windows refuses to move
// it, and lets go after 3 s; the save waits for it and then moves the folder.
// Timed in this process, from the click on Save to the save's message box,
// with the longest stretch meanwhile in which the window's event loop did not
// run (see pausewatch.h). Only Windows refuses to move a held folder, so this
// runs there (and under Wine) alone.
//   bench_heldsave [saves]
//   bench_heldsave --hold <folder> <ms>      (the holder, a child)
#include "ui_tmainform.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <qt_windows.h>

#include <algorithm>
#include <cstdio>
#include <exception>

#include "app/tmainform.h"
#include "benchutil.h"
#include "model/addontable.h"
#include "model/texts.h"
#include "pausewatch.h"
#include "support/sample.h"
#include "support/sample_addons.h"

using namespace ocm;
using namespace ocm::bench;
using namespace ocm::testsupport;

namespace {

constexpr int kHoldMs = 3000;

// Opens the folder without sharing it, says so, and lets go after `ms`.
int holderChild(const char *folder, int ms)
{
    const HANDLE held = ::CreateFileW(reinterpret_cast<const wchar_t *>(QString::fromLocal8Bit(folder).utf16()),
                                      GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (held == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "cannot open %s: error %lu\n", folder, ::GetLastError());
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    ::Sleep(DWORD(ms));
    ::CloseHandle(held);
    return 0;
}

// A second program holding `folder` for `ms` from the moment it says so.
class Holder
{
public:
    Holder(const QString &folder, int ms)
    {
        m_process.start(selfPath(), {QStringLiteral("--hold"), QDir::toNativeSeparators(folder), QString::number(ms)});
        if (!m_process.waitForStarted(60000))
            return;
        // Wine starts a program slowly on a busy machine.
        while (!m_process.canReadLine() && m_process.state() == QProcess::Running)
            m_process.waitForReadyRead(1000);
        m_holding = m_process.readLine().trimmed() == "held";
    }
    ~Holder() { m_process.waitForFinished(60000); }
    bool holding() const { return m_holding; }

private:
    QProcess m_process;
    bool m_holding = false;
};

bool measure(int saves)
{
    const char *box = "CheckBox1";
    const model::AddonRow &row = addonRow(box);
    QTemporaryDir dir;
    const QString exeDir = dir.path() + QLatin1Char('/');
    makeInstallation(exeDir);
    layOutFolderAddon(exeDir, box, AddonPlace::Extras);

    BoxClockSeam seam;
    app::TMainForm form(saveBenchEnvironment(exeDir, seam));
    form.showWindow();
    Ui::TMainForm *ui = form.ui();
    ui->PageControl1->setCurrentWidget(ui->ObjectTab);
    auto *checkBox = form.findChild<QCheckBox *>(QLatin1String(box));
    if (!checkBox || !checkBox->isEnabled() || !checkBox->isChecked()) {
        std::fprintf(stderr, "%s is missing, disabled or off: the add-on is not installed\n", box);
        return false;
    }
    const files::Installation installation(exeDir);
    std::vector<double> toBox, pauses;
    for (int i = 0; i < saves; ++i) {
        // The folder is held where it lies: in extras, or parked in temp.
        const bool active = checkBox->isChecked();
        const QString folder =
            active ? model::activeFolderPath(installation, row) : model::parkedFolderPath(installation, row);
        const Holder holder(folder, kHoldMs);
        if (!holder.holding()) {
            std::fprintf(stderr, "the holder could not hold %s\n", qPrintable(folder));
            return false;
        }
        checkBox->setChecked(!active);
        const ActionTimes times = clickUntilBox(ui->BitBtn2, seam);
        toBox.push_back(times.toBoxMs);
        pauses.push_back(times.longestPauseMs);
        if (QFileInfo(model::activeFolderPath(installation, row)).isDir() != checkBox->isChecked()) {
            std::fprintf(stderr, "the folder is not where its checkbox says: %s\n", qPrintable(seam.log().join(u'\n')));
            return false;
        }
    }
    // Each save waited for the folder and showed its confirmation alone.
    const QStringList confirmations(
        saves, QStringLiteral("Information: ") + form.state().messages.text(ocm::model::texts::Saved));
    if (seam.log() != confirmations) {
        std::fprintf(stderr, "the save showed boxes: %s\n", qPrintable(seam.log().join(u'\n')));
        return false;
    }
    std::printf("objects tab save moving an add-on folder that another program holds for %.0f s: %.0f ms from the "
                "click to its message box (median of %d); longest pause %.0f ms (median of the saves' longest; the "
                "longest of all %.0f ms)\n",
                kHoldMs / 1000.0, median(toBox), saves, median(pauses),
                *std::max_element(pauses.begin(), pauses.end()));
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && qstrcmp(argv[1], "--hold") == 0)
        return holderChild(argv[2], atoi(argv[3]));
    prepareQtChildren();
    QApplication app(argc, argv);
    const int saves = argc > 1 ? qMax(1, atoi(argv[1])) : 3;
    try {
        return measure(saves) ? 0 : 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
