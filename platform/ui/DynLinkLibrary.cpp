/*
 * Ties a module's place in the resource search to this record's lifetime.
 */
#include "ui/DynLinkLibrary.h"

#include "ui/detail/ResourceFolder.h"

CDynLinkLibrary::CDynLinkLibrary(HINSTANCE module) : m_module(module)
{
    ui::detail::JoinResourceSearch(module);
}

CDynLinkLibrary::~CDynLinkLibrary()
{
    ui::detail::LeaveResourceSearch(m_module);
}
