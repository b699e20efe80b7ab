// The unit view's commands: the colon path popups' commands go to the colon unit's tools.
#include "units3d/colon/V3DUnitColonTools.h"
#include "units3d/view/V3DUnitView.h"

int CV3DUnitView::ProcessCommand(UINT id)
{
    return m_colon != nullptr ? m_colon->Command(id) : 0;
}
