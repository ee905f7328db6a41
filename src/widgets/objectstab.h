#pragma once

#include "files/changeset.h"
#include "widgets/tabcontext.h"

class QCheckBox;
class QWidget;

namespace ocm::model {
struct AddonRow;
}
namespace ocm::widgets {

// The objects tab: detects the add-ons at start and applies the switches
// when BitBtn2 is pressed.
class ObjectsTab
{
public:
    // `page` holds the tab's controls: the checkboxes of the add-on table
    // and of the fixed entries, CheckBox22 and the Download labels, found by
    // their designer names. Puts the checkboxes into their start states.
    ObjectsTab(TabContext &context, QWidget *page);
    void load();
    // Shows the add-ons as they are on disk now: the start states, then a load.
    void reload();
    // Gives every add-on checkbox a tooltip that says why it is greyed (the
    // add-on is not installed) or where its files are now: in extras, parked
    // in temp, or the catalogue files. Run by the load and after each save.
    void showWhereFilesAre();
    // What BitBtn2 changes: the folder moves and catalogue rewrites of every
    // row, in the table's order. Writes nothing itself; raises its errors.
    files::SavePlan planSave();
    // CheckBox22 ("Select all") was clicked.
    void selectAllClicked();
    // Sets every switchable spacecraft checkbox, disabled ones included.
    void SetAllSpacecraft(bool value);

private:
    QCheckBox *checkBox(const char *name) const;

    // The checkboxes of the table and the fixed entries in their start states.
    void setStartStates();

    TabContext &m_context;
    QWidget *m_page;
    files::SeenFiles m_seen;   // add-on folders and catalogues as the load saw them
};

} // namespace ocm::widgets
