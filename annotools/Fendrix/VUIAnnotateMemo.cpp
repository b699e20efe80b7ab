/*
 * Keeps a memo as an icon on the image with a title below it and a body text that is edited in a
 * dialog. The icon's position is what gets stored; the title box is worked out from it by
 * LayOutTitle, which needs the icon, title and font to be set first. Left dragging moves a drag
 * copy that EndDragging commits, saving through UpdateVolData and then SetParamAnnotate. A right
 * click opens a menu and raises m_editMenu, and the next matching Update runs the edit dialog.
 * m_lock is held while the memo is loaded, converted or drawn.
 */
#include "Fendrix/VUIAnnotateMemo.h"
#include "Fendrix/VUIAnnotateCopy.h"

#include "Fendrix/VDlgMemo.h"
#include "Fendrix/VFendrixBitmaps.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "Fendrix/VUIAnnotatePopupMenu.h"
#include "api/annotation/AnnotationParamIds.h"
#include "api/config/OptionIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/render2d/VView.h"
#include "ui/Bitmap.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"
#include "ui/Wnd.h"

#include <memory>
#include <utility>

namespace vuiannotatememo {

using Point = CVPoint3D<double>;

Point Shifted(const Point& p, double dx, double dy)
{
    return Point(p.x + dx, p.y + dy, p.z);
}

// Used to tell whether the drag copy has left the icon; both start from the same values, so no
// tolerance is needed.
bool SamePoint(const Point& a, const Point& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

} // namespace vuiannotatememo

// Show and Reset come before the options, so the memo is in a defined state even without a
// manager. Each option is read into a copy, and a failed read keeps the present property.
CVUIAnnotateMemo::CVUIAnnotateMemo(CVUIAnnotateManager* manager, int id) : CVUIComponent(0), m_manager(manager)
{
    m_id = id;
    m_type = annotatekind::kMemo;
    m_line.applicable = 0;
    m_fill.applicable = 0;
    m_font.applicable = 1;
    m_textBox.applicable = 1;
    m_multiSelected = 0;
    Show(1);
    Reset();
    if (m_manager != nullptr) {
        _ANNOTATE_PROPERTY_TEXTBOX box = m_textBox;
        if (m_manager->GetOptionProperty(corbant::kOptionAnnotationBox, &box) != 0)
            m_textBox = box;
        _ANNOTATE_PROPERTY_LINE line = m_line;
        if (m_manager->GetOptionProperty(corbant::kOptionAnnotationLine2D, &line) != 0)
            m_line = line;
        _ANNOTATE_PROPERTY_FONT font = m_font;
        if (m_manager->GetOptionProperty(corbant::kOptionAnnotationText, &font) != 0)
            m_font = font;
        m_ratio = m_manager->GetMoniterRatio();
    }
    m_handlesDrawn = 0;
}

CVUIAnnotateMemo::~CVUIAnnotateMemo() = default;

// The ratio is compared exactly: 1.6 gives 27 times 1.82, cut to 49, and other ratios give 27. The
// callers halve it, so the icon reaches 24 or 13 pixels from its centre.
int CVUIAnnotateMemo::IconSize(float ratio)
{
    const double scale = ratio == 1.6F ? 1.82 : 1.0;
    return static_cast<int>(27 * scale);
}

// Cuts to whole pixels without sorting the corners; LayOutTitle places the second one to the lower
// right of the first.
CRect CVUIAnnotateMemo::GetTitleBox() const
{
    return CRect(static_cast<int>(m_titleBox[0].x), static_cast<int>(m_titleBox[0].y),
                 static_cast<int>(m_titleBox[1].x), static_cast<int>(m_titleBox[1].y));
}

CWnd* CVUIAnnotateMemo::ViewWindow()
{
    return m_manager != nullptr ? fendrixpopup::ViewWindowOf(*m_manager) : nullptr;
}

// Measures the title in the view font. Without a title, window or parent view the size is zero,
// which shrinks the title box to a point.
CSize CVUIAnnotateMemo::TitleSize()
{
    CWnd* window = ViewWindow();
    if (window == nullptr || m_title.IsEmpty() || m_manager->GetParentView() == nullptr)
        return CSize(0, 0);
    CRect area = m_manager->GetParentView()->GetPosition();
    CFont* font = GetFont(&area);
    CDC* dc = window->GetDC();
    CSize size(0, 0);
    if (dc != nullptr) {
        CFont* old = font != nullptr ? dc->SelectObject(font) : nullptr;
        size = dc->GetTextExtent(m_title);
        // The previous font goes back in before the device context is released and before
        // ReleaseFont gets the measured one.
        if (old != nullptr)
            dc->SelectObject(old);
        window->ReleaseDC(dc);
    }
    ReleaseFont(font);
    return size;
}

// Aligns the title with the left edge of the icon, 3 pixels below it. At ratio 1 an icon at (100,
// 50) with a title of 80 by 16 gives a box from (87, 66) to (167, 82). The drag box is restarted
// from the result, so an unfinished move of the title is dropped.
void CVUIAnnotateMemo::LayOutTitle()
{
    const int half = IconSize(m_ratio) / 2;
    const CSize size = TitleSize();
    const double left = static_cast<int>(m_icon.x) - half;
    const double top = static_cast<int>(m_icon.y) + half + 3;
    m_titleBox[0] = CVPoint3D<double>(left, top, 0);
    m_titleBox[1] = CVPoint3D<double>(left + size.cx, top + size.cy, 0);
    m_dragTitleBox[0] = m_titleBox[0];
    m_dragTitleBox[1] = m_titleBox[1];
}

// ---- annotation side ----

int CVUIAnnotateMemo::SetAnnotateInfo(ANNOTATE_INFO* info, int /*fromOtherView*/)
{
    // The cast gives null for a missing record and for one of another annotation type; the memo
    // then stays as it is.
    auto* record = info != nullptr ? dynamic_cast<ANNOTATE_MEMO*>(info->record) : nullptr;
    if (record == nullptr || m_manager == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Only the icon's point is taken from the record. The box corners it may hold are not read, as
    // the title is measured afresh for this view.
    m_storedIcon = record->p[0];
    m_icon = m_manager->VP2IP(m_storedIcon);
    m_title = record->title;
    m_text = record->body;
    m_status = record->status;
    SetProperty(&info->property);
    // Comes last because the measurement uses the icon, the title and the font property set above.
    LayOutTitle();
    return 2;
}

// Besides a finished memo under the mouse, this accepts a group member and a memo whose handles
// the last Draw put on screen.
int CVUIAnnotateMemo::IsRemovable()
{
    return (m_status >= kDone && m_hitPart != kNone) || m_multiSelected != 0 || m_handlesDrawn != 0 ? 1 : 0;
}

// The icon's centre and both corners of the title box must be inside, so a rectangle that catches
// the icon but cuts the title does not count.
int CVUIAnnotateMemo::IsThisInRect(CRect rect)
{
    if (m_status != kDone && m_status != kSelected)
        return 0;
    const CRect box = GetTitleBox();
    const CPoint icon(static_cast<int>(m_icon.x), static_cast<int>(m_icon.y));
    return rect.PtInRect(box.TopLeft()) && rect.PtInRect(box.BottomRight()) && rect.PtInRect(icon) ? 1 : 0;
}

int CVUIAnnotateMemo::HitTestThis(CPoint point)
{
    if (m_multiSelected == 0)
        return 0;
    return HitTest(&point) == kIcon ? 4 : 0;
}

// Icon and title box both get a fresh drag copy, from which MoveThis adds up its offsets.
int CVUIAnnotateMemo::SetMultiSelected(int flag)
{
    m_multiSelected = flag;
    if (flag != 0) {
        m_status = kSelected;
        m_dragTitleBox[0] = m_titleBox[0];
        m_dragTitleBox[1] = m_titleBox[1];
        m_dragIcon = m_icon;
    }
    return 0;
}

// Subtracts the offset, so (5, -3) moves the copy 5 left and 3 down. Icon and title box shift
// together to keep their distance.
int CVUIAnnotateMemo::MoveThis(CPoint offset)
{
    if (m_multiSelected == 0)
        return 0;
    for (CVPoint3D<double>& corner : m_dragTitleBox)
        corner = vuiannotatememo::Shifted(corner, -offset.x, -offset.y);
    m_dragIcon = vuiannotatememo::Shifted(m_dragIcon, -offset.x, -offset.y);
    return 2;
}

// Takes the drag copy over on screen. The stored icon is not touched here and needs an
// UpdateVolData before the memo is saved.
int CVUIAnnotateMemo::ArrangeThis()
{
    if (m_multiSelected == 0)
        return 0;
    m_titleBox[0] = m_dragTitleBox[0];
    m_titleBox[1] = m_dragTitleBox[1];
    m_icon = m_dragIcon;
    return 2;
}

// The caller owns the result. With the box, the present icon and title corners are converted,
// which needs a manager; without it, the stored icon is written and the two box points are left as
// the record was built.
ANNOTATE_INFO* CVUIAnnotateMemo::MakeInfo(bool withBox)
{
    auto info = std::make_unique<ANNOTATE_INFO>();
    auto* record = new ANNOTATE_MEMO();
    info->record = record;
    record->p[0] = withBox ? m_manager->IP2VP(m_icon) : m_storedIcon;
    if (withBox) {
        record->p[1] = m_manager->IP2VP(m_titleBox[0]);
        record->p[2] = m_manager->IP2VP(m_titleBox[1]);
    }
    record->title = m_title;
    record->body = m_text;
    // A selected memo is recorded as done, so that loading the record does not bring a selection
    // back.
    record->status = m_status == kSelected ? kDone : m_status;
    info->kind = m_type;
    info->id = m_id;
    GetProperty(&info->property);
    return info.release();
}

// Describes the memo as it stands on screen, box included, even if UpdateVolData has not run since
// the last move.
void CVUIAnnotateMemo::GetAnnotateInfo(int& type, int& graphicType, ANNOTATE_INFO* info)
{
    type = m_type;
    graphicType = m_graphicType;
    if (info == nullptr || m_manager == nullptr)
        return;
    std::unique_ptr<ANNOTATE_INFO> made(MakeInfo(true));
    // Deletes the record that info held before, once the new one has replaced it. Emptying made at
    // the exchange keeps the new record with a single holder.
    const std::unique_ptr<ANNOTATE_BASIC> replaced(info->record);
    info->record = std::exchange(made->record, nullptr);
    GetProperty(&info->property);
}

// The copy is filled from a temporary record, which the local pointer frees on return.
CVUIAnnotate* CVUIAnnotateMemo::CopyThis(int id)
{
    if (m_manager == nullptr)
        return nullptr;
    ANNOTATE_INFO info;
    int type = 0;
    int graphic = 0;
    GetAnnotateInfo(type, graphic, &info);
    const std::unique_ptr<ANNOTATE_BASIC> record(info.record);
    auto made = std::make_unique<CVUIAnnotateMemo>(m_manager, id);
    return AdoptAnnotateCopy(m_manager, std::move(made), &info);
}

// A new font changes the size of the title. The upper left corner stays, the lower right one moves
// with the measured size, and the result is saved at once.
void CVUIAnnotateMemo::SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                                       const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box)
{
    // Has to run first, or TitleSize would measure with the old font.
    CVUIAnnotate::SetPropertyDiff(line, font, fill, box);
    const CSize size = TitleSize();
    m_titleBox[1] = CVPoint3D<double>(m_titleBox[0].x + size.cx, m_titleBox[0].y + size.cy, 0);
    m_dragTitleBox[0] = m_titleBox[0];
    m_dragTitleBox[1] = m_titleBox[1];
    SetParamAnnotate(0);
}

// The title is laid out again and not converted, because its distance from the icon and its size
// are in screen pixels and do not follow the image's mapping.
int CVUIAnnotateMemo::UpdateImgData(int /*force*/)
{
    if (m_manager == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_icon = m_manager->VP2IP(m_storedIcon);
    LayOutTitle();
    return 2;
}

// The icon alone is stored; the title box can be worked out from it at any time.
int CVUIAnnotateMemo::UpdateVolData()
{
    if (m_manager == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_storedIcon = m_manager->IP2VP(m_icon);
    return 2;
}

// Saves the stored icon, so UpdateVolData must have run after a move. It returns 0 and saves
// nothing without a view, a parent or view parameters.
int CVUIAnnotateMemo::SetParamAnnotate(int flag)
{
    auto* view = dynamic_cast<CVView*>(GetRoot());
    if (view == nullptr || m_manager == nullptr || GetParent() == nullptr || m_manager->ViewParameter() == nullptr)
        return 0;
    // Zero picks the manager's own component, any other flag the view's popup component.
    const int cell = flag != 0 ? view->GetPopupComponentID() : m_manager->GetComponentID();
    return m_manager->StoreElement(view, cell, MakeInfo(false));
}

// ---- component side ----

int CVUIAnnotateMemo::Show(int show)
{
    m_visible = show;
    return 2;
}

int CVUIAnnotateMemo::Enable(int enable)
{
    m_enabled = enable;
    return 2;
}

// Also drops a pending edit request; title, body and properties are kept.
int CVUIAnnotateMemo::Reset()
{
    m_icon = m_storedIcon = m_dragIcon = CVPoint3D<double>(0, 0, 0);
    m_titleBox[0] = m_titleBox[1] = m_dragTitleBox[0] = m_dragTitleBox[1] = CVPoint3D<double>(0, 0, 0);
    m_hitPart = kNone;
    m_status = kNew;
    m_last = m_press = CPoint(0, 0);
    m_editMenu = 0;
    return 2;
}

// The icon is the whole target, and the title does not react. The right and bottom edges are left
// out: at ratio 1 an icon at (100, 50) takes x from 87 to 112 and y from 37 to 62.
int CVUIAnnotateMemo::HitTest(POINT* point)
{
    if (point == nullptr || (m_status != kDone && m_status != kSelected))
        return kNone;
    const int half = IconSize(m_ratio) / 2;
    const int x = static_cast<int>(m_icon.x);
    const int y = static_cast<int>(m_icon.y);
    return point->x >= x - half && point->x < x + half && point->y >= y - half && point->y < y + half ? kIcon : kNone;
}

// Prepares the drag copy before the manager decides about the selection, so a drag can begin from
// this press. A group member that was not hit stays selected and returns 0.
int CVUIAnnotateMemo::SelectionPress(unsigned int flags)
{
    if (m_hitPart == kNone && m_multiSelected == 0) {
        m_status = kDone;
        return 0;
    }
    m_dragIcon = m_icon;
    m_dragTitleBox[0] = m_titleBox[0];
    m_dragTitleBox[1] = m_titleBox[1];
    m_status = kSelected;
    if (m_hitPart == kNone)
        return 0;
    return m_manager->SelectByPress(flags, m_id, m_multiSelected, m_status);
}

int CVUIAnnotateMemo::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_manager == nullptr)
        return 0;
    // The right button does its own hit test and neither selects nor moves; the position is kept
    // so that EndDragging can tell a click from a drag.
    if ((flags & MK_RBUTTON) != 0) {
        m_press = *point;
        m_hitPart = HitTest(point);
        return 1;
    }
    if ((flags & MK_LBUTTON) == 0)
        return 0;
    // A hit left over from hovering is dropped when the manager is not in its select status.
    if (m_hitPart != kNone && m_manager->IsSelectStatus() == 0)
        m_hitPart = kNone;
    m_last = *point;
    int result = 0;
    if (m_status == kNew || m_status == kDrawing) {
        // Only the icon follows the mouse while the memo is being placed; the title is laid out on
        // release, when its text is known.
        m_icon = CVPoint3D<double>(point->x, point->y, 0);
        m_status = kDrawing;
        result = 2;
    } else if (m_status == kDone || m_status == kSelected) {
        if (m_hitPart == kNone && m_multiSelected == 0) {
            m_status = kDone;
            return 0;
        }
        result = SelectionPress(flags);
    }
    UpdateVolData();
    return result;
}

int CVUIAnnotateMemo::Dragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_manager == nullptr || m_status == kNew)
        return 0;
    if ((flags & (MK_LBUTTON | MK_RBUTTON)) == 0) {
        // The left press does no hit test of its own, so this hover result decides whether it
        // grabs the memo.
        m_hitPart = m_manager->IsSelectStatus() != 0 ? HitTest(point) : kNone;
        return 0;
    }
    if ((flags & MK_LBUTTON) == 0)
        return 0;
    if (m_status == kDrawing) {
        m_icon = CVPoint3D<double>(point->x, point->y, 0);
        UpdateVolData();
        return 2;
    }
    if (m_status != kSelected || m_hitPart != kIcon)
        return 0;
    const double dx = point->x - m_last.x;
    const double dy = point->y - m_last.y;
    // The memo itself stays where it is during the drag; Draw shows a dotted frame at the copy
    // until EndDragging takes it over.
    m_dragIcon = vuiannotatememo::Shifted(m_dragIcon, dx, dy);
    for (CVPoint3D<double>& corner : m_dragTitleBox)
        corner = vuiannotatememo::Shifted(corner, dx, dy);
    // Each step counts from the last position, so without this the distance would be added again
    // and again.
    m_last = *point;
    UpdateVolData();
    return 2;
}

