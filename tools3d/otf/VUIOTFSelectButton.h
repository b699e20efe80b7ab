// The select buttons of the transfer-function graph: which function of the volume is edited.
// One button per object of a volume-rendering function's volume (temporary objects apart), two
// for the colon's functions, none for the endoscopy one.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/render2d/VUIComponent.h"
#include "ui/Rect.h"

class CVWndFUToolBase;

class GORVANE_EXPORT CVUIOTFSelectButton : public CVUIComponent {
public:
    static constexpr int kSide = 16;
    static constexpr int kMaxButtons = 8;
    static constexpr int kColonBase = 9;
    static constexpr int kEndoscopyBase = 8;

    explicit CVUIOTFSelectButton(CVWndFUToolBase* toolPanel = nullptr);

    // Counts the buttons for the current function's kind and keeps the current function among
    // them; with reread the current index is read back and no button stays pressed.
    int UpdateButtons(int reread);
    CRect ButtonRect(int button);
    int Draw(CDC* dc) override;
    // The 1-based button under the point, 0 beside them.
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int, POINT*) override { return 0; }
    int EndDragging(unsigned int flags, POINT* point) override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    int GetButtonCount() const { return m_buttons; }
    int GetBase() const { return m_base; }
    int GetCurrent() const { return m_current; }

private:
    void Act(int button);

    CVWndFUToolBase* m_toolPanel;
    int m_buttons = 1;
    int m_base = 0;
    int m_current = 0;
    int m_pressedButton = 0; // 1-based
    int m_pressed = 0;
};
