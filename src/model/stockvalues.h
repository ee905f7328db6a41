#pragma once

#include <vector>

namespace ocm::model {

// How a stock value is put into its control: as a user's edit would, so that
// the control's own reaction follows.
enum class StockKind {
    Text,        // set the text of a text box
    Check,       // check (number 1) or uncheck (number 0) a checkbox
    ListIndex,   // select item `number` of a drop-down list
    Position,    // move a scroll bar to `number`
    Select,      // check a radio button
    GroupIndex   // select item `number` of a radio group
};

struct StockValue
{
    const char *control;   // object name
    StockKind kind;
    const char *text;      // for Text
    int number;            // for Check, ListIndex, Position, GroupIndex
};

// The stock settings of the main tab, in the order they are set.
const std::vector<StockValue> &mainStockValues();
// The stock states of the objects tab's checkboxes, in the order they are set.
const std::vector<StockValue> &objectsStockValues();
// The stock settings of the Lua tab, in the order they are set, without the
// colour scheme.
const std::vector<StockValue> &luaStockValues();
// The stock colour scheme, for the Lua Kestrel Tools variants only.
const StockValue &colourSchemeStockValue();

} // namespace ocm::model
