// The text box an annotation or a measurement draws beside its graphic: lines of text in a
// rectangle of view pixels, tied to a position in image or volume coordinates so that it
// follows zoom, pan and scrolling, clamped into the view when drawn and hit. With an owner it
// takes font, colours and frame from the owner's properties; without one it draws white with a
// black shadow in the font the caller selected (magenta while selected).
#pragma once

#include "api/framework/VPoint3D.h"
#include "api/framework/VVect4D.h"
#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "base/CriticalSection.h"
#include "ui/Rect.h"

#include <vector>

class CDC;
class CFont;
class CVUIAnnotate;
class CVView;
class CWnd;
class IVParameter;
struct _ANNOTATE_PROPERTY_FONT;
struct _ANNOTATE_PROPERTY_TEXTBOX;

class CORBANT_EXPORT CVTextBox {
public:
    CVTextBox(CVView* view, int imageIndex, CVUIAnnotate* owner);
    virtual ~CVTextBox();
    CVTextBox(const CVTextBox&) = delete;
    CVTextBox& operator=(const CVTextBox&) = delete;

    int SetValue(CPoint topLeft, CString text);
    int SetText(CString text);
    // 2 when sized, 0 without the view's window (the position stays).
    int ResizeTextBox();
    int SetPosition(CPoint topLeft);
    // Shifts by minus the offset (callers pass previous minus new pointer position).
    int Move(CPoint offset, int clampFirst);
    int HitTest(CPoint point);
    int IsSelected() const { return m_selected != 0 ? 2 : 0; }
    void UnSelect() { m_selected = 0; }
    CRect GetPosition() const { return m_position; }
    CPoint GetLineEnd() const { return m_lineEnd; }
    CString GetTextValue() const { return m_text; }
    CVPoint3D<double> GetVolPosition() const { return GetLTVolPosition(); }
    CVPoint3D<double> GetLTVolPosition() const { return {m_leftTop.x, m_leftTop.y, m_leftTop.z}; }
    CVPoint3D<double> GetRBVolPosition() const { return {m_rightBottom.x, m_rightBottom.y, m_rightBottom.z}; }
    // The corner or edge midpoint nearest the target (earlier in the list on a tie).
    CPoint GetMinDistantPoint(CPoint target);
    void SetTextBoxImgInfo(CVPoint3D<double> leftTop, CVPoint3D<double> rightBottom, CString text);
    void SetTextBoxVolInfo(CVPoint3D<double> leftTop, CVPoint3D<double> rightBottom, CString text);
    void UpdateVolPosition();
    void UpdateImgPosition();
    // 2 when drawn, 0 for an empty text.
    int Draw(CDC* dc);
    // Sized as the next draw sizes it, then moved to the free place inside the view nearest its
    // own that keeps clear of the taken rectangles (other labels); the data positions follow.
    // 2 when placed, 0 without the view's window or the view.
    int PlaceApart(const std::vector<CRect>& taken);
    static constexpr int kLabelGap = 12;
    static constexpr int kEdgeMargin = 5;
    // The place for box: inside view, at least gap pixels from every taken rectangle, nearest
    // its own; the box kept inside the view when no such place is left.
    static CRect Apart(const CRect& box, const CRect& view, const std::vector<CRect>& taken, int gap);

    // The text's lines: carriage returns dropped, split at line feeds, no empty last line.
    static std::vector<CString> SplitLines(const CString& text);

private:
    int DrawAnnotate(CDC* dc);
    int ResizeTextBox_Annotation();
    CSize GetTextSize(CDC* dc, const CString& text);
    void TextOutOnBox(CDC* dc, const CString& text, CRect rect);
    void DisplayAnnotateTextBox(CDC* dc, _ANNOTATE_PROPERTY_TEXTBOX* box, CRect rect);
    void DisplayAnnotateText(CDC* dc, _ANNOTATE_PROPERTY_FONT* font, const CString& text, CRect rect);
    int AdjustPosition(CRect& rect);
    // The size the text takes in the font the box is drawn in; false without the view's window.
    bool DrawnSize(CSize& size);
    // The window that shows the root view; null without one or its handle.
    CWnd* ViewWindow();
    // The root view's parameter set and the per-image index; null without one.
    IVParameter* RootParameters(int& index, int& fuIndex, CString& unit);
    // Resizes on a device context of the view's window, with a font when one is given.
    int ResizeOnWindow(CFont* font);
    CVPoint3D<double> ToData(IVParameter* params, int index, int fuIndex, const CString& unit, double x, double y);
    CVPoint3D<double> ToView(IVParameter* params, int index, int fuIndex, const CString& unit, const CVVect4D& point);

    CVView* m_view = nullptr;
    CVUIAnnotate* m_owner = nullptr;
    CRect m_position{0, 0, 0, 0};
    CVVect4D m_leftTop{0, 0, 0};
    CVVect4D m_rightBottom{0, 0, 0};
    CString m_text;
    int m_selected = 0;
    CPoint m_lineEnd{0, 0};
    int m_imageIndex = 0;
    COLORREF m_textColour = 0xFFFFFF;
    COLORREF m_selectedColour = 0xFF00FF;
    CCriticalSection m_lock;
};
