/*
 * Finds out how each add-on is switched and plans the changes that switch it, by one of two means:
 * moving a folder between an active and a parked place, or commenting the Ending lines of a
 * catalogue out or in. detectObjects and planObjectsSave walk the same add-on table and choose by
 * the row's kind. For catalogues, a ticked box means the Ending lines are commented out.
 * CatalogueMemory carries what detection read over to the planning, which can then use the kept
 * bytes of a file that still looks the same.
 */
#include "model/switching.h"

#include <optional>

#include "files/text/linelist.h"
#include "files/timing.h"

namespace ocm::model {

using namespace ocm::files;

namespace {

const QString kCommented = QStringLiteral("#Ending");
const QString kActive = QStringLiteral("Ending");

using files::isRegularFile;

} // namespace

QString switchEndings(QString text, bool checked)
{
    // The # is taken off first since #Ending itself contains Ending: going straight to the second
    // replacement would turn it into ##Ending. This way a text whose endings are all #Ending comes
    // out the same when checked.
    text.replace(kCommented, kActive);
    if (checked)
        text.replace(kActive, kCommented);
    return text;
}

void DetectFolderAddon(CheckState &box, const files::Installation &installation, const AddonRow &row)
{
    // The active copy decides the tick when both copies exist. With a parked copy alone the box is
    // enabled but unticked.
    const bool active = isRegularFile(activeFilePath(installation, row));
    if (active || isRegularFile(parkedFilePath(installation, row))) {
        box.enabled = true;
        box.checked = active;
    } else {
        box.checked = false;
        box.enabled = false;
        if (row.downloadPage)
            box.downloadVisible = true;
    }
}

void MoveFolderAddon(const CheckState &box, const files::Installation &installation, const AddonRow &row,
                     const QString &name, files::ChangeSet &changes)
{
    const QString active = activeFolderPath(installation, row);
    const QString parked = parkedFolderPath(installation, row);
    // An add-on that is in extras already is switched on, whatever copy is
    // parked besides: that move would only fail on the folder in its way.
    if (box.checked && files::pathOccupied(active))
        return;
    if (box.checked)
        changes.moveFolder(parked, active, name);
    else
        changes.moveFolder(active, parked, name);
}

// One commented line is enough, so a catalogue with both commented and active endings reads as
// ticked.
bool hasCommentedEnding(const files::LineList &catalogue)
{
    for (qsizetype i = 0; i < catalogue.count(); ++i) {
        if (catalogue.line(i).contains(kCommented))
            return true;
    }
    return false;
}

void CatalogueMemory::remember(const QString &path, const files::FileState &look, bool commented,
                               const std::optional<QByteArray> &bytes, const std::optional<files::ExactLook> &exact)
{
    if (!look.isFile()) {
        m_known.remove(path);
        return;
    }
    Known known{look, commented, std::nullopt, {}};
    // The bytes are kept only if three sizes agree: the bytes read, the state from the read and
    // the exact look. A file of 500 bytes at the exact look that has grown to 600 by the read
    // fails this and keeps just the commented flag, as does one above kLargestKept.
    if (bytes && exact && bytes->size() == look.size && exact->size == look.size && look.size <= kLargestKept) {
        known.bytes = bytes;
        known.exact = *exact;
    }
    m_known.insert(path, known);
}

std::optional<bool> CatalogueMemory::recall(const QString &path, const files::FileState &now) const
{
    const auto known = m_known.constFind(path);
    if (known == m_known.cend() || !now.isFile() || now.size != known->look.size
        || now.modified != known->look.modified)
        return std::nullopt;
    return known->commented;
}

// Asks for an equal ExactLook, not just size and time as recall does, because these bytes become
// the base of a rewritten catalogue. The stored look goes with them so that the planned write can
// be given the state they belong to.
std::optional<std::pair<files::FileState, QByteArray>>
CatalogueMemory::recallBytes(const QString &path, const std::optional<files::ExactLook> &now) const
{
    const auto known = m_known.constFind(path);
    if (known == m_known.cend() || !known->bytes || !now || !(*now == known->exact))
        return std::nullopt;
    return std::make_pair(known->look, *known->bytes);
}

void DetectEndingSwitch(CheckState &box, const files::Installation &installation, const AddonRow &row,
                        files::SeenFiles *seen, CatalogueMemory *memory, files::WaitObserver *waits)
{
    const QString file = activeFilePath(installation, row);
    const files::FileState now = files::FileState::of(file, false);
    // A missing catalogue disables the box and leaves its tick as it was; seen is still told of
    // the path.
    if (!now.isFile()) {
        if (seen)
            seen->see(file);
        box.enabled = false;
        return;
    }
    // With seen given, the file goes through seen->read, so the shortcut by memory applies only
    // without it.
    if (!seen && memory) {
        if (const std::optional<bool> known = memory->recall(file, now)) {
            box.checked = *known;
            return;
        }
    }
    QByteArray bytes;
    files::FileState read;
    // Taken before the read: a change meanwhile leaves the bytes unused.
    const std::optional<files::ExactLook> exact = memory ? files::ExactLook::of(file) : std::nullopt;
    if (seen)
        bytes = seen->read(file, &read, waits);
    else
        read = files::FileState::read(file, bytes, waits);
    box.checked = hasCommentedEnding(files::LineList::fromBytes(bytes));
    // Stores the state from the read, not the earlier now, so that the flag and the state describe
    // the same contents.
    if (memory)
        memory->remember(file, read, box.checked, bytes, exact);
}

void ApplyEndingSwitch(const CheckState &box, const files::Installation &installation, const AddonRow &row,
                       files::ChangeSet &changes, QHash<QString, PlannedCatalogue> *planned,
                       const CatalogueMemory *memory, files::WaitObserver *waits)
{
    if (!box.enabled)
        return;
    const QString file = files::timing::timed("planned: paths", [&] { return activeFilePath(installation, row); });
    QByteArray bytes;
    files::FileState read;
    files::LineList list = files::timing::timed("planned: catalogues read", [&] {
        if (const auto known = memory ? memory->recallBytes(file, files::ExactLook::of(file)) : std::nullopt) {
            read = known->first;
            bytes = known->second;
        } else {
            read = files::FileState::read(file, bytes, waits);
        }
        return files::LineList::fromBytes(bytes);
    });
    const files::timing::Stretch t("planned: endings switched");
    const QString before = list.text();
    const QString after = switchEndings(before, box.checked);
    list.setText(after);
    // An Ending line switched is a changed line: the writer need not compare
    // the catalogue's bytes with the old ones first. A small catalogue is
    // written from its bytes, which are then cached as its contents.
    PlannedCatalogue written{hasCommentedEnding(list), std::nullopt};
    files::Producer produce;
    if (bytes.size() <= CatalogueMemory::kLargestKept) {
        written.bytes = list.toBytes();
        produce = files::Producer::of(*written.bytes);
    } else {
        // The list is moved away here, which is why its commented state is worked out before.
        produce = files::LineList::producer(std::move(list));
    }
    if (planned)
        planned->insert(file, written);
    // A catalogue already in the wanted state is passed on too, with markDiffers(false).
    changes.writeFile(file, std::move(produce.markDiffers(after != before)), read);
}

// Gives add-on rows their state before detection. Fixed entries stay disabled with the tick from
// their table, as detectObjects visits add-on rows only.
ObjectsView startObjectsView()
{
    ObjectsView view;
    for (const AddonRow &row : addonTable()) {
        view.enabled[row.id] = true;
        view.checked[row.id] = false;
    }
    for (const FixedEntry &entry : fixedEntries()) {
        view.enabled[entry.id] = false;
        view.checked[entry.id] = entry.checked;
    }
    return view;
}

ObjectsView detectObjects(const files::Installation &installation, ObjectsView view, files::SeenFiles *seen,
                          CatalogueMemory *memory, files::WaitObserver *waits)
{
    for (const AddonRow &row : addonTable()) {
        // The box starts from the view, so a field the detector does not touch, such as the tick
        // of a missing catalogue, goes back unchanged.
        CheckState box{view.enabled[row.id], view.checked[row.id], view.downloadShown[row.id]};
        if (row.kind == AddonKind::Folder) {
            if (seen) {
                seen->see(activeFolderPath(installation, row));
                seen->see(parkedFolderPath(installation, row));
            }
            DetectFolderAddon(box, installation, row);
        } else {
            DetectEndingSwitch(box, installation, row, seen, memory, waits);
        }
        view.enabled[row.id] = box.enabled;
        view.checked[row.id] = box.checked;
        view.downloadShown[row.id] = box.downloadVisible;
    }
    return view;
}

files::ChangeSet planObjectsSave(const files::Installation &installation, const ObjectsSettings &checked,
                                 const ObjectsSettings &enabled, const std::function<QString(ObjectId)> &name,
                                 QHash<QString, PlannedCatalogue> *planned, const CatalogueMemory *memory,
                                 files::WaitObserver *waits)
{
    files::ChangeSet changes;
    for (const AddonRow &row : addonTable()) {
        const CheckState box{enabled[row.id], checked[row.id], false};
        if (row.kind == AddonKind::Folder)
            MoveFolderAddon(box, installation, row, name(row.id), changes);
        else
            ApplyEndingSwitch(box, installation, row, changes, planned, memory, waits);
    }
    return changes;
}

// The spacecraft loop relies on Mir to Zond3 being one unbroken run in ObjectId: a value added
// between them is cleared too, while those from Chandra on keep what was passed in.
ObjectsSettings stockObjectsSettings(ObjectsSettings s)
{
    using enum ObjectId;
    for (const ObjectId id : {SunFlares, KuiperBelt, IoVolcanoes, SpaceLift, OortCloud, HighlightSaturnRings})
        s[id] = false;
    for (const ObjectId id : {JupiterRings, JupiterClouds})
        s[id] = true;
    // Every spacecraft off, the fixed entries that stand for a mission among them.
    for (int i = int(Mir); i <= int(Zond3); ++i)
        s[ObjectId(i)] = false;
    return s;
}

} // namespace ocm::model
