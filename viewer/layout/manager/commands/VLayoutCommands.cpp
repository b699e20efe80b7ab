/*
 * Keeps references to the manager and the core, so both must outlive the object.
 */
#include "viewer/layout/manager/commands/VLayoutCommands.h"

CVLayoutCommands::CVLayoutCommands(CVLayoutManager& manager, CVLayoutCore& core) : m_manager(manager), m_core(core) {}
