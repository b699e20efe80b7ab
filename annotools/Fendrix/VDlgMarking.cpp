/*
 * Shows the stored marks as buttons and returns the picked or typed text through m_chosen. m_list
 * holds the texts and m_buttons their windows; both are used with the same index, so they must
 * change together and in the same order. A press on a mark is caught in PreTranslateMessage and
 * starts a drag, and the release in OnLButtonUp decides whether it was a click, a drop on the
 * trash box or nothing. Adding and dropping a mark both lay out the buttons again and save the
 * list.
 */
#include "Fendrix/VDlgMarking.h"

#include "Fendrix/AnnotateDialogLook.h"
#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VFendrixBitmaps.h"
#include "Ylvane/HostObjectIds.h"
#include "Ylvane/IXMonitorManager.h"
#include "Ylvane/XMsgBox.h"
#include "api/host/IXSettingManager.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/PaintDC.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"
#include "ui/WinStyles.h"

namespace vdlgmarking {

CDialogTemplate MakeTemplate()
{
    CDialogTemplate t(L"Marking", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 305, 160, L"Tahoma", 9);
    t.LText(L"Marking Text", CVDlgMarking::kTextLabel, 234, 17, 60, 9)
        .EditText(CVDlgMarking::kText, 234, 28, 58, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP)
        .PushButton(L"Insert", CVDlgMarking::kInsert, 234, 44, 58, 14)
        .PushButton(L"Add", CVDlgMarking::kAdd, 234, 61, 58, 14)
        .LText(L"Drag and drop a mark onto trash box", CVDlgMarking::kHint, 7, 141, 215, 9)
        .DefPushButton(L"Cancel", IDCANCEL, 248, 139, 50, 14)
        // The frames last, beneath the controls they hold.
        .GroupBox(L"Marks", CVDlgMarking::kMarksBox, 7, 7, 215, 130)
        .GroupBox(L"", CVDlgMarking::kTextBox, 228, 7, 70, 72)
        .GroupBox(L"Trash Box", CVDlgMarking::kTrashBox, 228, 83, 70, 50);
    return t;
}

// Falls back to 100 percent when the host has no monitor manager or no monitor at the point.
int PercentAt(POINT screen)
{
    auto* monitors = static_cast<IXMonitorManager*>(GetGlobalObjectUI1(hostobject::kGlobalMonitorManager));
    IXMonitor* monitor = monitors != nullptr ? monitors->GetMonitorAtPoint(screen.x, screen.y) : nullptr;
    return monitor != nullptr ? monitor->GetZoomPercent() : 100;
}

} // namespace vdlgmarking

BEGIN_MESSAGE_MAP(CVDlgMarking, CEXDialog)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CVDlgMarking::CVDlgMarking(CWnd* parent) : m_template(vdlgmarking::MakeTemplate())
{
    InitModalIndirect(&m_template, parent);
}

CVDlgMarking::~CVDlgMarking() = default;

IXSettingManager* CVDlgMarking::Settings()
{
    return static_cast<IXSettingManager*>(GetGlobalObjectUI1(hostobject::kGlobalSettingManager));
}

void CVDlgMarking::TellFull()
{
    CXMsgBox box(L"Pre-defined marks are full.", 2, nullptr);
    box.DoModal();
}

// The steps are half open: 119 still gives the small bitmap, 120 to 159 the medium one, 160 and up
// the large one.
unsigned int CVDlgMarking::TrashBitmap(int percent)
{
    if (percent < 120)
        return CVFendrixBitmaps::kTrash;
    return percent < 160 ? CVFendrixBitmaps::kTrashMedium : CVFendrixBitmaps::kTrashLarge;
}

