#include "api/render2d/VView.h"

#include "api/framework/VFunctionUnit.h"

void CVView::GetFUName(CString& name)
{
    name = m_parentFU != nullptr ? m_parentFU->GetFUName() : CString();
}
