/*
 * Paints a caption of prefix, value and suffix in a corner of a view and lets the user pick
 * another value. Draw works out m_hitRect, the area of the value, and the mouse methods test
 * against it, so they depend on the last paint. HitTest keeps m_hover; a release while it is set
 * opens the picker through MakeControl, which stores the choice in the view's parameter set.
 * ReadValue fetches it back under the same key when Update reports a relevant parameter change.
 */
#include "api/render2d/VUITextControl.h"

#include "api/config/VProperties.h"
#include "api/dialogs/VDlgUITextControlBkgnd.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VSubject.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/render2d/VMeasureCalculator.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VRenderer.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/GdiConst.h"
#include "ui/User.h"
#include "ui/WinUserConst.h"

#include <algorithm>

namespace vuitextcontrol {

constexpr unsigned int kImageOffset = 10419;
constexpr unsigned int kMPRThickness = 32051;
constexpr unsigned int kSlabVoxels = 32003;
constexpr unsigned int kEndoZoom = 10101;
constexpr UINT kThicknessShown = 10110;
constexpr int kSubjectParameter = 12;
constexpr COLORREF kLight = RGB(200, 200, 200);
constexpr COLORREF kDark = RGB(50, 50, 50);

IVRelationManager* Relations()
{
    return GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
}

IVPropertyManager* Properties()
{
    return GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager);
}

// The ids after whose change every caption reads its value again.
bool RefreshesEveryCaption(unsigned int id)
{
    static constexpr unsigned int kIds[] = {0, 11, 30000, 30001, 30006, 30050, 30052, 32003};
    return std::find(std::begin(kIds), std::end(kIds), id) != std::end(kIds) || (id >= 33101 && id <= 33106);
}

} // namespace vuitextcontrol

CVUITextControl::CVUITextControl(CVView* view, UINT kind, int corner, int line, UINT parameterId)
    : CVUIComponent(0), m_line(line), m_corner(corner), m_kind(kind), m_parameterId(parameterId), m_view(view)
{
    m_enabled = 1;
}

CVUITextControl::~CVUITextControl() = default;

int CVUITextControl::Show(int show)
{
    m_visible = show;
    return 0;
}

int CVUITextControl::Enable(int enable)
{
    m_enabled = enable;
    return 0;
}

int CVUITextControl::AddString(const CString& text)
{
    m_choices.push_back(std::make_unique<CString>(text));
    return static_cast<int>(m_choices.size()) - 1;
}

// Places out of range are clamped: with three strings, -1 inserts at 0 and 10 appends at 3. The
// place really used is returned.
int CVUITextControl::InsertString(int index, const CString& text)
{
    const int at = std::clamp(index, 0, GetStringCount());
    m_choices.insert(m_choices.begin() + at, std::make_unique<CString>(text));
    return at;
}

void CVUITextControl::RemoveAllString()
{
    m_choices.clear();
}

int CVUITextControl::RemoveString(int index)
{
    if (index < 0 || index >= GetStringCount())
        return -1;
    m_choices.erase(m_choices.begin() + index);
    return GetStringCount();
}

CString CVUITextControl::GetString(int index) const
{
    return index >= 0 && index < GetStringCount() ? *m_choices[static_cast<size_t>(index)] : CString();
}

void CVUITextControl::SetDefaultValue(const CString& text, const CString& prefix, const CString& suffix)
{
    m_prefix = prefix;
    m_suffix = suffix;
    m_text = text;
    AddString(text);
}

// Picks from the strings already added, so those must come first; an index out of range leaves the
// value empty.
void CVUITextControl::SetDefaultValue(int index, const CString& prefix, const CString& suffix)
{
    m_prefix = prefix;
    m_suffix = suffix;
    m_text = GetString(index);
}

int CVUITextControl::IsEnableFromProperty(UINT propertyId)
{
    CVView* root = m_view != nullptr ? dynamic_cast<CVView*>(m_view->GetRoot()) : nullptr;
    CString state = root != nullptr ? root->GetStateName() : CString();
    // Longer state names such as MPR2 are cut to MPR, so they share one property set.
    if (state.GetLength() >= 4 && state.Left(3) == L"MPR")
        state = L"MPR";
    IVPropertyManager* manager = vuitextcontrol::Properties();
    CVProperties* properties = manager != nullptr ? manager->GetProperties(state) : nullptr;
    // Without a property set the answer is 1, so the item counts as enabled.
    if (properties == nullptr)
        return 1;
    int value = 0;
    properties->GetProperty(propertyId, &value, nullptr);
    return value;
}

