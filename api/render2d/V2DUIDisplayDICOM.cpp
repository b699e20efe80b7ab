/*
 * Draws the text laid over a picture and answers the mouse over one hot rectangle. Draw clears the
 * recorded text rectangles, lets BeginDraw fill a DrawState with services, series and switches,
 * lets PrepareBaseFont settle font and height, and then runs the drawing steps on that state with
 * the font selected. Parameters and data are looked up through the relation manager on each use,
 * by view first and by relation id second. HitTest keeps m_hover up to date, and the dragging
 * methods act on it, so a hit has to come before a drag.
 */
#include "api/render2d/V2DUIDisplayDICOM.h"

#include "api/config/DemographicFontInfo.h"
#include "api/config/VProperties.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/IVRelationEntity.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/V2DUIDisplayDICOMState.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/SelectedObject.h"

#include <algorithm>
#include <cmath>

namespace v2duidisplaydicom {

constexpr unsigned int kPropWindowingLines = 10100;
constexpr unsigned int kPropZoomLine = 10101;
constexpr unsigned int kPropOutlineWidth = 10203;
constexpr unsigned int kOptionFont = 12120;
// Read from the same OPTION set as kOptionFont, but after it, so that it replaces the general font
// for images of a prior study.
constexpr unsigned int kOptionPriorFont = 12121;
// Compared with the view's tool attribute, not used as a property id, so sharing its number with
// kPropZoomLine causes no clash.
constexpr unsigned int kPointerTool = 10101;
constexpr WORD kPercentCursor = 30121;

IVRelationManager* RelationsOfOverlay()
{
    return GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
}

IVPropertyManager* PropertiesOfOverlay()
{
    return GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager);
}

// Only a result of 2 counts as found. On any other result the fallback is returned, even if value
// was written in the meantime.
int PropertyOrDefault(CVProperties* properties, unsigned int id, int fallback)
{
    int value = fallback;
    if (properties == nullptr || properties->GetProperty(id, &value, nullptr) != 2)
        return fallback;
    return value;
}

// The relation the view's root belongs to, for hosts that register the root, not the view.
int RelationOfView(IVRelationManager& relations, CVView* view)
{
    // A null view gives -1, and callers take every negative id as no relation.
    return view != nullptr ? relations.GetFirstRelationID(dynamic_cast<IVRelationEntity*>(view)) : -1;
}

} // namespace v2duidisplaydicom

CV2DUIDisplayDICOM::CV2DUIDisplayDICOM() : CVUIComponent(0)
{
    InitUITextControl();
}

// The const_cast is there because GetComponentID is called on a const object. The id can be set
// only through the base constructor; the remaining members come from the assignment.
CV2DUIDisplayDICOM::CV2DUIDisplayDICOM(const CV2DUIDisplayDICOM& other)
    : CVUIComponent(const_cast<CV2DUIDisplayDICOM&>(other).GetComponentID())
{
    *this = other;
}

// Copies this class's own members but not the base part, so an object assigned to keeps its
// component id and its place in the tree. A new member has to be added here, or copies will lose
// it.
CV2DUIDisplayDICOM& CV2DUIDisplayDICOM::operator=(const CV2DUIDisplayDICOM& other)
{
    if (this == &other)
        return *this;
    m_position = other.m_position;
    m_enabled = other.m_enabled;
    m_visible = other.m_visible;
    m_fontColour = other.m_fontColour;
    m_fontSize = other.m_fontSize;
    m_fontFace = other.m_fontFace;
    m_bold = other.m_bold;
    m_italic = other.m_italic;
    m_hotRect = other.m_hotRect;
    m_hover = other.m_hover;
    m_fontHeight = other.m_fontHeight;
    m_progressive = other.m_progressive;
    m_textRects = other.m_textRects;
    return *this;
}

CV2DUIDisplayDICOM::~CV2DUIDisplayDICOM() = default;

CVView* CV2DUIDisplayDICOM::HostView()
{
    return dynamic_cast<CVView*>(GetRoot());
}