// Walks through the marks before this one, starting a new row when another mark no longer fits.
// With an area from 0 to 220 at zoom 1, marks start at x 5, 60, 115 and 170; after the fourth, 170
// + 100 exceeds 220, so index 4 goes to row 1 at (5, 50). The gaps of 5 don't grow with the zoom.
CPoint CVDlgMarking::MarkPlace(const CRect& area, int index, float zoom)
{
    const int width = static_cast<int>(50 * zoom);
    const int height = static_cast<int>(40 * zoom);
    int column = 0;
    int row = 0;
    for (int i = 0; i < index; ++i) {
        const int x = area.left + 5 + column * (width + 5);
        if (area.right < x + 2 * width) {
            column = 0;
            ++row;
        } else {
            ++column;
        }
    }
    return CPoint(area.left + 5 + column * (width + 5), area.top + 5 + row * (height + 5));
}

CWnd* CVDlgMarking::GetMarkButton(int index) const
{
    return index >= 0 && index < GetMarkButtonCount() ? m_buttons[static_cast<size_t>(index)].get() : nullptr;
}

BOOL CVDlgMarking::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    CRect window;
    GetWindowRect(&window);
    // The percentage has to be known before the trash bitmap is picked, and m_zoom below before
    // LoadMarks, which sizes the buttons by it.
    m_percent = vdlgmarking::PercentAt(window.CenterPoint());
    CVFendrixBitmaps::Module();
    m_trash = std::make_unique<CRImage>();
    m_trash->SetResource(CVFendrixBitmaps::kModuleName, TrashBitmap(m_percent), 4, 1, 0, 0, MASK_MODE_COLOR,
                         RGB(255, 0, 255));
    annotatedialog::Look look(*this);
    m_zoom = look.Zoom();
    look.Theme(m_marksBox, kMarksBox, annotatedialog::kButtonTheme);
    look.Theme(m_textBox, kTextBox, annotatedialog::kButtonTheme);
    look.Theme(m_trashBox, kTrashBox, annotatedialog::kButtonTheme);
    look.Theme(m_label, kTextLabel, annotatedialog::kStaticTheme);
    look.Theme(m_hint, kHint, annotatedialog::kStaticTheme);
    look.Theme(m_edit, kText, annotatedialog::kEditTheme);
    look.Theme(m_insert, kInsert, annotatedialog::kButtonTheme);
    look.Theme(m_add, kAdd, annotatedialog::kButtonTheme);
    look.Theme(m_cancel, IDCANCEL, annotatedialog::kButtonTheme);
    look.Finish(true);
    LoadMarks();
    return TRUE;
}

void CVDlgMarking::LoadMarks()
{
    m_list.Load(Settings());
    for (const CString& mark : m_list.Marks())
        AppendButton(mark);
    LayOutMarks();
}

// The button is created at the client origin with its final size; the caller must run LayOutMarks
// afterwards to put it in place. Ids count up and aren't reused after a drop, so a new button
// can't share one with a living button.
void CVDlgMarking::AppendButton(const CString& caption)
{
    auto button = std::make_unique<CEXButton>();
    const CRect place(0, 0, static_cast<int>(50 * m_zoom), static_cast<int>(40 * m_zoom));
    if (!button->Create(caption, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, place, this, static_cast<UINT>(m_nextId++)))
        return;
    annotatedialog::Look look(*this);
    look.Theme(*button, button->GetDlgCtrlID(), annotatedialog::kButtonTheme);
    // Above the group box that frames the marks.
    button->BringWindowToTop();
    m_buttons.push_back(std::move(button));
}

void CVDlgMarking::LayOutMarks()
{
    CRect area;
    if (CWnd* box = GetDlgItem(kMarksBox)) {
        box->GetWindowRect(&area);
        // MoveWindow places child windows in client coordinates, so the frame's screen rectangle
        // is converted first.
        ScreenToClient(&area);
    }
    // The marks start inside the frame, lower at the top to leave room for its caption. At zoom
    // 1.5 the inset is 7 and 22 pixels and a mark is 75 by 60, fractions being cut off.
    area.left += static_cast<int>(5 * m_zoom);
    area.top += static_cast<int>(15 * m_zoom);
    const int width = static_cast<int>(50 * m_zoom);
    const int height = static_cast<int>(40 * m_zoom);
    for (int i = 0; i < GetMarkButtonCount(); ++i) {
        const CPoint at = MarkPlace(area, i, m_zoom);
        m_buttons[static_cast<size_t>(i)]->MoveWindow(at.x, at.y, width, height, TRUE);
    }
}

