#pragma once

#include <QString>

#include <vector>

#include "files/undo/changeset.h"
#include "model/messagetable.h"
#include "model/objects.h"
#include "model/refusal.h"
#include "model/switching.h"
#include "widgets/tabcontext.h"

class QCheckBox;
class QLabel;

namespace ocm::widgets {

// The controls of the objects tab: a checkbox for each object, with the
// Download link of an add-on that has one, and "Select all".
struct ObjectsControls
{
    struct Entry
    {
        model::ObjectId id;
        QCheckBox *box;
        QLabel *download = nullptr;
    };
    std::vector<Entry> entries;
    QCheckBox *selectAll;
};

// The objects tab: detects the add-ons at start and plans the switches that
// its Save button applies.
class ObjectsTab
{
public:
    // Puts the checkboxes into their start states.
    ObjectsTab(TabContext &context, ObjectsControls controls);

    // Which boxes are ticked.
    model::ObjectsSettings settings() const;
    // Ticks the boxes as a user would, disabled ones included.
    void show(const model::ObjectsSettings &settings);

    // What load() reads of the add-on folders and catalogues, before any
    // control is touched: the detection from `start`, the view it began with,
    // and the checkboxes' tooltips for what it found.
    struct Files
    {
        model::ObjectsView start;
        model::ObjectsView view;
        files::SeenFiles seen;
        model::CatalogueMemory catalogues;
        std::vector<QString> tooltips; // one for each row of the add-on table
    };
    // The file work of a load alone, so that it may run on another thread;
    // throws a catalogue's error. The tooltips are worded from `texts`.
    // `waits` hears of a wait for another program that holds a catalogue.
    static Files readFiles(const files::Installation &installation, const model::ObjectsView &start,
                           const model::MessageTable &texts, model::CatalogueMemory catalogues = {},
                           files::WaitObserver *waits = nullptr);

    void load();
    // Shows what readFiles() read; what it read from another start than the
    // tab shows now is read again.
    void load(Files files);
    // Shows the add-ons as they are on disk now: the start states, then a load.
    void reload();
    // After an action that may have changed files: every add-on checkbox the
    // user has not changed since it was last loaded or saved shows again what
    // is on disk (a folder whose move failed is ticked where it still is);
    // a checkbox changed and not saved keeps the user's tick.
    void showDiskState();
    // Gives every add-on checkbox a tooltip that says why it is greyed (the
    // add-on is not installed) or where its files are now: in extras, parked
    // in temp, or the catalogue files.
    void showWhereFilesAre();
    // What a save of `settings` changes: the folder moves and catalogue
    // rewrites of every row, in the table's order. Writes nothing; throws its
    // errors. It touches no widget, so that it may run off the window's
    // thread while the window takes no other action (the add-ons are named
    // as their checkboxes were captioned at the last load); `waits` hears of
    // a wait for another program that holds a catalogue it reads.
    model::TabSave planSave(const model::ObjectsSettings &settings, files::WaitObserver *waits = nullptr);
    // "Select all" was clicked.
    void selectAllClicked();
    // Sets every switchable spacecraft checkbox, disabled ones included.
    void SetAllSpacecraft(bool value);

private:
    QCheckBox *box(model::ObjectId id) const;
    // The view on the boxes: ticks, enabled states and Download links.
    void showView(const model::ObjectsView &view);
    void setStartStates();
    // Takes the checkboxes' captions as the names of their add-ons.
    void takeNames();
    // The tooltips showWhereFilesAre() gives, one for each row of the add-on
    // table in its order, for checkboxes enabled as `enabled` says; any
    // thread.
    static std::vector<QString> whereFilesAre(const files::Installation &installation,
                                              const model::ObjectsSettings &enabled, const model::MessageTable &texts);
    void showTooltips(const std::vector<QString> &tooltips);
    // What a load detects from: the view shown, with the boxes' ticks.
    model::ObjectsView loadStart() const;

    TabContext &m_context;
    ObjectsControls m_controls;
    model::ObjectsView m_view;               // what detection found
    QHash<model::ObjectId, QString> m_names; // what the user calls each add-on
    // The ticks last read from disk or handed to a save: a box that differs
    // from its tick here was changed by the user since.
    model::ObjectsSettings m_settled;
    files::SeenFiles m_seen; // add-on folders and catalogues as they were at load time
    // What the catalogues held when last read or written: showing the disk
    // again after an action reads only those that changed since.
    model::CatalogueMemory m_catalogues;
};

} // namespace ocm::widgets
