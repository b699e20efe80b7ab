/*
 * Supplies the do-nothing defaults of the control base: each handler ignores its arguments and
 * returns 0, so a derived control overrides only those it takes part in.
 */
#include "api/render2d/VUICellControl.h"

int CVUICellControl::HitTest(POINT* /*point*/)
{
    return 0;
}

int CVUICellControl::StartDragging(unsigned int /*flags*/, POINT* /*point*/)
{
    return 0;
}

int CVUICellControl::Dragging(unsigned int /*flags*/, POINT* /*point*/)
{
    return 0;
}

int CVUICellControl::DClick(unsigned int /*flags*/, CPoint /*point*/)
{
    return 0;
}

int CVUICellControl::Reset()
{
    return 0;
}

int CVUICellControl::SetPosition(RECT* /*rect*/)
{
    return 0;
}

int CVUICellControl::Hide()
{
    return 0;
}

int CVUICellControl::Show()
{
    return 0;
}