void CVDlgMarking::AddTyped(const CString& text)
{
    // Set before the checks, so GetMarkText returns the typed text even if it is empty or the list
    // doesn't take it.
    m_chosen = text;
    if (text.IsEmpty())
        return;
    const int added = m_list.Add(text);
    // A button is made for kAdded alone, which keeps the buttons in step with the list. The save
    // below is skipped just for kHoldsSeparator.
    if (added == CVMarkingList::kFull)
        TellFull();
    else if (added == CVMarkingList::kAdded)
        AppendButton(text);
    LayOutMarks();
    if (added != CVMarkingList::kHoldsSeparator)
        m_list.Save(Settings());
}

// Takes the mark out of the buttons and the list at the same index, then closes the gap: after
// dropping 1 of three marks, the former 2 becomes 1. An index out of range changes nothing.
void CVDlgMarking::DropMark(int index)
{
    if (index < 0 || index >= GetMarkButtonCount())
        return;
    m_buttons[static_cast<size_t>(index)]->DestroyWindow();
    m_buttons.erase(m_buttons.begin() + index);
    m_list.RemoveAt(index);
    LayOutMarks();
    m_list.Save(Settings());
}

BOOL CVDlgMarking::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(wParam & 0xFFFF);
    CString text;
    switch (id) {
    case kAdd:
        GetDlgItemText(kText, text);
        AddTyped(text);
        return TRUE;
    case kInsert:
        // Insert hands over the typed text without adding it to the list.
        GetDlgItemText(kText, m_chosen);
        EndDialog(IDOK);
        return TRUE;
    default:
        return CEXDialog::OnCommand(wParam, lParam);
    }
}

// Takes a screen point, as GetWindowRect gives screen rectangles; -1 means no mark, since 0 is a
// valid index.
int CVDlgMarking::MarkUnder(POINT screen) const
{
    for (int i = 0; i < GetMarkButtonCount(); ++i) {
        CRect rect;
        m_buttons[static_cast<size_t>(i)]->GetWindowRect(&rect);
        if (rect.PtInRect(screen))
            return i;
    }
    return -1;
}

// Takes a picture of the button as the drag image and captures the mouse. If no picture can be
// made, m_dragging and the capture are set all the same, so a plain click or a drop still works.
void CVDlgMarking::StartDrag(int index)
{
    CWnd* button = GetMarkButton(index);
    if (button == nullptr)
        return;
    button->GetWindowRect(&m_dragRect);
    m_dragging = index;
    CDC* source = button->GetWindowDC();
    if (source != nullptr) {
        CDC memory;
        CBitmap picture;
        if (memory.CreateCompatibleDC(source) &&
            picture.CreateCompatibleBitmap(source, m_dragRect.Width(), m_dragRect.Height())) {
            {
                // The inner scope ends the selection before the bitmap goes to the image list,
                // because a bitmap can be selected into just one device context at a time.
                const CSelectedObject scope(memory.GetSafeHdc(), picture.GetSafeHandle());
                memory.BitBlt(0, 0, m_dragRect.Width(), m_dragRect.Height(), source, 0, 0, SRCCOPY);
            }
            m_dragImage.DeleteImageList();
            if (m_dragImage.Create(m_dragRect.Width(), m_dragRect.Height(), ILC_COLOR24 | ILC_MASK, 1, 1)) {
                m_dragImage.Add(&picture, RGB(0, 0, 0));
                // The hot spot keeps the cursor 15 pixels in from the image's left and top edges.
                ImageList_BeginDrag(m_dragImage.GetSafeHandle(), 0, 15, 15);
                POINT cursor{};
                ::GetCursorPos(&cursor);
                ImageList_DragEnter(::GetDesktopWindow(), cursor.x, cursor.y);
                // Hidden at first, so a click without movement shows no drag image; OnMouseMove
                // shows it once the cursor leaves the button.
                ImageList_DragShowNolock(FALSE);
            }
        }
        button->ReleaseDC(source);
    }
    // With the capture, moves and the release reach the dialog even when the cursor is over a
    // child or outside the window.
    SetCapture();
}

