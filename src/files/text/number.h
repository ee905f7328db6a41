#pragma once

#include <QString>

#include "files/errors.h"

namespace ocm::files {

// Reads a decimal whole number the way the save checks do: optional leading
// spaces, an optional sign, decimal digits, nothing after them, within 32 bits.
// Anything else throws ConvertError naming the text.
int strToInt(const QString &text);

} // namespace ocm::files
