#pragma once

#include <QStringList>

#include "model/objects.h"

namespace ocm::testsupport {

// The designer name of the objects tab's checkbox for `id` ("CheckBox17").
const char *checkBoxOf(model::ObjectId id);

// The designer names of the switchable spacecraft, in the order Select all sets them.
QStringList switchableSpacecraftNames();

} // namespace ocm::testsupport
