/*
 * Keeps the form context by reference, so it must outlive the tab.
 */
#include "simconfig/maintab.h"

namespace ocm::simconfig {

MainTab::MainTab(app::FormContext &context) : m_context(context) {}
void MainTab::load() {}
void MainTab::save() {}

} // namespace ocm::simconfig
