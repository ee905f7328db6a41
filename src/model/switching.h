#pragma once

#include "model/addontable.h"
#include "files/changeset.h"

#include <QString>

namespace ocm::model {

// What the switching operations read and set of one checkbox of the objects
// tab and of its Download label.
struct CheckState
{
    bool enabled = true;
    bool checked = false;
    bool downloadVisible = false;   // only ever raised, never lowered
};

// The catalogue text after the switch: unchecked turns every "#Ending" into
// "Ending"; checked then puts exactly one "#" before every "Ending".
QString switchEndings(QString text, bool checked);

// A folder add-on is installed when its marker file lies in the active place
// or in the parking folder. Installed: enabled, and checked exactly when it is
// active. Missing: unchecked, disabled, and its Download label shown.
void DetectFolderAddon(CheckState &box, const QString &exeDir, const AddonRow &row);

// Checked: brings the folder back from temp; unchecked: parks it in temp. The
// enabled state is not consulted. The move goes into `changes`, under the
// add-on's `name`: applying it leaves out a move without a source, and reports
// one that cannot be made (target exists, no temp).
void MoveFolderAddon(const CheckState &box, const QString &exeDir, const AddonRow &row, const QString &name,
                     files::ChangeSet &changes);

// Missing catalogue: disabled, checked state kept. Otherwise checked exactly
// when the text contains "#Ending". Never enables the checkbox. With `seen`,
// the catalogue is read (or found missing) through it, so that the stamp of
// what the load saw comes from the same one read.
void DetectEndingSwitch(CheckState &box, const QString &exeDir, const AddonRow &row,
                        files::SeenFiles *seen = nullptr);

// Puts into `changes` the catalogue of an enabled checkbox with its Ending
// entries commented out (checked) or active (unchecked). A disabled checkbox's
// catalogue is not opened. Raises FileError when the catalogue cannot be read.
void ApplyEndingSwitch(const CheckState &box, const QString &exeDir, const AddonRow &row,
                       files::ChangeSet &changes);

} // namespace ocm::model
