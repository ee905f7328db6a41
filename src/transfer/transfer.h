#pragma once

#include "app/formcontext.h"

class QWidget;

namespace ocm::transfer {

class SettingsFile;
struct SettingsSection;
struct StockValue;

// The settings tab: export to and import from a settings file, and restore
// of the stock settings.
class Transfer
{
public:
    explicit Transfer(app::FormContext &context);
    void exportSettings();    // Button4
    void importSettings();    // Button3
    void restoreDefaults();   // BitBtn4

private:
    // The Lua tab takes part when a Lua tools variant with the full set of
    // settings was found: the notice label below the tab stays hidden then.
    bool luaSectionApplies() const;
    // The colour scheme belongs to the Lua Kestrel Tools variants only.
    bool colourSchemeApplies() const;

    void writeSection(SettingsFile &file, const SettingsSection &section, bool withColourScheme) const;
    void readSection(const SettingsFile &file, const SettingsSection &section, bool withColourScheme) const;
    void applyStock(const StockValue &value) const;

    template<class Control>
    Control *control(const char *name) const;

    app::FormContext &m_context;
};

} // namespace ocm::transfer