int CVUITextControl::ImageOffset()
{
    IVRelationManager* relations = vuitextcontrol::Relations();
    CVParameter* params = relations != nullptr && m_view != nullptr ? relations->GetParamSet(m_view, 0) : nullptr;
    int offset = 0;
    if (params != nullptr)
        params->GetParam(CVParamIDGen::GenID(CString(), 0, vuitextcontrol::kImageOffset, -1), &offset, nullptr);
    return offset;
}

std::uint64_t CVUITextControl::ValueId()
{
    CString unit;
    m_view->GetFUName(unit);
    // m_view must not be null here. The image offset shifts the component part of the key:
    // component 100 at offset 3 uses 103, so another offset addresses another value. Reading and
    // storing must both go through this key, or a picked value would not be found again.
    return CVParamIDGen::GenID(unit, m_view->GetFUIndex(), m_parameterId, m_view->GetComponentID() + ImageOffset());
}

void CVUITextControl::ReadValue()
{
    IVRelationManager* relations = vuitextcontrol::Relations();
    CVParameter* params = relations != nullptr && m_view != nullptr ? relations->GetParamSet(m_view, 0) : nullptr;
    if (params == nullptr)
        return;
    CString value;
    // Only a result of 2 replaces the text, so a default stays in place until a value can be read.
    if (params->GetParam(ValueId(), &value, nullptr) == 2)
        m_text = value;
}

int CVUITextControl::HitTest(POINT* point, int)
{
    if (!m_enabled) {
        m_hover = 0;
        return 0;
    }
    const int before = m_hover;
    m_hover = point != nullptr && m_hitRect.PtInRect(*point) ? 1 : 0;
    if (m_hover && m_view != nullptr) {
        m_view->SetCursorFlag(1);
        IVRelationManager* relations = vuitextcontrol::Relations();
        if (CVWnd* window = relations != nullptr ? relations->GetWnd(m_view, 0) : nullptr)
            window->ChangeMouseCursor(kHandCursor, GetLibraryInstance());
    }
    // Answers 2 only when hovering starts or ends; moves within the value answer 0, though the
    // hand cursor is set again on each of them.
    return m_hover != before ? 2 : 0;
}

int CVUITextControl::Dragging(unsigned int flags, POINT* point)
{
    // With one of the low four flag bits set the hover state is frozen, so EndDragging acts on
    // what the pointer was over before.
    if (flags & 0xF)
        return m_hover ? 2 : 0;
    return HitTest(point, 0);
}

int CVUITextControl::StartDragging(unsigned int, POINT*)
{
    return m_hover ? 2 : 0;
}

int CVUITextControl::Select(POINT* point)
{
    return point != nullptr && m_hitRect.PtInRect(*point) ? 2 : 0;
}

int CVUITextControl::EndDragging(unsigned int, POINT*)
{
    if (!m_hover)
        return 0;
    // Hover is cleared and a repaint requested before the picker opens, so the hover frame does
    // not stay behind it. The answer is 2 even if the picker is cancelled.
    m_hover = 0;
    IVRelationManager* relations = vuitextcontrol::Relations();
    if (CVWnd* window = relations != nullptr && m_view != nullptr ? relations->GetWnd(m_view, 0) : nullptr)
        window->Invalidate(FALSE);
    MakeControl();
    return 2;
}

INT_PTR CVUITextControl::RunPicker(CVDlgUITextControlBkgnd& picker)
{
    return DOMODAL(&picker);
}

