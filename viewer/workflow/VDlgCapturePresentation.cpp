/*
 * Shows a capture list between two narrow paging buttons and keeps the buttons in step with it.
 * OnInitDialog chooses the resources by display ratio, creates the controls and registers the list
 * with the capture manager. Clicks scroll by one page, and the list's own kPageButtonsChanged
 * message also leads to UpdateButtons. On WM_DESTROY the list is taken off the manager before it
 * is destroyed, so the manager is not left with a pointer to a deleted window.
 */
#include "viewer/workflow/VDlgCapturePresentation.h"

#include "Wendril/EXButton.h"
#include "Wendril/EXResMngr.h"
#include "Wendril/RImage.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/IXCaptureManager.h"
#include "api/host/ObjectIds.h"
#include "ui/DialogTemplate.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "viewer/thumbnail/VThumbnaillist4Capture.h"

namespace vdlgcapturepresentation {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kButtonTheme = 901000400;
constexpr UINT kBackImage = 1010208000;
constexpr UINT kForwardImage = 1010204000;
constexpr wchar_t kSetName[] = L"Presentation";
constexpr DWORD kListAlignLeft = 0x0800;
constexpr DWORD kListShareImageLists = 0x0040;

// The template holds only the two hidden buttons; the visible controls are created in
// OnInitDialog, where the client size is known.
void RegisterTemplate()
{
    static const bool registered = [] {
        CDialogTemplate box(L"Capture(Presentation)", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 379,
                            300, L"Tahoma", 9);
        // Enter and Escape end the dialog through them; they are never shown.
        box.DefPushButton(L"OK", IDOK, 0, 0, 1, 1, 0);
        box.PushButton(L"Cancel", IDCANCEL, 0, 0, 1, 1, 0);
        AfxRegisterDialogTemplate(CVDlgCapturePresentation::kTemplateId, box);
        return true;
    }();
    (void)registered;
}

// The manager of the monitor's display ratio.
CEXResMngr* ResourcesFor(float ratio)
{
    // A ratio of 1.0 takes manager 1008, 1.25 takes 1012 and 2.0 takes 1011. A border value
    // belongs to the upper range, so 1.6 takes 1011.
    const int id = ratio < 1.2F ? 1008 : ratio < 1.6F ? 1012 : 1011;
    return GetGlobalObject<CEXResMngr>(id);
}

IXCaptureManager* Captures()
{
    return GetGlobalObject<IXCaptureManager>(corbant::kGlobalCaptureManager);
}

} // namespace vdlgcapturepresentation

CVDlgCapturePresentation::CVDlgCapturePresentation(CWnd* parent)
    : CEXDialog((vdlgcapturepresentation::RegisterTemplate(), kTemplateId), parent)
{
}

// Defined here because deleting the unique_ptr members needs the complete control classes, which
// the header only declares.
CVDlgCapturePresentation::~CVDlgCapturePresentation() = default;

BOOL CVDlgCapturePresentation::OnInitDialog()
{
    using namespace vdlgcapturepresentation;
    CEXDialog::OnInitDialog();
    CRect rect;
    // The parent's monitor decides the ratio, as the dialog is centred on the parent at the end;
    // without a parent its own place is used.
    if (CWnd* parent = GetParent(); parent != nullptr && parent->GetSafeHwnd() != nullptr)
        parent->GetWindowRect(&rect);
    else
        GetWindowRect(&rect);
    // Kept in a member, because UpdateButtons fetches the icons for the same ratio each time.
    m_ratio = ::GetResRatio(rect.CenterPoint());
    CEXResMngr* resources = ResourcesFor(m_ratio);
    if (resources != nullptr)
        SetTheme(resources->GetTheme(kDialogTheme));
    SetWindowText(L"Capture(Presentation)");
    for (const int id : {IDOK, IDCANCEL})
        if (CWnd* hidden = GetDlgItem(id))
            hidden->ShowWindow(SW_HIDE);

    // Null when no resource manager is found; the buttons are created all the same.
    ITheme* buttonTheme = resources != nullptr ? resources->GetTheme(kButtonTheme) : nullptr;
    CRect client;
    GetClientRect(&client);
    auto make = [&](UINT id, const CRect& place) {
        auto button = std::make_unique<CEXButton>();
        button->Create(L"", WS_CHILD | WS_VISIBLE, place, this, id);
        button->SetTheme(buttonTheme);
        return button;
    };
    // The buttons take 20 units at each edge over the full height and the list gets the rest: a
    // client width of 500 leaves it 460.
    m_back = make(kBack, CRect(client.left, client.top, client.left + kButtonWidth, client.bottom));
    m_forward = make(kForward, CRect(client.right - kButtonWidth, client.top, client.right, client.bottom));
    m_list = std::make_unique<CVThumbnaillist4Capture>();
    m_list->Create(WS_CHILD | WS_VISIBLE | LVS_NOCOLUMNHEADER | LVS_NOSCROLL | kListAlignLeft | kListShareImageLists |
                       LVS_SHOWSELALWAYS | LVS_ICON,
                   CRect(client.left + kButtonWidth, client.top, client.right - kButtonWidth, client.bottom), this,
                   kList);
    // Only after Create, so the manager is given a list that already has its window.
    // ReleaseControls undoes this registration.
    if (IXCaptureManager* captures = Captures())
        captures->AddNotifyWnd(m_list.get());
    m_list->Invalidate();
    m_list->m_strCaptureSetName = kSetName;
    // A page of rows and columns.
    m_list->SetOrientation(0);
    m_list->SetDisplayMode(1);
    // The buttons are set once by hand here, after the orientation and display mode on which the
    // paging depends.
    UpdateButtons();
    CenterWindow();
    return TRUE;
}