// Asks for the texts at the mouse cursor and completes the memo when both title and body are
// given. Cancelling puts the state back to new; 100 is returned in each case where no memo was
// made.
int CVUIAnnotateMemo::CreateOnRelease(POINT point)
{
    m_icon = CVPoint3D<double>(point.x, point.y, 0);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    CWnd* window = ViewWindow();
    CString title;
    CString text;
    if (window == nullptr || AskMemo(CPoint(cursor.x, cursor.y), window, title, text) == 0) {
        m_status = kNew;
        return 100;
    }
    if (title.IsEmpty() || text.IsEmpty())
        return 100;
    m_title = title;
    m_text = text;
    // Needs the title just assigned and the icon set above.
    LayOutTitle();
    m_status = kDone;
    // The record is built from the stored icon, so this has to come before SetParamAnnotate.
    UpdateVolData();
    SetParamAnnotate(0);
    return 2;
}

int CVUIAnnotateMemo::EndDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_manager == nullptr)
        return 0;
    if ((flags & MK_RBUTTON) != 0) {
        // A click counts if the button is released on the very pixel where it was pressed, and the
        // memo is either selected or was hit by the press.
        if (point->x != m_press.x || point->y != m_press.y || (m_status != kSelected && m_hitPart == kNone))
            return 0;
        m_dragIcon = m_icon;
        if (ViewWindow() == nullptr)
            return 0;
        // Raised before the menu opens, so that an Update arriving from then on finds the request.
        m_editMenu = 1;
        return fendrixpopup::ShowEditTextMenu(*m_manager, m_id);
    }
    if ((flags & MK_LBUTTON) == 0)
        return 0;
    if (m_status == kSelected) {
        // The drag copy becomes the real position, then goes to the stored icon and into the saved
        // record, in that order. A press without a move saves the same place again.
        m_icon = m_dragIcon;
        m_titleBox[0] = m_dragTitleBox[0];
        m_titleBox[1] = m_dragTitleBox[1];
        UpdateVolData();
        SetParamAnnotate(0);
        return 2;
    }
    if (m_status == kDrawing)
        return CreateOnRelease(*point);
    return 0;
}

