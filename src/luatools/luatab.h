#pragma once

#include "app/formcontext.h"

namespace ocm::luatools {

// The Lua tab: detects the installed Lua tools variant, shapes the tab for it,
// loads config.lua and the asteroid belt catalogue, and saves them (BitBtn3).
class LuaTab
{
public:
    explicit LuaTab(app::FormContext &context);
    void load();
    // Raises its errors to the caller.
    void save();

private:
    app::FormContext &m_context;
};

} // namespace ocm::luatools
