// The "Shading" switch of the transfer-function graph: turns the current function's shade mode
// on and off. The half that shows the other state takes the click; the label beside it lives
// while the switch is drawn.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/render2d/VUIComponent.h"
#include "ui/Rect.h"

#include <memory>

class CEXStatic;
class CWnd;

class GORVANE_EXPORT CVUIOTFShade : public CVUIComponent {
public:
    static constexpr int kWidth = 70;
    static constexpr int kHeight = 16;
    static constexpr int kDeadBand = 39; // the switch less its reacting half

    explicit CVUIOTFShade(CWnd* parent);
    ~CVUIOTFShade() override;

    CRect SwitchRect();
    int Draw(CDC* dc) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int, POINT*) override { return 0; }
    int EndDragging(unsigned int flags, POINT* point) override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;
    int Show(int show) override
    {
        m_visible = show != 0 ? 1 : 0;
        return 2;
    }
    CWnd* GetParentWindow() const { return m_parentWindow; }
    CEXStatic* GetLabel() const { return m_label.get(); }

private:
    int ShadeMode();
    void CreateLabel(const CRect& place);

    CWnd* m_parentWindow;
    std::unique_ptr<CEXStatic> m_label;
    int m_pressed = 0;
    int m_button = -1;
};
