#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

#include "files/text/linelist.h"
#include "files/undo/changeset.h"
#include "model/addontable.h"

namespace ocm::model {

// What the switching operations read and set of one checkbox of the objects
// tab and of its Download label.
struct CheckState
{
    bool enabled = true;
    bool checked = false;
    bool downloadVisible = false; // only ever set, never cleared
};

// The catalogue text after the switch: unchecked turns every "#Ending" into
// "Ending"; checked then puts exactly one "#" before every "Ending".
QString switchEndings(QString text, bool checked);

// A folder add-on is installed when its marker file lies in the active place
// or in the parking folder. Installed: enabled, and checked exactly when it is
// active. Missing: unchecked, disabled, and its Download label shown.
void DetectFolderAddon(CheckState &box, const files::Installation &installation, const AddonRow &row);

// Checked: brings the folder back from temp; unchecked: parks it in temp. The
// enabled state is not consulted. The move goes into `changes`, under the
// add-on's `name`: applying it leaves out a move without a source, and reports
// one that cannot be made (target exists, no temp).
void MoveFolderAddon(const CheckState &box, const files::Installation &installation, const AddonRow &row,
                     const QString &name, files::ChangeSet &changes);

// Whether a line of the catalogue holds "#Ending".
bool hasCommentedEnding(const files::LineList &catalogue);

// What detection knows of catalogues without reading them: for each, whether
// it holds "#Ending", under the look of the file (size and time) that answer
// was found with. A catalogue that still looks the same is trusted, as the
// check for outside changes trusts an unchanged time. The bytes of a small
// catalogue are kept too, for the save's plan, but only under the file's
// exact look, which any rewrite changes.
class CatalogueMemory
{
public:
    // The largest catalogue whose bytes are kept.
    static constexpr qint64 kLargestKept = qint64(256) << 10;

    // `bytes`, when given with the `exact` look taken before they were read
    // (or after they were written), are what the file holds.
    void remember(const QString &path, const files::FileState &look, bool commented,
                  const std::optional<QByteArray> &bytes = std::nullopt,
                  const std::optional<files::ExactLook> &exact = std::nullopt);
    // The answer for `path` when `now` is the look it was remembered with.
    std::optional<bool> recall(const QString &path, const files::FileState &now) const;
    // The look and bytes remembered for `path` when `now` is exactly the look
    // they were remembered with.
    std::optional<std::pair<files::FileState, QByteArray>>
    recallBytes(const QString &path, const std::optional<files::ExactLook> &now) const;

private:
    struct Known
    {
        files::FileState look;
        bool commented;
        std::optional<QByteArray> bytes;
        files::ExactLook exact;
    };
    QHash<QString, Known> m_known;
};

// What a save plan writes to a catalogue: whether it then holds "#Ending",
// and its bytes where they are small enough to remember.
struct PlannedCatalogue
{
    bool commented = false;
    std::optional<QByteArray> bytes;
};

// Missing catalogue: disabled, checked state kept. Otherwise checked exactly
// when the text contains "#Ending". Never enables the checkbox. With `seen`,
// the catalogue is read (or found missing) through it, so that the state
// recorded for the load comes from that same read. Without it, a catalogue
// that `memory` knows in its present look is not read. Whatever is read is
// remembered in `memory`. `waits` hears of a wait for another program that
// holds the catalogue.
void DetectEndingSwitch(CheckState &box, const files::Installation &installation, const AddonRow &row,
                        files::SeenFiles *seen = nullptr, CatalogueMemory *memory = nullptr,
                        files::WaitObserver *waits = nullptr);

// Puts into `changes` the catalogue of an enabled checkbox with its Ending
// entries commented out (checked) or active (unchecked). A disabled checkbox's
// catalogue is not opened. Throws FileError when the catalogue cannot be read.
// With `planned`, notes for the catalogue what it holds once written. A
// catalogue whose bytes `memory` holds for its present look is not read.
// `waits` hears of a wait for another program that holds the catalogue.
void ApplyEndingSwitch(const CheckState &box, const files::Installation &installation, const AddonRow &row,
                       files::ChangeSet &changes, QHash<QString, PlannedCatalogue> *planned = nullptr,
                       const CatalogueMemory *memory = nullptr, files::WaitObserver *waits = nullptr);

// What the objects tab shows of each of its checkboxes.
struct ObjectsView
{
    ObjectsSettings checked;
    ObjectsSettings enabled;
    ObjectsSettings downloadShown; // the add-on's Download link

    bool operator==(const ObjectsView &) const = default;
};

// What a new objects tab shows before its first load: every add-on enabled
// and unticked, each fixed entry greyed with its own tick.
ObjectsView startObjectsView();

// Detects every row of the add-on table in order, starting from what the tab
// shows (`view`). With `seen`, records there the state of each folder and
// catalogue at load time, reading every catalogue; without it, `memory` saves
// reading the catalogues it knows unchanged. Throws FileError when a
// catalogue cannot be read; `waits` hears of waits as for DetectEndingSwitch.
ObjectsView detectObjects(const files::Installation &installation, ObjectsView view, files::SeenFiles *seen,
                          CatalogueMemory *memory = nullptr, files::WaitObserver *waits = nullptr);

// What the objects save changes: the folder moves and catalogue rewrites of
// every row, in the table's order, for the ticks in `checked`; a catalogue
// whose checkbox is not `enabled` is not opened. `name` is what the user
// calls an add-on, for the report of a move that failed. Throws FileError
// when a catalogue cannot be read. With `planned`, notes for each catalogue
// written what it holds once written; `memory` spares reads and `waits`
// hears of waits as for ApplyEndingSwitch.
files::ChangeSet planObjectsSave(const files::Installation &installation, const ObjectsSettings &checked,
                                 const ObjectsSettings &enabled, const std::function<QString(ObjectId)> &name,
                                 QHash<QString, PlannedCatalogue> *planned = nullptr,
                                 const CatalogueMemory *memory = nullptr, files::WaitObserver *waits = nullptr);

// The stock settings: every add-on and spacecraft the settings file keeps
// set as in a new installation; the fixed entries it does not keep stay as
// in `current`.
ObjectsSettings stockObjectsSettings(ObjectsSettings current);

} // namespace ocm::model
