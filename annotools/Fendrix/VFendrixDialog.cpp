/*
 * A scope object swaps the global resource handle around the base modal loop, so a return or an
 * exception out of it restores the earlier handle.
 */
#include "Fendrix/VFendrixDialog.h"

#include "Fendrix/FendrixEntry.h"
#include "ui/ResourceModule.h"

CVFendrixDialog::ResourceScope::ResourceScope() : m_previous(AfxGetResourceHandle())
{
    if (HINSTANCE library = GetFendrixInstance())
        AfxSetResourceHandle(library);
}

CVFendrixDialog::ResourceScope::~ResourceScope()
{
    AfxSetResourceHandle(m_previous);
}

INT_PTR CVFendrixDialog::DoModal()
{
    const ResourceScope scope;
    return CEXDialog::DoModal();
}