// Asks by view first and falls back to the relation of the view as an entity. Null means that
// there is no manager, no view or no relation, and BeginDraw then draws nothing.
IVParameter* CV2DUIDisplayDICOM::HostParameter()
{
    IVRelationManager* relations = v2duidisplaydicom::RelationsOfOverlay();
    CVView* view = HostView();
    if (relations == nullptr || view == nullptr)
        return nullptr;
    if (IVParameter* params = relations->GetParamSet(view, 0))
        return params;
    const int relation = v2duidisplaydicom::RelationOfView(*relations, view);
    return relation >= 0 ? relations->GetParamSet(relation, 0) : nullptr;
}

// Searches in the same two steps as HostParameter. Data of another type counts as not found, so it
// too leads on to the second lookup.
CVDataUnit* CV2DUIDisplayDICOM::HostDataUnit()
{
    IVRelationManager* relations = v2duidisplaydicom::RelationsOfOverlay();
    CVView* view = HostView();
    if (relations == nullptr || view == nullptr)
        return nullptr;
    if (auto* unit = dynamic_cast<CVDataUnit*>(relations->GetData(view, 0)))
        return unit;
    const int relation = v2duidisplaydicom::RelationOfView(*relations, view);
    return relation >= 0 ? dynamic_cast<CVDataUnit*>(relations->GetData(relation, 0)) : nullptr;
}

// Here -1 is the one result that means failure, unlike PropertyOrDefault, which insists on 2. A
// null parameter set also gives the fallback, so callers need no test of their own.
int CV2DUIDisplayDICOM::ReadInt(IVParameter* params, const wchar_t* fu, unsigned int id, int index, int fallback)
{
    int value = fallback;
    if (params == nullptr || params->GetParam(CVParamIDGen::GenID(CString(fu), 0, id, index), &value, nullptr) == -1)
        return fallback;
    return value;
}

// The parent's component id serves as the cell's offset from the first image shown: cell 2 with
// first image 10 gives row 12. Without a composite parent the offset is 0.
int CV2DUIDisplayDICOM::CellRow(IVParameter* params)
{
    auto* parent = dynamic_cast<CVComposite*>(GetParent());
    const int id = parent != nullptr ? parent->GetComponentID() : 0;
    return id + ReadInt(params, L"", corbant::kView2DFirstImage, -1, 0);
}

// Resets the hit-test and progress state only. Font, colours and recorded text rectangles are
// kept.
void CV2DUIDisplayDICOM::InitUITextControl()
{
    m_hotRect.SetRectEmpty();
    m_hover = 0;
    m_fontHeight = 0;
    m_progressive = 0;
}

// The rectangle is not stored, because Draw takes the cell from the parent each time. A move does
// make the hot rectangle stale, so it is emptied until it is set again.
int CV2DUIDisplayDICOM::SetPosition(RECT* rect)
{
    InitUITextControl();
    (void)rect;
    return 2;
}

// Returns 1 for the two subject types this overlay reacts to and 0 for others or for null. Nothing
// is reread here; Draw fetches its settings anew anyway.
int CV2DUIDisplayDICOM::Update(CVSubject* subject, std::uint64_t packedId)
{
    (void)packedId;
    if (subject == nullptr)
        return 0;
    const int type = subject->GetSubjectType();
    return type == corbant::kPropertiesSubjectType || type == 31078 ? 1 : 0;
}

// Overwrites the whole font at once, so the record taken last wins.
void CV2DUIDisplayDICOM::TakeFontRecord(const _DEMOGRAPHIC_FONTINFO& font)
{
    m_fontColour = static_cast<COLORREF>(font.Colour);
    m_fontSize = font.Size;
    m_fontFace = font.Face;
    m_bold = font.Bold;
    m_italic = font.Italic;
}

// Falls back to 1 when there is no window or the ratio is not positive, so callers can multiply by
// it without getting a zero or negative height.
float CV2DUIDisplayDICOM::ResourceZoom()
{
    IVRelationManager* relations = v2duidisplaydicom::RelationsOfOverlay();
    CVView* view = HostView();
    CVWnd* window = relations != nullptr && view != nullptr ? relations->GetWnd(view, 0) : nullptr;
    const float ratio = window != nullptr ? window->GetResRatioOfWnd() : 1.0F;
    return ratio > 0.0F ? ratio : 1.0F;
}

