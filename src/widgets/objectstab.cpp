#include "widgets/objectstab.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMap>

#include "files/errors.h"
#include "files/io/fileio.h"
#include "files/io/pathcase.h"
#include "files/timing.h"
#include "model/addontable.h"
#include "widgets/texts.h"

namespace ocm::widgets {

using model::AddonKind;
using model::AddonRow;
using model::ObjectId;

namespace {

// A path below the installation folder as the user finds it from there; a
// VirtualStore copy whole.
QString shownPath(const QString &folder, const QString &path)
{
    if (!path.startsWith(folder))
        return files::displayPath(path);
    return QDir::toNativeSeparators(QDir::cleanPath(path.mid(folder.size())));
}

} // namespace

ObjectsTab::ObjectsTab(TabContext &context, ObjectsControls controls)
    : m_context(context), m_controls(std::move(controls))
{
    for (size_t i = 0; i < model::kObjectCount; ++i) {
        if (!box(ObjectId(i)))
            throw Error(QStringLiteral("The objects tab has no checkbox for object %1.").arg(i));
    }
    setStartStates();
    takeNames();
}

void ObjectsTab::takeNames()
{
    for (const ObjectsControls::Entry &entry : m_controls.entries)
        m_names.insert(entry.id, entry.box->text());
}

QCheckBox *ObjectsTab::box(ObjectId id) const
{
    for (const ObjectsControls::Entry &entry : m_controls.entries) {
        if (entry.id == id)
            return entry.box;
    }
    return nullptr;
}

model::ObjectsSettings ObjectsTab::settings() const
{
    model::ObjectsSettings s;
    for (const ObjectsControls::Entry &entry : m_controls.entries)
        s[entry.id] = entry.box->isChecked();
    return s;
}

void ObjectsTab::show(const model::ObjectsSettings &s)
{
    for (const ObjectsControls::Entry &entry : m_controls.entries)
        entry.box->setChecked(s[entry.id]);
}

void ObjectsTab::showView(const model::ObjectsView &view)
{
    m_view = view;
    // The new ticks become the baseline, so after this call no box counts as changed by the user.
    m_settled = view.checked;
    for (const ObjectsControls::Entry &entry : m_controls.entries) {
        entry.box->setEnabled(view.enabled[entry.id]);
        entry.box->setChecked(view.checked[entry.id]);
        // A Download link, once shown, stays for the run.
        if (entry.download && view.downloadShown[entry.id])
            entry.download->setVisible(true);
    }
}

void ObjectsTab::setStartStates()
{
    showView(model::startObjectsView());
}

model::ObjectsView ObjectsTab::loadStart() const
{
    model::ObjectsView start = m_view;
    start.checked = settings();
    start.downloadShown = {};
    return start;
}

ObjectsTab::Files ObjectsTab::readFiles(const files::Installation &installation, const model::ObjectsView &start,
                                        const model::MessageTable &texts, model::CatalogueMemory catalogues,
                                        files::WaitObserver *waits)
{
    // One look at each folder, for the detection and the tooltips.
    const files::PathScan scan;
    Files files{start, {}, {}, std::move(catalogues), {}};
    files.view = model::detectObjects(installation, start, &files.seen, &files.catalogues, waits);
    files.tooltips = whereFilesAre(installation, files.view.enabled, texts);
    return files;
}

void ObjectsTab::load()
{
    // The folders and catalogues are looked at off the window, the boxes
    // shown here.
    const model::ObjectsView start = loadStart();
    Files files;
    m_context.offWindow([&](files::WaitObserver *waits) {
        files = readFiles(*m_context.installation, start, m_context.state->messages, m_catalogues, waits);
    });
    load(std::move(files));
}

void ObjectsTab::load(Files files)
{
    if (files.start != loadStart()) {
        load();
        return;
    }
    // The captions are those of the user's language by now.
    takeNames();
    m_seen = std::move(files.seen);
    m_catalogues = std::move(files.catalogues);
    showView(files.view);
    showTooltips(files.tooltips);
}

void ObjectsTab::showDiskState()
{
    const files::timing::Stretch t("disk shown again: ticks");
    const files::PathScan scan;
    const model::ObjectsSettings shown = settings();
    const model::ObjectsSettings settled = m_settled;
    model::ObjectsView start = m_view;
    start.checked = shown;
    start.downloadShown = {};
    // The state recorded at load time is kept: later outside changes are
    // still compared against it.
    model::ObjectsView view = model::detectObjects(*m_context.installation, start, nullptr, &m_catalogues);
    for (const AddonRow &row : model::addonTable()) {
        if (shown[row.id] != settled[row.id])
            view.checked[row.id] = shown[row.id];
    }
    showView(view);
    // A box the user changed still counts as changed.
    for (const AddonRow &row : model::addonTable()) {
        if (shown[row.id] != settled[row.id])
            m_settled[row.id] = settled[row.id];
    }
}

void ObjectsTab::showWhereFilesAre()
{
    const files::timing::Stretch t("disk shown again: tooltips");
    model::ObjectsSettings enabled;
    for (const ObjectsControls::Entry &entry : m_controls.entries)
        enabled[entry.id] = entry.box->isEnabled();
    showTooltips(whereFilesAre(*m_context.installation, enabled, m_context.state->messages));
}

std::vector<QString> ObjectsTab::whereFilesAre(const files::Installation &installation,
                                               const model::ObjectsSettings &enabled,
                                               const model::MessageTable &messages)
{
    const files::PathScan scan;
    const QString &folder = installation.folder();
    // A checkbox that drives two catalogues names both.
    QMap<ObjectId, QStringList> catalogues;
    for (const AddonRow &row : model::addonTable()) {
        if (row.kind == AddonKind::EndingSwitch)
            catalogues[row.id] << shownPath(folder, model::activeFilePath(installation, row));
    }
    std::vector<QString> tooltips;
    for (const AddonRow &row : model::addonTable()) {
        QString hint;
        if (!enabled[row.id])
            hint = messages.text(texts::AddonMissing);
        else if (row.kind == AddonKind::EndingSwitch)
            hint = messages.text(texts::AddonCatalogue, catalogues.value(row.id).join(QLatin1Char('\n')));
        else if (files::isRegularFile(model::activeFilePath(installation, row)))
            hint = messages.text(texts::AddonActive, shownPath(folder, model::activeFolderPath(installation, row)));
        else if (files::isRegularFile(model::parkedFilePath(installation, row)))
            hint = messages.text(texts::AddonParked, shownPath(folder, model::parkedFolderPath(installation, row)));
        else
            hint = messages.text(texts::AddonMissing);
        tooltips.push_back(hint);
    }
    return tooltips;
}

void ObjectsTab::showTooltips(const std::vector<QString> &tooltips)
{
    const QString fixed = m_context.state->messages.text(texts::AddonFixed);
    const auto &rows = model::addonTable();
    for (size_t i = 0; i < rows.size() && i < tooltips.size(); ++i)
        box(rows[i].id)->setToolTip(tooltips[i]);
    for (const model::FixedEntry &entry : model::fixedEntries())
        box(entry.id)->setToolTip(fixed);
}

void ObjectsTab::reload()
{
    // Drops unsaved ticks, so detection starts from the table's defaults and not from what the
    // user left on screen.
    setStartStates();
    load();
}

model::TabSave ObjectsTab::planSave(const model::ObjectsSettings &s, files::WaitObserver *waits)
{
    // Nothing on disk changes while the plan is made.
    const files::PathScan scan;
    model::TabSave save;
    QHash<QString, model::PlannedCatalogue> planned;
    save.plan.changes = model::planObjectsSave(
        *m_context.installation, s, m_view.enabled, [this](ObjectId id) { return m_names.value(id); }, &planned,
        &m_catalogues, waits);
    // Shown again from disk when the user keeps an outside change.
    m_seen.attachTo(save.plan, [this] { reload(); });
    // Once applied, these ticks were the user's decision; what the action
    // left on disk is shown in their place afterwards (showDiskState). An
    // action that stopped keeps them as changes still to save. The
    // catalogues written are known as the writes left them.
    save.plan.applied = [this, s, planned = std::move(planned),
                         remember = std::move(save.plan.applied)](const files::ApplyResult &result) {
        remember(result);
        m_settled = s;
        for (auto it = planned.cbegin(); it != planned.cend(); ++it) {
            const auto written = result.written.constFind(it.key());
            if (written != result.written.cend())
                m_catalogues.remember(it.key(), *written, it->commented, it->bytes, files::ExactLook::of(it.key()));
        }
    };
    return save;
}

void ObjectsTab::selectAllClicked()
{
    SetAllSpacecraft(m_controls.selectAll->isChecked());
}

void ObjectsTab::SetAllSpacecraft(bool value)
{
    // m_settled is left alone, so boxes that flip here count as changes still to save.
    for (const ObjectId id : model::switchableSpacecraft())
        box(id)->setChecked(value);
}

} // namespace ocm::widgets
