#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

namespace ocm::files {
class LanguageFile;
}
namespace ocm::widgets {

// One fixed text of the interface: where the language file holds it, its
// English default, the control that shows it and what the program adds.
struct Caption
{
    const char *section;
    const char *key;
    const char *englishDefault; // nullptr: supplied at run time (see applyCaptions)
    const char *control;        // objectName; nullptr: the key names the control
    const char *prefix;
    const char *suffix;
};

const std::vector<Caption> &captionTable();

// The items of a choice list: the language-file keys `<list>Item1`... with
// their English defaults, in item order.
struct ItemList
{
    const char *control;
    std::vector<const char *> englishDefaults;
};
const std::vector<ItemList> &itemLists();

// Sets every caption and list item below `root` from the language file.
// `runtimeDefaults` supplies the defaults the table leaves open (by key).
// Afterwards every input with a buddy label carries that label's text as its
// accessible name.
void applyCaptions(QWidget *root, const files::LanguageFile &language,
                   const QHash<QString, QString> &runtimeDefaults = {});

// The description of the settings-file dialogs' single filter, e.g.
// "Configuration files (*.cfg)".
QString dialogFilter(const files::LanguageFile &language);

} // namespace ocm::widgets
