/*
 * Leads from the core and its parts back to the whole 2D view. Each part holds a reference to the
 * core and reaches CV2DView through the private Whole(), as friends; library commands go the same
 * way to CmdExcute.
 */
#include "view2d/view/core/V2DViewCore.h"

#include "view2d/V2DView.h"

CV2DViewCore::CV2DViewCore(int kind) : CVView(kind) {}

CV2DViewCore::~CV2DViewCore() = default;

// The core is only ever the base of a whole view.
CV2DView& CV2DViewCore::Whole()
{
    return static_cast<CV2DView&>(*this);
}

int CV2DViewCore::ProcessCommand(UINT id)
{
    return Whole().CmdExcute(static_cast<int>(id));
}

CV2DView& CV2DViewGeometry::View() const
{
    return m_core.Whole();
}

CV2DView& CV2DViewServices::View() const
{
    return m_core.Whole();
}

CV2DView& CV2DViewCommands::View() const
{
    return m_core.Whole();
}

CV2DView& CV2DViewActions::View() const
{
    return m_core.Whole();
}

CV2DView& CV2DViewMouse::View() const
{
    return m_core.Whole();
}