// min(trunc((F - 1) x size x zoom / 15), F + 30), the quotient in single precision.
int CV2DUIDisplayDICOM::FontHeightFor(int size, float zoom) const
{
    const CRect cell = m_position;
    // A cell of 800 x 600 gives min(21, 31) = 21. Size 15 at zoom 1 then gives 20 x 15 / 15 = 20,
    // while size 50 gives 66 and is capped at 21 + 30 = 51. PrepareBaseFont repeats this formula,
    // so the two have to be changed together.
    const int unit = std::min(static_cast<int>(cell.Width() / 40.0 + 1), cell.Height() / 20 + 1);
    const float quotient = static_cast<float>((unit - 1) * size) * zoom / 15.0F;
    return std::min(static_cast<int>(std::trunc(quotient)), unit + 30);
}

namespace v2duidisplaydicom {

// The pixels a text drawn in rect with format takes, its one-pixel shadow included: measured in
// the selected font, placed as the format aligns it, cut to the rectangle it is clipped to.
CRect DrawnExtent(CDC* dc, const CString& text, const CRect& rect, UINT format)
{
    // DT_CALCRECT makes DrawText measure without drawing and writes the result into the rectangle,
    // hence the copy.
    CRect measured = rect;
    dc->DrawText(text, &measured, format | DT_CALCRECT);
    const int w = std::min(measured.Width(), rect.Width());
    const int h = measured.Height();
    // For a rectangle from 0 to 200 and a text 50 wide, centring gives left 75 and right alignment
    // gives 150.
    int left = rect.left;
    if ((format & DT_CENTER) != 0)
        left = rect.left + (rect.Width() - w) / 2;
    else if ((format & DT_RIGHT) != 0)
        left = rect.right - w;
    // Vertical alignment is honoured only together with DT_SINGLELINE, as DrawText itself does;
    // text of several lines stays at the top.
    int top = rect.top;
    if ((format & DT_SINGLELINE) != 0 && (format & DT_VCENTER) != 0)
        top = rect.top + (rect.Height() - h) / 2;
    else if ((format & DT_SINGLELINE) != 0 && (format & DT_BOTTOM) != 0)
        top = rect.bottom - h;
    CRect drawn(left, top, left + w, top + h);
    CRect clip = rect;
    // Both rectangles grow by one pixel because the shadow is drawn in rectangles shifted by one
    // pixel, and so may reach that far outside rect.
    clip.InflateRect(1, 1);
    drawn.InflateRect(1, 1);
    CRect cut;
    return cut.IntersectRect(&drawn, &clip) ? cut : CRect(0, 0, 0, 0);
}

} // namespace v2duidisplaydicom

// Records where the text lands, then draws it five times: four times in the shadow colour, shifted
// by one pixel each way, and once in its own colour on top. The order matters, since the shadow
// would otherwise cover the letters. The previous text colour is put back at the end.
void CV2DUIDisplayDICOM::DrawTextW(CDC* dc, CString text, CRect rect, UINT format, COLORREF colour, COLORREF shadow)
{
    if (dc == nullptr)
        return;
    // The spaces are added before measuring, so that the recorded rectangle and the drawn text
    // belong to the same string.
    if (m_italic == 1)
        text += L"  ";
    if (!text.IsEmpty()) {
        const CRect drawn = v2duidisplaydicom::DrawnExtent(dc, text, rect, format);
        if (!drawn.IsRectEmpty())
            m_textRects.push_back(drawn);
    }
    const COLORREF old = dc->SetTextColor(shadow);
    const POINT shifts[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const POINT& shift : shifts) {
        CRect moved = rect;
        moved.OffsetRect(shift.x, shift.y);
        dc->DrawText(text, &moved, format);
    }
    dc->SetTextColor(colour);
    dc->DrawText(text, &rect, format);
    dc->SetTextColor(old);
}

