#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;
class QVBoxLayout;

namespace ocm::widgets {

// A titled group of mutually exclusive choices addressed by an item index,
// where -1 means that no choice is selected. The buttons are created from a
// list of texts and stacked from top to bottom.
class RadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    explicit RadioGroup(QWidget *parent = nullptr);

    // Replaces the choices by one radio button per text, named
    // objectName() + "Item" + n. The selection survives when its index still
    // exists, otherwise it becomes -1.
    void setItems(const QStringList &items);
    QStringList items() const;

    int itemIndex() const { return m_index; }
    // -1 (or anything below) clears the selection; an index beyond the last
    // choice selects the last one.
    void setItemIndex(int index);

signals:
    // Emitted whenever the selection changes, by the user or by code.
    void itemIndexChanged(int index);

private:
    void buttonToggled(int id, bool checked);

    QButtonGroup *m_group;
    QVBoxLayout *m_layout;
    QList<QRadioButton *> m_buttons;
    int m_index = -1;
};

} // namespace ocm::widgets