void CVDlgCapturePresentation::UpdateButtons()
{
    using namespace vdlgcapturepresentation;
    // Does nothing before all three controls exist or once ReleaseControls has dropped one of
    // them.
    if (!m_list || !m_back || !m_forward)
        return;
    m_back->EnableWindow(m_list->CanScroll(0) != 0);
    m_forward->EnableWindow(m_list->CanScroll(1) != 0);
    CEXResMngr* resources = ResourcesFor(m_ratio);
    // A missing manager or an image of another type gives a null icon; the enabled state above is
    // set regardless.
    m_back->SetIcon(resources != nullptr ? dynamic_cast<CRImage*>(resources->GetImage(kBackImage)) : nullptr);
    m_forward->SetIcon(resources != nullptr ? dynamic_cast<CRImage*>(resources->GetImage(kForwardImage)) : nullptr);
    m_back->Invalidate();
    m_forward->Invalidate();
}

void CVDlgCapturePresentation::PageBack()
{
    // An empty list has no page to turn back, but the buttons are still brought up to date.
    if (m_list->GetItemCount() > 0) {
        m_list->ScrollUp(m_list->GetPageSize());
        m_list->Invalidate();
    }
    UpdateButtons();
}

void CVDlgCapturePresentation::PageForward()
{
    // Scrolls by a whole page, then asks the list again whether more lies in either direction.
    m_list->ScrollDown(m_list->GetPageSize());
    m_list->Invalidate();
    UpdateButtons();
}

// The list leaves the manager's windows before any control goes.
void CVDlgCapturePresentation::ReleaseControls()
{
    if (m_list) {
        // The manager is fetched again rather than stored, so one that is no longer available is
        // simply skipped.
        if (IXCaptureManager* captures = vdlgcapturepresentation::Captures())
            captures->RemoveNotifyWnd(m_list.get());
        if (m_list->GetSafeHwnd() != nullptr)
            m_list->DestroyWindow();
        // Reset after the window is destroyed, so a message sent during DestroyWindow still meets
        // a live object.
        m_list.reset();
    }
    for (auto* button : {&m_back, &m_forward})
        if (*button) {
            if ((*button)->GetSafeHwnd() != nullptr)
                (*button)->DestroyWindow();
            button->reset();
        }
}

LRESULT CVDlgCapturePresentation::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // Needs both the click code and one of the two ids; everything else, such as the hidden OK
        // and Cancel, goes on to the base class. The m_list test keeps late clicks away from a
        // released list.
        if (m_list && HIWORD(wParam) == BN_CLICKED && (LOWORD(wParam) == kBack || LOWORD(wParam) == kForward)) {
            if (LOWORD(wParam) == kBack)
                PageBack();
            else
                PageForward();
            return 0;
        }
        break;
    case CVThumbnaillist4Capture::kPageButtonsChanged:
        UpdateButtons();
        return 0;
    case WM_DESTROY:
        // Runs before the base class handles the message, unlike cleanup that has to wait for it.
        ReleaseControls();
        break;
    default:
        break;
    }
    return CEXDialog::WindowProc(message, wParam, lParam);
}