int CVUITextControl::MakeControl()
{
    IVRelationManager* relations = vuitextcontrol::Relations();
    CVWnd* window = relations != nullptr && m_view != nullptr ? relations->GetWnd(m_view, 0) : nullptr;
    CVDlgUITextControlBkgnd picker(window, static_cast<int>(m_kind), m_fontHeight, m_text);
    // Over the value itself, so that its text field lies where the caption's value is.
    CRect place = m_hitRect;
    place.OffsetRect(-3, 0);
    // Percent choices get a fixed width: a hit rectangle from 50 to 80 becomes 47 to 147.
    if (m_kind == kPercentKind)
        place.right = place.left + 100;
    picker.SetPosition(place);
    // These pointers borrow the buffers of m_choices, so that list must not change while they are
    // in use.
    std::vector<const wchar_t*> texts;
    for (const auto& choice : m_choices)
        texts.push_back(choice->GetString());
    picker.AddStrings(texts);
    if (RunPicker(picker) != IDOK)
        return 0;
    m_text = picker.GetSelectedString();
    CVParameter* params = relations != nullptr ? relations->GetParamSet(m_view, 0) : nullptr;
    if (params != nullptr)
        params->SetParam(ValueId(), &m_text, nullptr);
    return 2;
}

int CVUITextControl::Update(CVSubject* subject, std::uint64_t packedId)
{
    if (subject == nullptr || subject->GetSubjectType() != vuitextcontrol::kSubjectParameter || m_view == nullptr)
        return 0;
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    CString unit;
    m_view->GetFUName(unit);
    // The view a change belongs to is not compared, so one made for another view also causes a
    // reread; ReadValue then looks up this view's own key.
    if (id != m_parameterId && !vuitextcontrol::RefreshesEveryCaption(id) &&
        !(id == vuitextcontrol::kEndoZoom && unit == L"Endo"))
        return 0;
    ReadValue();
    return 0;
}

int CVUITextControl::SetPosition(RECT* rect)
{
    if (rect == nullptr)
        return 0;
    m_position = *rect;
    // One fortieth of the width plus one, cut to whole pixels: a width of 800 gives 21.
    m_fontHeight = static_cast<int>((rect->right - rect->left) / 40.0 + 1.0);
    CString unit;
    if (m_view != nullptr)
        m_view->GetFUName(unit);
    // A null m_view leaves unit empty, so the first test returns before m_view is used.
    if (unit != L"MPR" || m_view->GetFUIndex() != 3 || m_parameterId != vuitextcontrol::kMPRThickness)
        return 2;
    IVRelationManager* relations = vuitextcontrol::Relations();
    CVView* root = dynamic_cast<CVView*>(m_view->GetRoot());
    CVRenderer* renderer = relations != nullptr && root != nullptr ? relations->GetEngine(root, 0) : nullptr;
    if (renderer == nullptr)
        return 0;
    const CSize raw = renderer->GetRawImageSize();
    if (raw.cx == 0 || raw.cy == 0)
        if (CVWnd* window = relations->GetWnd(root, 0))
            window->Invalidate(FALSE);
    return 2;
}

// Adds the slab, converted from voxels, to the slice thickness of the frame at the image offset: a
// slab of 4.0 and a slice of 1.5 show 5.5, and a slab of 0 shows the slice alone. Draw calls this
// on each paint, after checking m_view, so the computed text replaces what ReadValue may have put
// there.
void CVUITextControl::RefreshMPRThickness()
{
    if (IsEnableFromProperty(vuitextcontrol::kThicknessShown) == 0)
        return;
    IVRelationManager* relations = vuitextcontrol::Relations();
    CVParameter* params = relations != nullptr ? relations->GetParamSet(m_view, 0) : nullptr;
    if (params == nullptr)
        return;
    CString unit;
    m_view->GetFUName(unit);
    double voxels = 0.0;
    params->GetParam(CVParamIDGen::GenID(unit, m_view->GetFUIndex(), vuitextcontrol::kSlabVoxels, m_view->GetComponentID()),
                     &voxels, nullptr);
    double real = 0.0;
    auto* calculator = GetViewerObject<CVMeasureCalculator>(corbant::kViewerMeasureCalculator);
    if (calculator != nullptr)
        calculator->ConvertVoxel2Real(static_cast<unsigned int>(relations->GetFirstRelationID(m_view)), voxels, &real);
    if (real < 0.00001)
        real = 0.0;
    CVView* root = dynamic_cast<CVView*>(m_view->GetRoot());
    auto* unitData = root != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)) : nullptr;
    const int offset = ImageOffset();
    // The sign is tested before the cast, as -1 would become a huge unsigned index.
    CVDataFrameInfo* frame = unitData != nullptr && offset >= 0 ? unitData->GetFrameInfo(static_cast<unsigned int>(offset)) : nullptr;
    if (frame != nullptr)
        real += frame->GetSliceThickness();
    m_text.Format(L"%.1f", real);
}

