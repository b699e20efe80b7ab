// A predefined mark on a 2D image (record kind 4): a short text chosen in the marking dialog,
// drawn as large as it fits into its rectangle, on a filled background when the fill asks.
// Placed by a click; moved by its inside and resized by its corner handles.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIAnnotate.h"
#include "api/render2d/VUIComponent.h"
#include "base/CString.h"

#include <mutex>

class CVUIAnnotateManager;
class CWnd;

class FENDRIX_EXPORT CVUIAnnotateMarking : public CVUIAnnotate, public CVUIComponent {
public:
    static constexpr int kNone = 0, kInside = 4, kTopLeft = 5, kTopRight = 6, kBottomRight = 7, kBottomLeft = 8;
    static constexpr int kNew = 0, kDone = 4, kSelected = 5, kDrawing = 6;

    CVUIAnnotateMarking(CVUIAnnotateManager* manager, int id);
    ~CVUIAnnotateMarking() override;

    int SetAnnotateInfo(ANNOTATE_INFO* info, int fromOtherView) override;
    int IsRemovable() override;
    int IsThisInRect(CRect rect) override;
    int HitTestThis(CPoint point) override;
    int SetMultiSelected(int flag) override;
    int MoveThis(CPoint offset) override;
    int ArrangeThis() override;
    CVUIAnnotate* CopyThis(int id) override;
    void GetAnnotateInfo(int& type, int& graphicType, ANNOTATE_INFO* info) override;
    int UpdateImgData(int force) override;
    int UpdateVolData() override;

    int Draw(CDC* dc) override;
    int Show(int show) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int IsSelected() override;
    int Select(POINT* point) override;
    int UnSelectAll() override;
    int Enable(int enable) override;
    int Reset() override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    CString GetMarkText() const { return m_text; }
    CRect GetMarkRect() const;
    int GetHitPart() const { return m_hitPart; }
    // The font size that fits a text of a measured size into a rectangle.
    static int FittedSize(int size, CSize text, CSize rect);

protected:
    int SetParamAnnotate(int flag) override;
    // Runs the marking dialog; 1 with the chosen mark. Tests stand in here.
    virtual int AskMark(CWnd* parent, CString& mark);
    // The window of the view, null without one.
    virtual CWnd* ViewWindow();
    // Three widths of "X" in the view font; 0 without text or window.
    virtual int PlacedSize();

private:
    ANNOTATE_INFO* MakeInfo(const CVPoint3D<double>& p0, const CVPoint3D<double>& p1);
    void Order();
    int SelectionPress(unsigned int flags, const POINT& point);
    int Resize(const POINT& point);
    int PlaceOnRelease(POINT point);
    void DrawMark(CDC* dc, const CRect& rect);

    CVUIAnnotateManager* m_manager;
    CVPoint3D<double> m_first;
    CVPoint3D<double> m_second;
    CVPoint3D<double> m_storedFirst;
    CVPoint3D<double> m_storedSecond;
    CVPoint3D<double> m_dragFirst;
    CVPoint3D<double> m_dragSecond;
    int m_hitPart = kNone;
    CPoint m_last{0, 0};
    CPoint m_press{0, 0};
    CString m_text;
    COLORREF m_outline = 0xFFFFFF;
    std::recursive_mutex m_lock;
    int m_handlesDrawn = 0;
    float m_ratio = 1.0F;
};
