/*
 * Supplies the default value of each listed control as constant tables, one for each tab, with the
 * colour scheme as an entry of its own. The tables are built on first use and live until the
 * program ends. They name controls by string literals and touch none themselves; the caller
 * applies the entries in table order.
 */
#include "model/stockvalues.h"

namespace ocm::model {


namespace {

// Fields that a kind does not use get a neutral value: 0 for the number here, a null text in the
// two helpers below.
StockValue text(const char *control, const char *value)
{
    return {control, StockKind::Text, value, 0};
}

StockValue check(const char *control, bool checked)
{
    return {control, StockKind::Check, nullptr, checked ? 1 : 0};
}

StockValue number(const char *control, StockKind kind, int value)
{
    return {control, kind, nullptr, value};
}

} // namespace

// Each scroll bar entry follows the text box holding the matching value: "120" with position 120,
// and "1.0" with position 10. A changed default has to be changed in both entries. The radio
// button is written out in full, as selecting it needs neither text nor number.
const std::vector<StockValue> &mainStockValues()
{
    static const std::vector<StockValue> values{
        text("EditDir1", "extras-standard"),
        text("EditDir2", "extras"),
        text("EditDir3", ""),
        text("Edit2", "100"),
        text("Edit3", "100"),
        {"RadioButton1", StockKind::Select, nullptr, 0},
        text("EditScreenDir", ""),
        number("ComboBox1", StockKind::ListIndex, 0),
        text("EditStartScript", "start.orx"),
        text("EditDemoScript", "demo.orx"),
        text("Edit5", "120"),
        number("ScrollBar1", StockKind::Position, 120),
        text("Edit1", "1.0"),
        number("ScrollBar2", StockKind::Position, 10),
    };
    return values;
}

const std::vector<StockValue> &objectsStockValues()
{
    // The lambda runs once, during initialisation, which lets a constant vector be built in two
    // steps: the individually set boxes first, then a run that is all unchecked.
    static const std::vector<StockValue> values = [] {
        std::vector<StockValue> v{
            check("CheckBox1", false),  check("CheckBox2", true),   check("CheckBox17", false),
            check("CheckBox18", true),  check("CheckBox19", false), check("CheckBox20", false),
            check("CheckBox61", false), check("CheckBox62", false),
        };
        // Every spacecraft off, the fixed entries that stand for a mission
        // among them.
        for (const char *box : {"CheckBox9",  "CheckBox3",  "CheckBox23", "CheckBox24", "CheckBox25", "CheckBox26",
                                "CheckBox27", "CheckBox28", "CheckBox29", "CheckBox32", "CheckBox34", "CheckBox35",
                                "CheckBox36", "CheckBox37", "CheckBox39", "CheckBox40", "CheckBox41", "CheckBox42",
                                "CheckBox43", "CheckBox44", "CheckBox46", "CheckBox47", "CheckBox48", "CheckBox52",
                                "CheckBox54", "CheckBox55", "CheckBox56", "CheckBox57", "CheckBox58", "CheckBox59",
                                "CheckBox60"})
            v.push_back(check(box, false));
        return v;
    }();
    return values;
}

const std::vector<StockValue> &luaStockValues()
{
    static const std::vector<StockValue> values{
        check("CheckBox4", true),
        check("CheckBox5", false),
        check("CheckBox6", false),
        check("CheckBox11", false),
        check("CheckBox12", false),
        check("CheckBox7", false),
        check("CheckBox13", false),
        check("CheckBox8", false),
        check("CheckBox63", false),
        check("CheckBox14", true),
        check("CheckBox15", false),
        check("CheckBox16", false),
        number("ComboBox2", StockKind::ListIndex, 0),
        text("Edit4", "15"),
    };
    return values;
}

// Kept out of luaStockValues() so that a caller can apply the other Lua defaults without it. Items
// count from 0, so number 1 selects the second one.
const StockValue &colourSchemeStockValue()
{
    static const StockValue value{"RadioGroup1", StockKind::GroupIndex, nullptr, 1};
    return value;
}

} // namespace ocm::model
