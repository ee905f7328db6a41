#pragma once

#include "app/formcontext.h"

class QLineEdit;

namespace ocm::simconfig {

// The main tab: loads the ten settings of orrerium.cfg into its controls and
// writes them back when BitBtn1 is pressed.
class MainTab
{
public:
    explicit MainTab(app::FormContext &context);
    void load();
    // Raises its errors (file errors, conversion errors) to the caller.
    void save();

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

    app::FormContext &m_context;
};

} // namespace ocm::simconfig