// Title and text go in as well as out: CreateOnRelease starts with empty ones, EditMemo with the
// present ones. On cancel both keep their values.
int CVUIAnnotateMemo::AskMemo(CPoint screen, CWnd* parent, CString& title, CString& text)
{
    CVDlgMemo dialog(screen, parent);
    dialog.SetTitle(title);
    dialog.SetText(text);
    if (dialog.DoModal() != IDOK)
        return 0;
    title = dialog.GetTitle();
    text = dialog.GetText();
    return 1;
}

// Opens the dialog at the icon. The dialog expects screen coordinates while the icon is relative
// to the view's window, hence the conversion.
void CVUIAnnotateMemo::EditMemo()
{
    CWnd* window = ViewWindow();
    if (window == nullptr)
        return;
    POINT screen{static_cast<LONG>(m_icon.x), static_cast<LONG>(m_icon.y)};
    ::ClientToScreen(window->GetSafeHwnd(), &screen);
    // The dialog works on copies, so cancelling leaves the memo unchanged.
    CString title = m_title;
    CString text = m_text;
    if (AskMemo(CPoint(screen.x, screen.y), window, title, text) == 0)
        return;
    m_title = title;
    m_text = text;
    SetParamAnnotate(0);
}

int CVUIAnnotateMemo::Update(CVSubject* /*subject*/, std::uint64_t packedId)
{
    if (m_manager == nullptr || m_manager->ViewParameter() == nullptr ||
        CVParamIDGen::FetchID(packedId) != corbant::kAnnotate2DToolValue)
        return 0;
    // Ordinary changes of the tool parameter end here without a dialog: the memo must be finished,
    // still be hit, and have a request open from its menu.
    if (m_hitPart != kNone && (m_status == kDone || m_status == kSelected) && m_editMenu != 0) {
        // Cleared before the dialog opens. The modal dialog keeps handling messages and EditMemo
        // saves a parameter, so a nested Update could otherwise open a second dialog.
        m_editMenu = 0;
        EditMemo();
    }
    return 2;
}

