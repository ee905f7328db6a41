/*
 * Keeps a selection index in step with a column of exclusive radio buttons. Each button's id in
 * the button group is its position in the list, so a toggle reported by the group gives the new
 * index directly. Selecting goes through the button and comes back in buttonToggled(), while
 * clearing and rebuilding set the index themselves and emit the signal.
 */
#include "widgets/radiogroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace ocm::widgets {

RadioGroup::RadioGroup(QWidget *parent)
    : QGroupBox(parent), m_group(new QButtonGroup(this)), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(10, 2, 10, 2);
    m_layout->setSpacing(0);
    // The stretch stays last, since setItems() inserts button n at position n before it, and so
    // holds the buttons at the top.
    m_layout->addStretch(1);
    connect(m_group, &QButtonGroup::idToggled, this, &RadioGroup::buttonToggled);
}

void RadioGroup::setItems(const QStringList &items)
{
    // With index 2 selected, two new items give -1 and four give 2; -1 stays -1.
    const int keep = m_index < items.size() ? m_index : -1;
    for (QRadioButton *button : std::as_const(m_buttons)) {
        m_group->removeButton(button);
        delete button;
    }
    m_buttons.clear();

    for (int n = 0; n < items.size(); ++n) {
        auto *button = new QRadioButton(items.at(n), this);
        button->setObjectName(objectName() + QStringLiteral("Item") + QString::number(n));
        m_group->addButton(button, n);
        m_layout->insertWidget(n, button);
        m_buttons.append(button);
    }

    if (keep >= 0) {
        // Same index as before: check it again without reporting a change.
        const QSignalBlocker blocker(m_group);
        m_buttons.at(keep)->setChecked(true);
    }
    if (keep != m_index) {
        m_index = keep;
        emit itemIndexChanged(m_index);
    }
}

QStringList RadioGroup::items() const
{
    QStringList texts;
    texts.reserve(m_buttons.size());
    for (const QRadioButton *button : m_buttons)
        texts.append(button->text());
    return texts;
}

void RadioGroup::setItemIndex(int index)
{
    // With three buttons 5 becomes 2; with none any index from 0 up becomes -1.
    if (index >= m_buttons.size())
        index = int(m_buttons.size()) - 1;
    if (index < -1)
        index = -1;
    if (index == m_index)
        return;

    if (index >= 0) {
        // The button group's toggle reports the new index.
        m_buttons.at(index)->setChecked(true);
        return;
    }

    // An exclusive group refuses to uncheck its last checked button, so the
    // exclusivity is lifted for the moment of clearing.
    {
        const QSignalBlocker blocker(m_group);
        m_group->setExclusive(false);
        for (QRadioButton *button : std::as_const(m_buttons))
            button->setChecked(false);
        m_group->setExclusive(true);
    }
    m_index = -1;
    emit itemIndexChanged(m_index);
}

void RadioGroup::buttonToggled(int id, bool checked)
{
    // Going from 0 to 2 toggles both buttons; only the checked one counts, so one change is
    // reported.
    if (!checked || id == m_index)
        return;
    m_index = id;
    emit itemIndexChanged(m_index);
}

} // namespace ocm::widgets
