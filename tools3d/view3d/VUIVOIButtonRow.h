// A row of small labelled push buttons over a 3D view: a left press on a button and its release
// on the same button runs the row's action. The rows of the volume of interest and of the
// orientation presets derive from it and say where they stand, when they show and what a
// click does.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/render2d/VUIComponent.h"
#include "base/CString.h"

#include <vector>

class CVParameter;
class CVView;

class GORVANE_EXPORT CVUIVOIButtonRow : public CVUIComponent {
public:
    CVUIVOIButtonRow(std::vector<CString> labels, int width, int height);
    ~CVUIVOIButtonRow() override;

    int Draw(CDC* dc) override;
    // The 1-based number of the button under the point, 0 for none.
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Select(POINT* point) override;

    // The first button's rectangle for a row kind (0 top, 1 bottom, 2 left, 3 right).
    CRect GetStartRect(int kind);
    CPoint GetButtonOffset(int kind) const;
    int GetPressedButton() const { return m_pressed; }
    int IsPressing() const { return m_pressing; }

protected:
    // Whether the row shows and takes clicks now.
    virtual int IsShown() = 0;
    virtual int RowKind() const { return 0; }
    // The row's second line below the first (the orientation row).
    virtual int RowLine() const { return 0; }
    virtual int IsSelectedButton(int index) { return index == m_pressed; }
    virtual BYTE CharSet() const { return 1; }
    virtual void SelectButton(int index) = 0;
    void DrawButton(CDC* dc, int kind);
    CVView* RootView();
    CVView* ParentView();
    CVParameter* ParameterOf(CVView* view);
    // The VOI row's rule: the VOI on and, while a batch or cine bar shows, the batch tool in its
    // scout state.
    int CheckVOI();
    // The view's active state (group, id); false without the state group.
    bool ReadState(unsigned int& group, unsigned int& id);

private:
    std::vector<CString> m_labels;
    int m_pressing = 0;
    int m_pressed = -1;
    CRect m_template;
    int m_margin = 5;
};
