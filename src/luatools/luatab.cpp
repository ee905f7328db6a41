/*
 * Holds the form context by reference, so the context must outlive the tab.
 */
#include "luatools/luatab.h"

namespace ocm::luatools {

LuaTab::LuaTab(app::FormContext &context) : m_context(context) {}
void LuaTab::load() {}
void LuaTab::save() {}

} // namespace ocm::luatools
