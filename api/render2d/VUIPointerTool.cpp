/*
 * Supplies default answers for pointer tools, with 0 meaning unhandled or nothing to let go; Show
 * answers 2 even if nothing changed.
 */
#include "api/render2d/VUIPointerTool.h"

CVUIPointerTool::CVUIPointerTool(CVView* view, int componentId) : CVUIComponent(componentId), m_pView(view) {}

int CVUIPointerTool::Show(int show)
{
    m_visible = show;
    m_enabled = show;
    return 2;
}

int CVUIPointerTool::Wheel(unsigned int /*flags*/, short /*delta*/, CPoint /*point*/)
{
    return 0;
}

int CVUIPointerTool::KeyDown(unsigned int /*key*/, unsigned int /*repeat*/, unsigned int /*flags*/)
{
    return 0;
}

int CVUIPointerTool::DClick(unsigned int /*flags*/, CPoint /*point*/)
{
    return 0;
}

int CVUIPointerTool::IsSelected()
{
    return m_enabled != 0 ? m_hitPart : 0;
}

int CVUIPointerTool::UnSelectAll()
{
    // While disabled, m_hitPart is kept here, so the old selection counts again once the tool is
    // enabled.
    if (m_enabled == 0 || m_hitPart == 0)
        return 0;
    m_hitPart = 0;
    return 2;
}