int CVUIAnnotateMemo::IsSelected()
{
    return m_hitPart == kIcon ? 4 : 0;
}

int CVUIAnnotateMemo::Select(POINT* /*point*/)
{
    return m_hitPart != kNone ? 2 : 0;
}

// Clears hit and group flag in any case; the result is 1 if the memo was selected and is now done.
int CVUIAnnotateMemo::UnSelectAll()
{
    m_hitPart = kNone;
    m_multiSelected = 0;
    if (m_status == kSelected) {
        m_status = kDone;
        return 1;
    }
    return 0;
}

// ---- drawing ----

void CVUIAnnotateMemo::DrawBody(CDC* dc)
{
    const int s = IconSize(m_ratio);
    const int half = s / 2;
    CBitmap bitmap;
    CDC memory;
    // If the bitmap cannot be loaded or the memory context fails, the icon is left out and the
    // title is still drawn.
    if (CVFendrixBitmaps::Load(bitmap, m_ratio < 1.6F ? CVFendrixBitmaps::kNotepad : CVFendrixBitmaps::kNotepadLarge) &&
        memory.CreateCompatibleDC(dc)) {
        const CSelectedObject scope(memory.GetSafeHdc(), bitmap.GetSafeHandle());
        // Centres the icon on its point and leaves out the magenta pixels, which mark the
        // background of the bitmap.
        dc->TransparentBlt(static_cast<int>(m_icon.x) - half, static_cast<int>(m_icon.y) - half, s, s, &memory, 0, 0, s,
                           s, RGB(255, 0, 255));
    }
    // The adjustment works on copies, so the title can be drawn elsewhere without changing the
    // layout kept in m_titleBox.
    CVPoint3D<double> first = m_titleBox[0];
    CVPoint3D<double> second = m_titleBox[1];
    if (m_manager != nullptr)
        m_manager->AdjustBBPosition(&first, &second);
    const CRect box(static_cast<int>(first.x), static_cast<int>(first.y), static_cast<int>(second.x),
                    static_cast<int>(second.y));
    if (m_textBox.boxShown == 1) {
        CRect frame = box;
        // The margin is cut to whole pixels: 3 at ratio 1, and 4 at 1.6, where the product is 4.8.
        frame.InflateRect(static_cast<int>(3 * m_ratio), static_cast<int>(3 * m_ratio));
        // Pen and brush are declared before the scopes that select them, so they are deleted after
        // the device context has its old objects back.
        CPen border(PS_SOLID, 1, static_cast<COLORREF>(m_textBox.borderColour));
        CBrush fill(static_cast<COLORREF>(m_textBox.backgroundColour));
        const CSelectedObject penScope(dc->GetSafeHdc(), border.GetSafeHandle());
        const CSelectedObject brushScope(dc->GetSafeHdc(),
                                         m_textBox.noFill != 0 ? ::GetStockObject(HOLLOW_BRUSH) : fill.GetSafeHandle());
        dc->Rectangle(&frame);
    }
    if (m_title.IsEmpty() || m_manager == nullptr || m_manager->GetParentView() == nullptr)
        return;
    CRect area = m_manager->GetParentView()->GetPosition();
    CFont* font = GetFont(&area);
    CFont* old = font != nullptr ? dc->SelectObject(font) : nullptr;
    const COLORREF colour = static_cast<COLORREF>(m_font.colour);
    // The title gets a shadow so that it can be read on any image: white behind black text, black
    // behind every other colour. It is drawn first, offset by the ratio, and the text then goes on
    // top.
    const COLORREF oldColour = dc->SetTextColor(colour == RGB(0, 0, 0) ? RGB(255, 255, 255) : RGB(0, 0, 0));
    dc->TextOut(static_cast<int>(box.left + m_ratio), static_cast<int>(box.top + m_ratio), m_title);
    dc->SetTextColor(colour);
    dc->TextOut(box.left, box.top, m_title);
    dc->SetTextColor(oldColour);
    if (old != nullptr)
        dc->SelectObject(old);
    ReleaseFont(font);
}

