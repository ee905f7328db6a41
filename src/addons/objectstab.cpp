/*
 * Binds the objects tab to its form context, which must outlive it.
 */
#include "addons/objectstab.h"

namespace ocm::addons {

ObjectsTab::ObjectsTab(app::FormContext &context) : m_context(context) {}
void ObjectsTab::load() {}
void ObjectsTab::save() {}
void ObjectsTab::selectAllClicked() {}

} // namespace ocm::addons
