#pragma once

#include <optional>

#include "files/undo/changeset.h"
#include "files/wording.h"
#include "model/texts.h"

namespace ocm::model {

// A value that a save check refused: `message` (a text of the `Messages`
// section) is shown and, where the value is a number typed into a field,
// that field is marked. `field` names the
// field in the tab's own terms; -1 marks none.
struct Refusal
{
    files::Text<0> message = texts::InvalidValue;
    int field = -1;
};

// What a tab's save decided: the changes to apply, and the value a check
// refused, if any (the plan is then incomplete).
struct TabSave
{
    files::SavePlan plan;
    std::optional<Refusal> refused;
};

} // namespace ocm::model
