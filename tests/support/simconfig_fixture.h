#pragma once

#include "ui_tmainform.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

#include "support/formharness.h"
#include "support/sample.h"

namespace ocm::testsupport {

// A sample installation in a temporary folder with the main window shown on
// it (FormShow and the loaders have run).
struct MainTabFixture
{
    explicit MainTabFixture(const QByteArray &cfgBytes = sampleOrreriumCfg())
    {
        InstallationOptions options;
        options.orreriumCfgBytes = cfgBytes;
        makeInstallation(dir.path(), options);
        cfg = dir.filePath(QStringLiteral("orrerium.cfg"));
        harness = std::make_unique<FormHarness>(dir.path());
        harness->show();
    }

    Ui::TMainForm *ui() const { return harness->ui(); }
    ScriptedSeam &seam() const { return harness->seam; }
    widgets::AppState &state() const { return harness->form->state(); }
    QByteArray cfgBytes() const { return readFile(cfg); }
    // Presses BitBtn1 after forgetting the boxes shown so far.
    QStringList save() const
    {
        harness->seam.clear();
        ui()->BitBtn1->click();
        return harness->seam.log();
    }
    // The executable folder as the pickers show it.
    QString nativeRoot() const { return QDir::toNativeSeparators(QDir(dir.path()).absolutePath()); }

    QTemporaryDir dir;
    QString cfg;
    std::unique_ptr<FormHarness> harness;
};

inline const QString SavedMessage = QStringLiteral("Information: Settings were saved successfully!");
inline const QString InvalidValue = QStringLiteral("Error: Invalid value!");

} // namespace ocm::testsupport