int CVUIAnnotateMemo::Draw(CDC* dc)
{
    if (dc == nullptr || m_visible == 0 || m_status == kNew)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Set again below if the handles are drawn, so IsRemovable reflects the latest picture.
    m_handlesDrawn = 0;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    DrawBody(dc);
    const int half = IconSize(m_ratio) / 2;
    // Holds while a drag or a group move is under way, since both shift the drag copy and leave
    // the icon in place.
    if (m_status == kSelected && !vuiannotatememo::SamePoint(m_dragIcon, m_icon)) {
        const int x = static_cast<int>(m_dragIcon.x);
        const int y = static_cast<int>(m_dragIcon.y);
        const int shift = static_cast<int>(m_ratio);
        CPen black(PS_DOT, 1, RGB(0, 0, 0));
        CPen white(PS_DOT, 1, RGB(255, 255, 255));
        const CSelectedObject brushScope(dc->GetSafeHdc(), ::GetStockObject(HOLLOW_BRUSH));
        const CSelectedObject penScope(dc->GetSafeHdc(), black.GetSafeHandle());
        // Two dotted frames, black and then white one pixel beside it at ratio 1, stay visible on
        // dark and bright images alike.
        dc->Rectangle(x - half + shift, y - half + shift, x + half + shift, y + half + shift);
        // The scope puts the original pen back at the end of the block, before either of the two
        // pens is deleted.
        dc->SelectObject(&white);
        dc->Rectangle(x - half, y - half, x + half, y + half);
    }
    if (m_hitPart != kNone && m_manager != nullptr) {
        // Runs through the four sign combinations, which puts a handle on each corner of the icon
        // and none on the title.
        for (int sx : {-half, half})
            for (int sy : {-half, half})
                m_manager->DrawModifyPoint(dc, vuiannotatememo::Shifted(m_icon, sx, sy));
        m_handlesDrawn = 1;
    }
    dc->SetBkMode(oldMode);
    return 2;
}
