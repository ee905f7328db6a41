/*
 * Joins the four floors' `all` arrays into one list of pointers, files first and app last, owning
 * none of them.
 */
#pragma once

#include <vector>

#include "app/texts.h"
#include "files/texts.h"
#include "model/texts.h"
#include "widgets/texts.h"

namespace ocm::testsupport {

// Every text the program words itself, from each floor's texts.h.
inline std::vector<const files::TextKey *> everyText()
{
    std::vector<const files::TextKey *> texts;
    // A text reaches the list only through its floor's `all`; duplicates would be kept.
    texts.insert(texts.end(), std::begin(files::texts::all), std::end(files::texts::all));
    texts.insert(texts.end(), std::begin(model::texts::all), std::end(model::texts::all));
    texts.insert(texts.end(), std::begin(widgets::texts::all), std::end(widgets::texts::all));
    texts.insert(texts.end(), std::begin(app::texts::all), std::end(app::texts::all));
    return texts;
}

} // namespace ocm::testsupport
