/*
 * Binds the protocols part to its manager and core; both are references and must outlive it.
 */
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"

CVLayoutProtocols::CVLayoutProtocols(CVLayoutManager& manager, CVLayoutCore& core) : m_manager(manager), m_core(core) {}
