// The DICOM text overlay of a 2D view: the demographic fields of the image's modality in three
// corners, the view state (window, zoom, frame rate, slab, free text, progressive loading) in
// the right-bottom corner, the orientation letters at the bottom and right edges, the site's
// notices and the layout's message. Everything is rebuilt at each drawing; a click on the
// progressive loading number opens the percentage picker.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/render2d/VUIComponent.h"
#include "base/CString.h"

#include <vector>

class CFont;
class CVDataUnit;
class CVPlane;
class CVProperties;
class CVView;
class CVVect4D;
class IVParameter;
struct _DEMOGRAPHIC_FONTINFO;
struct SDcmFieldInfo;

namespace v2duidisplaydicom {
struct DrawState;
}

class CORBANT_EXPORT CV2DUIDisplayDICOM : public CVUIComponent {
public:
    CV2DUIDisplayDICOM();
    CV2DUIDisplayDICOM(const CV2DUIDisplayDICOM& other);
    CV2DUIDisplayDICOM& operator=(const CV2DUIDisplayDICOM& other);
    ~CV2DUIDisplayDICOM() override;

    // 2 when it drew, 0 when something it needs is missing.
    int Draw(CDC* dc) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int SetPosition(RECT* rect) override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    // The text four times in the shadow colour around the rectangle, then in the text colour.
    virtual void DrawTextW(CDC* dc, CString text, CRect rect, UINT format, COLORREF colour, COLORREF shadow);

    CString GetDisplayInfo(unsigned int tag, int fromHeader, int cellRow, int frame, const CString& format,
                           const CString& prefix, const CString& suffix, const CString& empty);
    // Selects a field's font (its size and face, else the base ones) into the DC; 2.
    int GetDemographicFont(CDC* dc, const CString& size, const CString& face, int baseHeight, CFont* font);
    static int GetMaxHeight(CSize first, CSize second, CSize third, int minimum);
    void InitUITextControl();
    int MakeControl();
    bool IsCurrentCinePlaying();

    // Orientation letters and spine labels.
    static CString GetDirectionText(const CVVect4D& direction);
    int GetDirectionInfo(CString* bottom, CString* right);
    CVPlane GetThisPlaneInfo(int cellRow);
    CString GetStudyUID();
    CString GetModifiedSeriesUID();
    void AddSpineLabelString(CString& text, int cellRow);

    COLORREF GetFontColour() const { return m_fontColour; }
    int GetFontHeight() const { return m_fontHeight; }
    CRect GetHotRect() const { return m_hotRect; }
    int GetProgressivePercent() const { return m_progressive; }
    // Where the last drawing put its texts (the corner fields, the view state, the orientation
    // letters and notices), in the view's coordinates, shadows included: what a label placed
    // over the picture keeps clear of. Empty when nothing was drawn.
    const std::vector<CRect>& GetTextRects() const { return m_textRects; }

private:
    CVView* HostView();
    IVParameter* HostParameter();
    CVDataUnit* HostDataUnit();
    int CellRow(IVParameter* params);
    int ReadInt(IVParameter* params, const wchar_t* fu, unsigned int id, int index, int fallback);
    void TakeFontRecord(const _DEMOGRAPHIC_FONTINFO& font);
    int FontHeightFor(int size, float zoom) const;
    float ResourceZoom();
    bool BeginDraw(v2duidisplaydicom::DrawState& s);
    bool PrepareBaseFont(v2duidisplaydicom::DrawState& s);
    CString ExamMark(const v2duidisplaydicom::DrawState& s);
    void DrawCorners(v2duidisplaydicom::DrawState& s);
    void DrawCorner(v2duidisplaydicom::DrawState& s, const SDcmFieldInfo* fields, int count, int corner);
    void DrawViewState(v2duidisplaydicom::DrawState& s);
    void DrawWindowLines(v2duidisplaydicom::DrawState& s, CRect& line);
    void DrawProgressLine(v2duidisplaydicom::DrawState& s, CRect& line);
    void DrawOrientation(v2duidisplaydicom::DrawState& s);
    void DrawNotices(v2duidisplaydicom::DrawState& s);
    void DrawNoticeLines(v2duidisplaydicom::DrawState& s, const CString& notice, int linesBelow);
    void DrawLayoutMessage(v2duidisplaydicom::DrawState& s);

    COLORREF m_fontColour = 0x408080;
    int m_fontSize = 16;
    CString m_fontFace = L"Tahoma Bold";
    int m_bold = 0;
    int m_italic = 0;
    CRect m_hotRect;
    int m_hover = 0;
    int m_fontHeight = 0;
    int m_progressive = 0;
    std::vector<CRect> m_textRects;
};
