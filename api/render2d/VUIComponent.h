// The base of every UI component: a composite node whose events go to its children in child
// order. Loop operations stop at the first result of 2 or more ("first-stop"); Dragging keeps
// the largest result. A component owns its children.
#pragma once

#include "api/framework/VComposite.h"
#include "api/host/CorbantExport.h"
#include "api/render2d/IVUI.h"

#include <cstdint>

class CVSubject;

class CORBANT_EXPORT CVUIComponent : public IVUI, public CVComposite {
public:
    explicit CVUIComponent(int componentId);
    ~CVUIComponent() override = default;

    int Draw(CDC* dc) override;
    int Show(int show) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Wheel(unsigned int flags, short delta, CPoint point) override;
    int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags) override;
    int DClick(unsigned int flags, CPoint point) override;
    int IsSelected() override;
    int Select(POINT* point) override;
    int UnSelectAll() override;
    int Leave() override;
    int Enable(int enable) override;
    int Reset() override;
    int Refresh() override;
    int SetPosition(RECT* rect) override;
    CRect GetPosition() override { return m_position; }
    virtual int IsVisible() const { return m_visible; }
    virtual int WheelDown(unsigned int flags, CPoint point);
    virtual int Hide();
    // 2 when a child answered exactly 2, else 0; every child is told.
    virtual int Update(CVSubject* subject, std::uint64_t packedId);

    // The component part of child index, null when there is none or it is no component.
    CVUIComponent* GetUIComponent(int index);
    int IsEnabled() const { return m_enabled; }
    int GetDraggingFlag() const { return m_dragging; }
    void SetDraggingFlag(int flag) { m_dragging = flag; }

protected:
    CRect m_position;
    int m_enabled = 1;
    int m_visible = 1;
    int m_dragging = 0;
};
