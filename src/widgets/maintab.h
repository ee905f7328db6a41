#pragma once

#include "files/changeset.h"
#include "widgets/tabcontext.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class QScrollBar;

namespace ocm::widgets {

// The controls of the main tab, under their designer names.
struct MainControls
{
    QLineEdit *EditDir1, *EditDir2, *EditDir3;
    QLineEdit *Edit2, *Edit3;
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3;
    QLineEdit *EditScreenDir;
    QComboBox *ComboBox1;
    QLineEdit *EditStartScript, *EditDemoScript;
    QLineEdit *Edit5, *Edit1;
    QScrollBar *ScrollBar1, *ScrollBar2;
};

// The main tab: loads the ten settings of orrerium.cfg into its controls and
// writes them back when BitBtn1 is pressed.
class MainTab
{
public:
    MainTab(TabContext &context, const MainControls &controls);
    void load();
    // What BitBtn1 writes: the new orrerium.cfg, or nothing when a check
    // refused a value (after showing why). Writes nothing itself; raises its
    // errors (file errors, conversion errors) to the caller.
    files::SavePlan planSave();

private:
    QString cfgPath() const;
    // A numeric field checked at saving: false (after showing Message2 and
    // marking the field) when it is empty or outside [low, high]; a text that
    // is not a whole number raises ConvertError.
    bool checkRange(QLineEdit *field, int low, int high) const;
    // The scroll bars take the values read; they react only when their
    // position really changes.
    void takeRotation();
    void takeMouseSensitivity();

    TabContext &m_context;
    MainControls m_controls;
    files::SeenFiles m_seen;   // orrerium.cfg as the load saw it
};

} // namespace ocm::widgets
