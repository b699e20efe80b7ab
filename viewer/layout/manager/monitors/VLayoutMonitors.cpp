/*
 * Ties the monitors object to a manager and a core, held by reference, which must outlive it.
 */
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"

CVLayoutMonitors::CVLayoutMonitors(CVLayoutManager& manager, CVLayoutCore& core) : m_manager(manager), m_core(core) {}
