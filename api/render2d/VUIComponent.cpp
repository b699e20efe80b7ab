/*
 * Spreads each call on a composite node over its child components, in index order. Input such as
 * presses, wheel and keys goes through FirstStop, so an earlier child can keep an event from later
 * ones. Drawing and state changes go through Every, so no component child is skipped whatever the
 * others answer. Subclasses override single methods and inherit this forwarding for the rest.
 */
#include "api/render2d/VUIComponent.h"

namespace vui_component {

// Calls op on every child in order and stops at the first result of 2 or more.
template <typename Op>
int FirstStop(CVUIComponent& self, Op op)
{
    // Holds the latest answer, not the largest: children answering 1 and then 0 give 0, where
    // Dragging gives 1. No component children give 0.
    int result = 0;
    for (int i = 0; i < self.GetComponentCount(); ++i) {
        CVUIComponent* child = self.GetUIComponent(i);
        // A child that is a composite node but no UI component comes back null from the
        // dynamic_cast; it is passed over without touching the result.
        if (child == nullptr)
            continue;
        result = op(*child);
        if (result >= 2)
            break;
    }
    return result;
}

// Calls op on every child regardless of results; the last result.
template <typename Op>
int Every(CVUIComponent& self, Op op)
{
    int result = 0;
    for (int i = 0; i < self.GetComponentCount(); ++i)
        if (CVUIComponent* child = self.GetUIComponent(i))
            result = op(*child);
    return result;
}

} // namespace vui_component

CVUIComponent::CVUIComponent(int componentId) : CVComposite(componentId) {}

CVUIComponent* CVUIComponent::GetUIComponent(int index)
{
    return dynamic_cast<CVUIComponent*>(GetComponent(index));
}

int CVUIComponent::Draw(CDC* dc)
{
    vui_component::Every(*this, [dc](CVUIComponent& c) { return c.Draw(dc); });
    return 2;
}

int CVUIComponent::Show(int show)
{
    vui_component::Every(*this, [show](CVUIComponent& c) { return c.Show(show); });
    return 2;
}

int CVUIComponent::HitTest(POINT* point)
{
    return vui_component::FirstStop(*this, [point](CVUIComponent& c) { return c.HitTest(point); });
}

int CVUIComponent::StartDragging(unsigned int flags, POINT* point)
{
    return vui_component::FirstStop(*this, [=](CVUIComponent& c) { return c.StartDragging(flags, point); });
}

int CVUIComponent::Dragging(unsigned int flags, POINT* point)
{
    // The loop condition ends the walk once a child answers 2 or more, and max keeps an earlier 1
    // from being lost to a later 0.
    int result = 0;
    for (int i = 0; i < GetComponentCount() && result < 2; ++i)
        if (CVUIComponent* child = GetUIComponent(i))
            result = std::max(result, child->Dragging(flags, point));
    return result;
}

int CVUIComponent::EndDragging(unsigned int flags, POINT* point)
{
    return vui_component::FirstStop(*this, [=](CVUIComponent& c) { return c.EndDragging(flags, point); });
}

int CVUIComponent::Wheel(unsigned int flags, short delta, CPoint point)
{
    return vui_component::FirstStop(*this, [=](CVUIComponent& c) { return c.Wheel(flags, delta, point); });
}

int CVUIComponent::KeyDown(unsigned int key, unsigned int repeat, unsigned int flags)
{
    return vui_component::FirstStop(*this, [=](CVUIComponent& c) { return c.KeyDown(key, repeat, flags); });
}

int CVUIComponent::DClick(unsigned int flags, CPoint point)
{
    return vui_component::FirstStop(*this, [=](CVUIComponent& c) { return c.DClick(flags, point); });
}

int CVUIComponent::IsSelected()
{
    return vui_component::FirstStop(*this, [](CVUIComponent& c) { return c.IsSelected(); });
}

int CVUIComponent::Select(POINT* point)
{
    return vui_component::FirstStop(*this, [point](CVUIComponent& c) { return c.Select(point); });
}

int CVUIComponent::UnSelectAll()
{
    return vui_component::FirstStop(*this, [](CVUIComponent& c) { return c.UnSelectAll(); });
}

int CVUIComponent::Leave()
{
    return vui_component::Every(*this, [](CVUIComponent& c) { return c.Leave(); });
}

int CVUIComponent::Enable(int enable)
{
    // The flag is only stored and passed on; the forwarding methods here do not test it, so a
    // component that must ignore input while disabled checks it in its own overrides.
    m_enabled = enable;
    vui_component::Every(*this, [enable](CVUIComponent& c) { return c.Enable(enable); });
    return 2;
}

int CVUIComponent::Reset()
{
    vui_component::Every(*this, [](CVUIComponent& c) { return c.Reset(); });
    return 0;
}

int CVUIComponent::Refresh()
{
    vui_component::Every(*this, [](CVUIComponent& c) { return c.Refresh(); });
    return 0;
}

int CVUIComponent::SetPosition(RECT* rect)
{
    // A null rect leaves the stored position alone but still reaches the children. They all get
    // the same rect, not a share of it.
    if (rect != nullptr)
        m_position = *rect;
    vui_component::Every(*this, [rect](CVUIComponent& c) { return c.SetPosition(rect); });
    return 0;
}

int CVUIComponent::WheelDown(unsigned int flags, CPoint point)
{
    return vui_component::FirstStop(*this, [=](CVUIComponent& c) { return c.WheelDown(flags, point); });
}

int CVUIComponent::Hide()
{
    vui_component::Every(*this, [](CVUIComponent& c) { return c.Hide(); });
    return 0;
}

int CVUIComponent::Update(CVSubject* subject, std::uint64_t packedId)
{
    int result = 0;
    vui_component::Every(*this, [&](CVUIComponent& c) {
        // The test is for exactly 2, so an answer of 12 does not count. The lambda's own 0 is
        // ignored, as the outcome travels through the captured result.
        if (c.Update(subject, packedId) == 2)
            result = 2;
        return 0;
    });
    return result;
}
