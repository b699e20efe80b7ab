/*
 * Stores references to a manager and a core that must outlive this object.
 */
#include "viewer/layout/manager/studies/VLayoutStudies.h"

CVLayoutStudies::CVLayoutStudies(CVLayoutManager& manager, CVLayoutCore& core) : m_manager(manager), m_core(core) {}
