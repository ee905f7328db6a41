#pragma once

#include <span>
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
    // Appended one by one: GCC 12 takes a range insert of these arrays for
    // an overflow (-Wstringop-overflow).
    using Floor = std::span<const files::TextKey *const>;
    for (const Floor floor :
         {Floor(files::texts::all), Floor(model::texts::all), Floor(widgets::texts::all), Floor(app::texts::all)}) {
        for (const files::TextKey *text : floor)
            texts.push_back(text);
    }
    return texts;
}

} // namespace ocm::testsupport
