// The preset button of the transfer-function graph: opens and closes the editor's preset
// gallery. Shown only while a volume-rendering function is edited.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/render2d/VUIComponent.h"
#include "ui/Rect.h"

class CWnd;

class GORVANE_EXPORT CVUIOTFPreset : public CVUIComponent {
public:
    static constexpr int kWidth = 46;
    static constexpr int kHeight = 16;

    explicit CVUIOTFPreset(CWnd* parent);

    CRect ButtonRect();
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
    int IsPressed() const { return m_pressed; }

private:
    CWnd* m_parentWindow;
    int m_pressed = 0;
    int m_button = -1;
};