// Creates a font for one item and leaves it selected in dc, so the caller must select another
// before the font is destroyed. A size text, when given, replaces baseHeight by way of
// FontHeightFor; bold and italic come from the members.
int CV2DUIDisplayDICOM::GetDemographicFont(CDC* dc, const CString& size, const CString& face, int baseHeight,
                                           CFont* font)
{
    if (dc == nullptr || font == nullptr)
        return 0;
    int height = baseHeight;
    if (!size.IsEmpty())
        height = FontHeightFor(static_cast<int>(std::wcstol(static_cast<LPCWSTR>(size), nullptr, 10)), ResourceZoom());
    font->CreateFont(height, 0, 0, 0, m_bold == 1 ? 700 : 400, m_italic == 1 ? TRUE : FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, 0,
                     face.IsEmpty() ? m_fontFace : face);
    dc->SelectObject(font);
    return 2;
}

// The casts give the list one element type, which std::max needs; minimum keeps a line from
// collapsing when all three texts are empty.
int CV2DUIDisplayDICOM::GetMaxHeight(CSize first, CSize second, CSize third, int minimum)
{
    return std::max({static_cast<int>(first.cy), static_cast<int>(second.cy), static_cast<int>(third.cy), minimum});
}

bool CV2DUIDisplayDICOM::IsCurrentCinePlaying()
{
    auto* layout = GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager);
    return layout != nullptr && layout->IsCinePlaying(HostView()) != 0;
}

// Steps 1.1 to 1.4: the services, the layout key, the main study and the switches.
bool CV2DUIDisplayDICOM::BeginDraw(v2duidisplaydicom::DrawState& s)
{
    using namespace v2duidisplaydicom;
    // Nothing in this method touches the device context, so Draw can return on false without
    // restoring anything.
    IVPropertyManager* manager = PropertiesOfOverlay();
    CVView* view = HostView();
    CString fuName;
    if (view != nullptr)
        view->GetFUName(fuName);
    s.properties = manager != nullptr ? manager->GetProperties(fuName) : nullptr;
    if (s.properties == nullptr)
        return false;
    // These two values are only defaults. Further down they are passed as fallbacks, so a setting
    // of the view overrides the property.
    s.zoomLine = PropertyOrDefault(s.properties, kPropZoomLine, 1);
    s.windowing = PropertyOrDefault(s.properties, kPropWindowingLines, 1);
    s.params = HostParameter();
    s.unit = HostDataUnit();
    if (s.params == nullptr || s.unit == nullptr)
        return false;
    // A volume's series is preferred; otherwise the first series of the base study stands in. Only
    // its modality is used here, for the layout key.
    s.series = s.unit->GetVolumeSeriesInfo();
    if (s.series == nullptr && s.unit->GetBaseStudy() != nullptr)
        s.series = s.unit->GetBaseStudy()->GetSeriesInfoByIndex(0);
    if (s.series == nullptr)
        return false;
    s.layoutKey = s.series->GetRealModality() + L"/DEFAULT";
    auto* layout = GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager);
    // The main study is needed later to tell prior images apart, so without its UID nothing is
    // drawn.
    s.mainStudyUID = layout != nullptr ? layout->GetMainStudyUID(static_cast<IVRelationEntity*>(s.params)) : CString();
    if (s.mainStudyUID.IsEmpty())
        return false;
    // Has to precede the frame, whose index is read for this row. Outside frame mode the frame is
    // 0.
    s.cellRow = CellRow(s.params);
    s.frame = ReadInt(s.params, L"2D", corbant::kView2DFrameMode, -1, 0) != 0
                  ? ReadInt(s.params, L"", corbant::kImage2DFrameIndex, s.cellRow, 0)
                  : 0;
    s.annotation = ReadInt(s.params, L"", corbant::kView2DShowAnnotation, -1, 1);
    s.demographic = ReadInt(s.params, L"", corbant::kView2DShowDemographic, -1, 1);
    s.zoomLine = ReadInt(s.params, L"", corbant::kView2DShowZoom, -1, s.zoomLine);
    s.windowing = ReadInt(s.params, L"", corbant::kView2DShowWindowing, -1, s.windowing);
    return true;
}