COLORREF CVUITextControl::TextColour()
{
    IVPropertyManager* manager = vuitextcontrol::Properties();
    CVProperties* option = manager != nullptr ? manager->GetProperties(L"OPTION") : nullptr;
    COLORREF colour = kDefaultColour;
    if (option != nullptr) {
        COLORREF stored = kDefaultColour;
        if (option->GetProperty(kColourOption, &stored, nullptr) == 2)
            colour = stored;
    }
    return colour;
}

int CVUITextControl::Draw(CDC* dc)
{
    if (!m_visible) {
        // An empty rectangle contains no point, so a hidden caption cannot be hovered or selected.
        m_hitRect = CRect(-1, -1, -1, -1);
        return 0;
    }
    if (dc == nullptr || m_position.IsRectEmpty() || m_view == nullptr)
        return 0;
    CString unit;
    m_view->GetFUName(unit);
    // These two cases refresh on each paint; other captions change through Update or the picker.
    if (unit == L"MPR" && m_parameterId == vuitextcontrol::kMPRThickness)
        RefreshMPRThickness();
    else if (unit == L"Endo")
        ReadValue();
    const COLORREF colour = TextColour();
    // The matching RestoreDC brings back the colours, background mode and old font. It must run
    // before font is destroyed at return, since a font should not be deleted while selected.
    const int saved = dc->SaveDC();
    CFont font;
    font.CreateFont(m_fontHeight, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                    CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
    dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    const CString whole = m_prefix + m_text + m_suffix;
    const CSize size = dc->GetTextExtent(whole.GetString(), whole.GetLength());
    const CSize before = dc->GetTextExtent(m_prefix.GetString(), m_prefix.GetLength());
    const CSize after = dc->GetTextExtent(m_suffix.GetString(), m_suffix.GetLength());
    const int w = size.cx;
    const int h = size.cy;
    const int o = (h + 5) * m_line + 4;
    const int right = m_position.right;
    const int bottom = m_position.bottom;
    CRect box;
    switch (m_corner) {
    case kBottomLeft: box = CRect(4, bottom - o - (h + 2), w + 4, bottom - o); break;
    case kTopRight: box = CRect(right - 4 - w, o, right - 4, o + h + 2); break;
    case kBottomRight: box = CRect(right - 4 - w, bottom - o - (h + 2), right - 4, bottom - o); break;
    default: box = CRect(4, o, w + 4, o + h + 2); break;
    }
    // Covers the value alone, with 2 pixels to spare on each side. For a box from 4 to 104, a
    // prefix 30 wide and a suffix 20 wide give 32 to 86.
    m_hitRect = CRect(box.left + before.cx - 2, box.top - 2, box.right - after.cx + 2, box.bottom);
    dc->SetTextColor(RGB(0, 0, 0));
    // Black copies one pixel off in four directions form an outline that keeps the text legible on
    // a bright image; the coloured text must come last, on top.
    const POINT around[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const POINT& d : around)
        dc->TextOut(box.left + d.x, box.top + d.y, whole);
    dc->SetTextColor(colour);
    dc->TextOut(box.left, box.top, whole);
    if (m_hover) {
        // Light top and left edges with dark bottom and right ones make the value look like a
        // raised button.
        dc->FillSolidRect(m_hitRect.left, m_hitRect.top, m_hitRect.Width(), 1, vuitextcontrol::kLight);
        dc->FillSolidRect(m_hitRect.left, m_hitRect.top, 1, m_hitRect.Height(), vuitextcontrol::kLight);
        dc->FillSolidRect(m_hitRect.left, m_hitRect.bottom - 1, m_hitRect.Width(), 1, vuitextcontrol::kDark);
        dc->FillSolidRect(m_hitRect.right - 1, m_hitRect.top, 1, m_hitRect.Height(), vuitextcontrol::kDark);
    }
    dc->RestoreDC(saved);
    return 0;
}