// Can be called without a running drag, as OnDestroy does: the image part is skipped, and the
// capture is released just if this dialog holds it.
void CVDlgMarking::EndDrag()
{
    if (m_dragImage.GetSafeHandle() != nullptr) {
        ImageList_DragShowNolock(FALSE);
        ImageList_EndDrag();
        m_dragImage.DeleteImageList();
    }
    m_dragging = -1;
    if (::GetCapture() == GetSafeHwnd())
        ::ReleaseCapture();
}

// Returning TRUE keeps the press from the button, which would otherwise capture the mouse itself
// and leave the dialog without the moves and the release.
BOOL CVDlgMarking::PreTranslateMessage(MSG* msg)
{
    if (msg != nullptr && msg->message == WM_LBUTTONDOWN) {
        for (int i = 0; i < GetMarkButtonCount(); ++i)
            if (m_buttons[static_cast<size_t>(i)]->GetSafeHwnd() == msg->hwnd) {
                StartDrag(i);
                return TRUE;
            }
    }
    return CEXDialog::PreTranslateMessage(msg);
}

void CVDlgMarking::OnMouseMove(UINT /*flags*/, CPoint /*point*/)
{
    if (m_dragImage.GetSafeHandle() == nullptr)
        return;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ImageList_DragShowNolock(m_dragRect.PtInRect(cursor) ? FALSE : TRUE);
    // Screen coordinates fit here because the drag was entered on the desktop window.
    ImageList_DragMove(cursor.x, cursor.y);
}

void CVDlgMarking::OnLButtonUp(UINT /*flags*/, CPoint /*point*/)
{
    if (m_dragging < 0)
        return;
    // The index is copied because EndDrag sets m_dragging back to -1.
    const int dragged = m_dragging;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    CRect trash;
    if (CWnd* box = GetDlgItem(kTrashBox))
        box->GetWindowRect(&trash);
    EndDrag();
    if (trash.PtInRect(cursor)) {
        DropMark(dragged);
        return;
    }
    // A release over the button where the press began counts as a click. Over another mark or
    // elsewhere nothing happens, so dragging doesn't reorder the marks.
    if (MarkUnder(cursor) == dragged) {
        m_chosen = m_list.Marks()[static_cast<size_t>(dragged)];
        EndDialog(IDOK);
    }
}

void CVDlgMarking::DrawDialog(CPaintDC* dc)
{
    CEXDialog::DrawDialog(dc);
    CRect trash;
    if (dc == nullptr)
        return;
    // There is no image before OnInitDialog has made it or after OnDestroy has released it.
    if (m_trash == nullptr)
        return;
    if (CWnd* box = GetDlgItem(kTrashBox)) {
        box->GetWindowRect(&trash);
        ScreenToClient(&trash);
    }
    // The size changes at the same 160 percent as the large bitmap. Below that the square is 48
    // pixels wide: around a centre at x 100 it runs from 76 to 124.
    const int side = m_percent >= 160 ? 64 : 48;
    const CPoint centre = trash.CenterPoint();
    m_trash->Draw(dc, CRect(centre.x - side / 2, centre.y - side / 2, centre.x + side / 2, centre.y + side / 2), 0,
                  0);
}

// Ends a running drag first, while the window can still give up the capture. m_chosen and m_list
// stay, so the result can be read after the dialog has closed.
void CVDlgMarking::OnDestroy()
{
    EndDrag();
    for (auto& button : m_buttons)
        button->DestroyWindow();
    m_buttons.clear();
    m_trash.reset();
}
