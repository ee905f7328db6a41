#include "widgets/objectstab.h"

#include "model/addontable.h"
#include "model/switching.h"
#include "files/errors.h"
#include "files/fileio.h"
#include "files/pathcase.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMap>
#include <QWidget>

namespace ocm::widgets {

using namespace ocm::files;
using namespace ocm::model;

namespace {

CheckState stateOf(const QCheckBox *box)
{
    return CheckState{box->isEnabled(), box->isChecked(), false};
}

void setState(QCheckBox *box, const CheckState &state)
{
    box->setEnabled(state.enabled);
    box->setChecked(state.checked);
}

// A path below the executable folder as the user finds it from there.
QString shownPath(const QString &exeDir, const QString &path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(path.mid(exeDir.size())));
}

} // namespace

ObjectsTab::ObjectsTab(TabContext &context, QWidget *page) : m_context(context), m_page(page)
{
    setStartStates();
}

void ObjectsTab::setStartStates()
{
    for (const AddonRow &row : addonTable())
        setState(checkBox(row.checkBox), CheckState{true, false, false});
    for (const FixedEntry &entry : fixedEntries())
        setState(checkBox(entry.checkBox), CheckState{false, entry.checked, false});
}

QCheckBox *ObjectsTab::checkBox(const char *name) const
{
    auto *box = m_page->findChild<QCheckBox *>(QLatin1String(name));
    if (!box)
        throw Error(QStringLiteral("The window has no checkbox %1.").arg(QLatin1String(name)));
    return box;
}

void ObjectsTab::load()
{
    const files::PathScan scan;
    const QString &exeDir = m_context.state->exeDir;
    m_seen.clear();
    for (const AddonRow &row : addonTable()) {
        QCheckBox *box = checkBox(row.checkBox);
        CheckState state = stateOf(box);
        if (row.kind == AddonKind::Folder) {
            m_seen.see(activeFolderPath(exeDir, row));
            m_seen.see(parkedFolderPath(exeDir, row));
            DetectFolderAddon(state, exeDir, row);
            if (state.downloadVisible && row.downloadLabel) {
                if (auto *label = m_page->findChild<QLabel *>(QLatin1String(row.downloadLabel)))
                    label->setVisible(true);
            }
        } else {
            DetectEndingSwitch(state, exeDir, row, &m_seen);
        }
        setState(box, state);
    }
    showWhereFilesAre();
}

void ObjectsTab::showWhereFilesAre()
{
    const files::PathScan scan;
    const QString &exeDir = m_context.state->exeDir;
    const model::MessageTable &texts = m_context.state->messages;
    // A checkbox that drives two catalogues names both.
    QMap<QString, QStringList> catalogues;
    for (const AddonRow &row : addonTable()) {
        if (row.kind == AddonKind::EndingSwitch)
            catalogues[QLatin1String(row.checkBox)] << shownPath(exeDir, activeFilePath(exeDir, row));
    }
    for (const AddonRow &row : addonTable()) {
        QCheckBox *box = checkBox(row.checkBox);
        QString hint;
        if (!box->isEnabled())
            hint = texts.str("AddonMissing");
        else if (row.kind == AddonKind::EndingSwitch)
            hint = texts.str("AddonCatalogue")
                       .arg(catalogues.value(QLatin1String(row.checkBox)).join(QLatin1Char('\n')));
        else if (files::isRegularFile(activeFilePath(exeDir, row)))
            hint = texts.str("AddonActive").arg(shownPath(exeDir, activeFolderPath(exeDir, row)));
        else if (files::isRegularFile(parkedFilePath(exeDir, row)))
            hint = texts.str("AddonParked").arg(shownPath(exeDir, parkedFolderPath(exeDir, row)));
        else
            hint = texts.str("AddonMissing");
        box->setToolTip(hint);
    }
    for (const FixedEntry &entry : fixedEntries())
        checkBox(entry.checkBox)->setToolTip(texts.str("AddonFixed"));
}

void ObjectsTab::reload()
{
    setStartStates();
    load();
}

files::SavePlan ObjectsTab::planSave()
{
    // Nothing on disk changes while the plan is made.
    const files::PathScan scan;
    const QString &exeDir = m_context.state->exeDir;
    files::SavePlan plan;
    for (const AddonRow &row : addonTable()) {
        const QCheckBox *box = checkBox(row.checkBox);
        const CheckState state = stateOf(box);
        if (row.kind == AddonKind::Folder)
            MoveFolderAddon(state, exeDir, row, box->text(), plan.changes);
        else
            ApplyEndingSwitch(state, exeDir, row, plan.changes);
    }
    // Shown again from disk when the user keeps an outside change.
    m_seen.attachTo(plan, [this] { reload(); });
    return plan;
}

void ObjectsTab::selectAllClicked()
{
    SetAllSpacecraft(checkBox("CheckBox22")->isChecked());
}

void ObjectsTab::SetAllSpacecraft(bool value)
{
    for (const QString &name : switchableSpacecraft())
        checkBox(name.toLatin1().constData())->setChecked(value);
}

} // namespace ocm::widgets