namespace v2duidisplaydicom {

// The margin, the line height and the text colour, measured with the base font selected.
void MeasureLines(DrawState& s, COLORREF fontColour)
{
    // An outline width of 2 gives a margin of 6, and a missing property gives 4.
    s.margin = PropertyOrDefault(s.properties, kPropOutlineWidth, 0) + 4;
    // Depends on the font selected in the context, so this must run after the base font has been
    // selected; two pixels are added between lines.
    s.lineHeight = static_cast<int>(s.dc->GetTextExtent(CString(L"X")).cy) + 2;
    // A colour of 0 is taken as not set and becomes white, so black text cannot be chosen this
    // way.
    s.textColour = fontColour == 0 ? 0xFFFFFF : fontColour;
    // Keeps the picture visible between the letters instead of filling a box behind each text.
    s.dc->SetBkMode(TRANSPARENT);
    s.dc->SetTextColor(s.textColour);
}

} // namespace v2duidisplaydicom

// Step 2: the option set's font and the base height.
bool CV2DUIDisplayDICOM::PrepareBaseFont(v2duidisplaydicom::DrawState& s)
{
    using namespace v2duidisplaydicom;
    // Uses the width and height that Draw put into the state, so those must be set beforehand.
    s.fontUnit = std::min(static_cast<int>(s.width / 40.0 + 1), s.height / 20 + 1);
    IVPropertyManager* manager = PropertiesOfOverlay();
    CVProperties* option = manager != nullptr ? manager->GetProperties(L"OPTION") : nullptr;
    _DEMOGRAPHIC_FONTINFO font;
    if (option != nullptr && option->GetProperty(kOptionFont, &font, nullptr) == 2)
        TakeFontRecord(font);
    // A negative row would turn into a huge unsigned index, so it is stopped here. A null instance
    // is no failure: the text is then set in the general font.
    s.instance = s.cellRow >= 0 ? s.unit->GetInstanceInfo(static_cast<unsigned int>(s.cellRow)) : nullptr;
    CVDataSeriesInfo* series = s.instance != nullptr ? s.instance->GetParentSeries() : nullptr;
    CVDataStudyInfo* study = series != nullptr ? series->GetParentStudy() : nullptr;
    // Prior means that the series belongs to another study than the main one and that this study's
    // open type is neither 4 nor 2.
    const bool prior = series != nullptr && series->GetStudyUID() != s.mainStudyUID && study != nullptr &&
                       study->GetOpenType() != 4 && study->GetOpenType() != 2;
    _DEMOGRAPHIC_FONTINFO priorFont;
    if (prior && option != nullptr && option->GetProperty(kOptionPriorFont, &priorFont, nullptr) == 2)
        TakeFontRecord(priorFont);
    s.zoom = ResourceZoom();
    const float quotient = static_cast<float>((s.fontUnit - 1) * m_fontSize) * s.zoom / 15.0F;
    s.baseHeight = std::min(static_cast<int>(std::trunc(quotient)), s.fontUnit + 30);
    m_fontHeight = s.baseHeight;
    // A very small cell has no room for text: 30 x 15 gives unit 1, so (1 - 1) x size is 0 and
    // drawing stops here.
    if (s.baseHeight < 1)
        return false;
    s.baseFont->CreateFont(s.baseHeight, 0, 0, 0, m_bold == 1 ? 700 : 400, m_italic == 1 ? TRUE : FALSE, FALSE, FALSE,
                           DEFAULT_CHARSET, OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, 0,
                           m_fontFace);
    return true;
}

