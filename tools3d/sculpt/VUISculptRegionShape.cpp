#include "sculpt/VUISculptRegionShape.h"

CVUISculptRegionShape::CVUISculptRegionShape(CVView* view, unsigned int attribute)
    : CVUIComponent(0), m_frame(view, this, attribute)
{
    m_visible = 0;
    Enable(1);
    Reset();
}

CVUISculptRegionShape::~CVUISculptRegionShape() = default;

int CVUISculptRegionShape::Show(int show)
{
    m_visible = show;
    return 2;
}

int CVUISculptRegionShape::Enable(int enable)
{
    m_enabled = enable;
    return 0;
}

int CVUISculptRegionShape::Reset()
{
    m_state = 0;
    return 0;
}

int CVUISculptRegionShape::StartDragging(unsigned int, POINT*) { return 0; }

int CVUISculptRegionShape::Dragging(unsigned int, POINT*) { return 0; }

int CVUISculptRegionShape::EndDragging(unsigned int, POINT*) { return 0; }

// No outline yet, so Escape has nothing to clear.
int CVUISculptRegionShape::KeyDown(unsigned int, unsigned int, unsigned int) { return 0; }

int CVUISculptRegionShape::IsSelected() { return IsValidToolAttribute() && m_enabled ? m_hit : 0; }

int CVUISculptRegionShape::UnSelectAll()
{
    m_hit = 0;
    return 2;
}

int CVUISculptRegionShape::Update(CVSubject*, std::uint64_t packedId)
{
    CVSculptFrame::Actions actions;
    actions.isShown = [this] { return m_visible; };
    actions.show = [this](int show) { Show(show); };
    actions.reset = [this] { Reset(); };
    actions.reproject = [] { return 0; }; // no outline to put back yet
    actions.elevenFollowsAttribute = true;
    return m_frame.Update(packedId, actions);
}
