// The preview of one monitor in the hanging-protocol editor: the image sets laid on that
// monitor, their image boxes with each box's view type and image grid, the selected box and
// the frame of each image set, drawn from the editor's model, which it observes. A click selects
// the box under the pointer.
#pragma once

#include "api/framework/IVObserver.h"
#include "base/CString.h"
#include "ui/ImageList.h"
#include "ui/Rect.h"
#include "ui/Wnd.h"
#include "viewer/module/HalvexExport.h"

#include <vector>

class CDC;
class CVHPUIParam;

class HALVEX_EXPORT CVHPMonitorWnd : public CWnd {
public:
    explicit CVHPMonitorWnd(int monitorNo);
    ~CVHPMonitorWnd() override;

    BOOL CreatePreview(CWnd* parent, const RECT& rect, UINT id);
    // The model's events reach the window through this part.
    IVObserver* GetObserver() { return &m_observer; }
    void SetModel(CVHPUIParam* model) { m_pModel = model; }
    int GetMonitorNo() const { return m_nMonitorNo; }
    // Enables or disables the clicks; the preview greys while disabled.
    void EnableButtons(int enable);
    int IsEnabled() const { return m_bEnabled; }
    // What is painted: 0 outline and grid, 1 box fill, 2 background; state 0 normal, 1 selected,
    // 2 disabled, 3 selected while disabled.
    static COLORREF GetColor(int part, int state);
    // A view type from the context menu for the selected box: given to a box without one
    // (Assign), or in place of its current one (Replace); a box of the image set that already
    // shows it changes places with the selected one.
    void AssignViewType(const CString& chosen);
    void ReplaceViewType(const CString& current, const CString& chosen);

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc)
    {
        (void)dc;
        return TRUE;
    }
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    bool BeginDragPicture(const CString& viewType, CPoint screen);
    void EndDragPicture();

    struct DrawnBox {
        CString viewType;
        RECT rect;
        int virtualMonitor;
        int rows;
        int columns;
    };
    class Observer : public IVObserver {
    public:
        explicit Observer(CVHPMonitorWnd& owner) : m_owner(owner) {}
        int Update(CVSubject* subject, std::uint64_t packedId) override;

    private:
        CVHPMonitorWnd& m_owner;
    };

    std::vector<DrawnBox> BuildLayout(const RECT& client) const;
    void PaintBox(CDC& dc, const DrawnBox& box, bool selected, int state) const;
    void PaintFrames(CDC& dc, const std::vector<DrawnBox>& boxes) const;
    // The boxes of the monitor's layout in their frames, over the background of the state.
    void PaintLayout(CDC& dc, const CRect& client) const;
    // The model's worklist monitor shows the word instead of boxes.
    void PaintWorklist(CDC& dc, const CRect& client) const;
    static CString BoxLabel(const CString& viewType);

    CPoint m_rButtonPoint{-1, -1};
    // A display set dragged to another place of its image set: the press, then the drag.
    int m_bButtonDown = 0;
    int m_bDragging = 0;
    // The display set's view type following the pointer while it is dragged.
    CImageList m_dragImage;
    int m_nMonitorNo;
    int m_bEnabled = 1;
    CVHPUIParam* m_pModel = nullptr;
    Observer m_observer{*this};
};