// Returns 2 when the overlay was drawn and 0 when it was skipped. The device context is handed
// back as it was received on each path.
int CV2DUIDisplayDICOM::Draw(CDC* dc)
{
    if (dc == nullptr)
        return 0;
    // Cleared before the enabled test, so that a disabled overlay leaves no rectangles of an
    // earlier drawing behind.
    m_textRects.clear();
    if (m_enabled == 0)
        return 0;
    v2duidisplaydicom::DrawState s;
    s.dc = dc;
    if (!BeginDraw(s))
        return 0;
    auto* parent = dynamic_cast<CVUIComponent*>(GetParent());
    const CRect cell = parent != nullptr ? parent->GetPosition() : m_position;
    // FontHeightFor measures m_position, so it has to hold the current cell before any item font
    // is made.
    m_position = cell;
    s.origin = cell.TopLeft();
    s.width = cell.Width();
    s.height = cell.Height();
    // Saved before any font or mode is changed, and restored on the failure path as well as at the
    // end.
    const int saved = dc->SaveDC();
    CFont baseFont;
    s.baseFont = &baseFont;
    const COLORREF oldColour = dc->GetTextColor();
    if (!PrepareBaseFont(s)) {
        dc->RestoreDC(saved);
        return 0;
    }
    {
        // The inner block ends this selection before baseFont is destroyed, as a font must not be
        // deleted while it is selected in a device context.
        const CSelectedObject baseFontScope(dc->GetSafeHdc(), baseFont.GetSafeHandle());
        v2duidisplaydicom::MeasureLines(s, m_fontColour);
        // Either switch brings the corners in, and DrawCorners receives both in the state. The
        // steps after it are called whatever these switches say.
        if (s.annotation != 0 || s.demographic != 0)
            DrawCorners(s);
        DrawViewState(s);
        DrawOrientation(s);
        DrawNotices(s);
        DrawLayoutMessage(s);
    }
    dc->SetTextColor(oldColour);
    dc->RestoreDC(saved);
    return 2;
}

// Returns 2 when the pointer's relation to the hot rectangle changed and 0 otherwise. With any
// tool but the pointer tool the hover is cleared, so a drag cannot start from it.
int CV2DUIDisplayDICOM::HitTest(POINT* point)
{
    CVView* view = HostView();
    if (view == nullptr || point == nullptr || view->GetToolAttribute() != v2duidisplaydicom::kPointerTool) {
        m_hover = 0;
        return 0;
    }
    // A rectangle of all zeros is the state after InitUITextControl: there is no hot area yet, so
    // there is nothing to hit.
    if (m_hotRect.IsRectNull())
        return 0;
    const int inside = m_hotRect.PtInRect(*point) ? 1 : 0;
    if (inside != 0) {
        IVRelationManager* relations = v2duidisplaydicom::RelationsOfOverlay();
        if (relations == nullptr)
            return 0;
        // If the cursor flag is already set, the cursor is left alone. Clearing m_hover here makes
        // the comparison below report 2 again while the pointer is inside.
        if (view->GetCursorFlag() != 0) {
            m_hover = 0;
        } else {
            view->SetCursorFlag(1);
            if (CVWnd* window = relations->GetWnd(view, 0))
                window->ChangeMouseCursor(v2duidisplaydicom::kPercentCursor, GetLibraryInstance());
        }
    }
    const int result = m_hover != inside ? 2 : 0;
    m_hover = inside;
    return result;
}

// A drag starts only with the lowest flag bit set and the pointer already over the hot rectangle,
// as found by an earlier HitTest.
int CV2DUIDisplayDICOM::StartDragging(unsigned int flags, POINT* point)
{
    (void)point;
    return (flags & 1U) != 0 && m_hover == 1 ? 2 : 0;
}

// While either of the two low flag bits is set, the hover is not tested again, so a drag goes on
// even when the pointer leaves the rectangle. With neither set this is a plain move and goes to
// HitTest.
int CV2DUIDisplayDICOM::Dragging(unsigned int flags, POINT* point)
{
    if ((flags & 3U) != 0)
        return m_hover == 1 ? 2 : 0;
    return HitTest(point);
}

// Ends the hover first, so one release is acted on once. The redraw and MakeControl follow only if
// the lowest flag bit is set; otherwise the release just returns 2.
int CV2DUIDisplayDICOM::EndDragging(unsigned int flags, POINT* point)
{
    (void)point;
    if (m_hover != 1)
        return 0;
    m_hover = 0;
    if ((flags & 1U) == 0)
        return 2;
    if (CVView* view = HostView())
        view->ReDrawView(-1);
    MakeControl();
    return 2;
}
