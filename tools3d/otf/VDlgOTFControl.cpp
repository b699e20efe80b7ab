/*
 * Runs the editor window around a transfer-function graph and keeps it alive between uses: closing
 * hides it, and the next show reuses it. Two relations are involved, one made here that ties the
 * graph to its own view window, and one given by the caller that names the 3D view whose data is
 * edited. ShowOTFDialog creates the window if needed, which builds the view window, the graph, its
 * relation and the gallery in OnInitDialog, and then points graph and gallery at the given
 * relation. Changes of the data arrive through TellGraph, and ForgetData cuts the graph off before
 * the data goes. The gallery flag and the window height change together in ShowOTFPreset, and
 * Place relies on that flag.
 */
#include "otf/VDlgOTFControl.h"

#include "otf/OTFDialogSupport.h"
#include "otf/OTFView.h"
#include "otf/VDlgPresetControl.h"

#include "Gorvane/GorvaneEntry.h"
#include "api/framework/IVParameter.h"
#include "api/framework/OTFParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VWnd.h"
#include "api/render2d/VWndFUToolBase.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeObject.h"
#include "ui/Button.h"
#include "ui/DialogTemplate.h"
#include "ui/WinUserConst.h"

#include <mutex>

namespace otfcontrol {

constexpr unsigned int kDialogTheme = 903000022;

// Asked for anew at each use and not kept; callers check for null and do without the relation
// then.
IVRelationManager* Relations()
{
    return static_cast<IVRelationManager*>(GetViewerObjectUI2(corbant::kViewerRelationManager));
}

void RegisterTemplate()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // 640 x 200 pixels; the window is sized in pixels once it is placed.
        CDialogTemplate t(L"OTF control", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, 0, 0, 426, 133,
                          L"Tahoma", 8);
        AfxRegisterDialogTemplate(CVDlgOTFControl::kTemplate, t);
    });
}

} // namespace otfcontrol

BEGIN_MESSAGE_MAP(CVDlgOTFControl, CEXDialog)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CVDlgOTFControl::CVDlgOTFControl(CVWndFUToolBase* toolPanel, CWnd* parent)
    : CEXDialog(kTemplate, parent), m_toolPanel(toolPanel)
{
    otfcontrol::RegisterTemplate();
}

CVDlgOTFControl::~CVDlgOTFControl()
{
    // The relation was made with plain pointers to the view window and the graph, so it goes
    // first, while both still exist. An id of -1 means that none was made.
    if (IVRelationManager* relations = otfcontrol::Relations(); relations != nullptr && m_relationId > 0)
        relations->DeleteRelation(m_relationId);
    // The message map of this class still applies here, so OnDestroy runs and releases the
    // gallery.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

INT_PTR CVDlgOTFControl::DoModal()
{
    return CEXDialog::DoModal();
}

// Puts the window three quarters into the view, measured from the view's side nearer the monitor's
// edge. On a monitor from 0 to 1920, a view from 0 to 1000 gives x = 750, and a view from 960 to
// 1920 gives 1920 - 720 - 640 = 560.
CPoint CVDlgOTFControl::PlaceBeside(const CRect& view, const CRect& monitor)
{
    const int o = view.Width() * 3 / 4;
    int x = 0;
    if (view.CenterPoint().x < monitor.CenterPoint().x) {
        x = view.left + o;
        // Too far right, it is pulled back to 5 pixels from the monitor's edge: a view from 0 to
        // 1900 gives 1425, and 1425 + 640 passes 1920, so x becomes 1275.
        if (!(x + kWidth < monitor.right))
            x = monitor.right - (kWidth + 5);
    } else {
        x = view.right - o - kWidth;
        // Past the monitor's left edge it keeps to the view's own edge where it fits: at the
        // monitor's edge it covered the toolbox left of a view that fills the screen.
        if (!(x > monitor.left)) {
            // A view from 200 to 1920 gives 1920 - 1290 - 640 = -10, so x becomes 205, just inside
            // the view. The larger of the two left edges is taken because a view may begin on
            // another monitor.
            const int inner = std::max(view.left, monitor.left) + 5;
            x = inner + kWidth < monitor.right ? inner : monitor.left + 5;
        }
    }
    return CPoint(x, view.top + 5);
}

// An empty rectangle means that no view window was found; Place then uses the monitor's top-left
// corner.
CRect CVDlgOTFControl::RelatedViewRect() const
{
    IVRelationManager* relations = otfcontrol::Relations();
    if (relations == nullptr)
        return CRect();
    // The tool panel's view window; a unit without a panel names its view's relation instead.
    CVWnd* window = m_toolPanel != nullptr ? relations->GetWnd(m_toolPanel, 0) : nullptr;
    if (window == nullptr && m_sourceRelation > 0)
        window = relations->GetWnd(m_sourceRelation, 0);
    CRect r;
    if (window == nullptr || window->GetSafeHwnd() == nullptr)
        return r;
    window->GetWindowRect(&r);
    return r;
}

void CVDlgOTFControl::Place()
{
    if (GetSafeHwnd() == nullptr)
        return;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    const CRect monitor = otfdialog::MonitorRectAt(cursor);
    const CRect view = RelatedViewRect();
    const CPoint at = view.IsRectEmpty() ? CPoint(monitor.left + 5, monitor.top + 5) : PlaceBeside(view, monitor);
    // An open gallery is counted in, 200 + 180 = 380, so placing the window again does not cut it
    // off.
    MoveWindow(at.x, at.y, kWidth, kHeight + (m_galleryShown ? kGalleryHeight : 0), TRUE);
}

BOOL CVDlgOTFControl::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    if (ITheme* theme = otfdialog::ThemeOf(otfdialog::ResManagerUnderCursor(), otfcontrol::kDialogTheme))
        SetTheme(theme);
    // The window needs its final size before the client area is measured for the graph below.
    Place();
    if (m_viewWindow != nullptr && m_viewWindow->GetSafeHwnd() != nullptr)
        m_viewWindow->DestroyWindow();
    CRect area;
    GetClientRect(&area);
    // The graph gets the height without the gallery, whose strip lies underneath.
    area.bottom = area.top + (area.Height() - (m_galleryShown ? kGalleryHeight : 0));
    area.DeflateRect(10, 10);
    const CRect local(0, 0, area.Width(), area.Height());
    m_viewWindow = std::make_unique<CVWnd>();
    m_viewWindow->Create(nullptr, L"OTF Window", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, area, this, kViewWindowId);
    m_viewWindow->SetPositionInfo(local, local);
    m_graph = std::make_unique<CVOTFView>(CString(), m_toolPanel, m_viewWindow.get());
    if (IVRelationManager* relations = otfcontrol::Relations()) {
        // The graph needs the view window, and the relation needs both, so this order is fixed.
        // The graph is then told the id of the relation it lives in.
        m_relationId = relations->CreateRelation(m_viewWindow.get(), m_graph.get(), nullptr, nullptr, nullptr, nullptr);
        m_graph->SetRelationID(m_relationId);
    }
    CRect place = local;
    m_graph->SetPosition(&place, 0);
    m_graph->ReDrawView(-1);
    CreateGallery();
    return TRUE;
}

// Does nothing while a gallery exists; OnDestroy releases it, so a window created again gets a new
// one. The view comes from the tool panel or, without a panel, from the source relation, and may
// be null.
void CVDlgOTFControl::CreateGallery()
{
    if (m_gallery != nullptr)
        return;
    IVRelationManager* relations = otfcontrol::Relations();
    CVView* view = nullptr;
    if (relations != nullptr)
        view = m_toolPanel != nullptr ? relations->GetView(m_toolPanel, 0)
                                      : (m_sourceRelation > 0 ? relations->GetView(m_sourceRelation, 0) : nullptr);
    m_gallery = std::make_unique<CVDlgPresetControl>(view, this);
    if (!m_gallery->Create(CVDlgPresetControl::kTemplate, this)) {
        // A null m_gallery marks the failure, and the other methods test for it; the graph works
        // without the gallery.
        m_gallery.reset();
        return;
    }
    // A bare child panel: hidden, without border, under the graph.
    ::SetWindowLongW(m_gallery->GetSafeHwnd(), GWL_STYLE, static_cast<LONG>(WS_CHILD));
    ::SetWindowLongW(m_gallery->GetSafeHwnd(), GWL_EXSTYLE, 0);
    m_gallery->SetParent(this);
    m_gallery->ShowWindow(SW_HIDE);
    m_gallery->UpdateWindow();
    m_gallery->SetFocus();
}

void CVDlgOTFControl::TellGraph(CVSubject* subject, std::uint64_t packedId)
{
    // Changes are dropped while the window is hidden or the graph has no data relation. Nothing is
    // lost by that, since ShowOTFDialog redraws the graph.
    if (m_graph != nullptr && m_graph->GetDataRelationID() >= 0 && GetSafeHwnd() != nullptr && IsWindowVisible())
        m_graph->Update(subject, packedId);
}

void CVDlgOTFControl::ShowOTFDialog(unsigned int relationId, CButton* button)
{
    // Stored before Create, because OnInitDialog looks up the view and the gallery's view through
    // it.
    m_sourceRelation = static_cast<int>(relationId);
    if (GetSafeHwnd() == nullptr && !Create(kTemplate, m_pParentWnd))
        return;
    // Repeated for a window that already exists, as the view or the cursor may be elsewhere by
    // now.
    Place();
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    IVRelationManager* relations = otfcontrol::Relations();
    // The graph stays in its own relation (its window); it edits the data of the one given.
    if (m_graph != nullptr)
        m_graph->SetDataRelationID(m_sourceRelation);
    if (m_gallery != nullptr)
        m_gallery->SetView(relations != nullptr ? relations->GetView(m_sourceRelation, 0) : nullptr);
    // Tests bit 2 of the button style: BS_CHECKBOX (2) and BS_AUTOCHECKBOX (3) pass, BS_PUSHBUTTON
    // (0) and BS_DEFPUSHBUTTON (1) do not. HideOTFDialog unchecks the button kept here.
    m_button = button != nullptr && button->GetSafeHwnd() != nullptr && (button->GetStyle() & 0xFFFF & 2) != 0
                   ? button
                   : nullptr;
    UpdateTitle();
    if (m_graph != nullptr) {
        int none = 0;
        if (IVParameter* params = m_graph->GetViewParamSet())
            params->SetParam(CVParamIDGen::GenID(CString(), corbant::kOTFSetNotify), &none, nullptr);
        m_graph->ReDrawView(-1);
    }
}

// Volume rendering is asked first and wins if both settings are on; with neither, the title says
// Colon. Without a parameter set the old title stays.
void CVDlgOTFControl::UpdateTitle()
{
    IVParameter* params = m_graph != nullptr ? m_graph->GetViewParamSet() : nullptr;
    if (params == nullptr)
        return;
    CString title;
    if (CVOTFView::ReadSetInt(params, corbant::kOTFSetVolumeRendering, 0) != 0)
        title.Format(L"%s - VR", L"OTF control");
    else if (CVOTFView::ReadSetInt(params, corbant::kOTFSetEndoscopy, 0) != 0)
        title.Format(L"%s - Endo", L"OTF control");
    else
        title.Format(L"%s - Colon", L"OTF control");
    SetWindowText(title);
}

// Can be called repeatedly: the second time there is no button left and the gallery is already
// closed. The window, the graph and its relation stay for the next show.
void CVDlgOTFControl::HideOTFDialog()
{
    if (m_button != nullptr && m_button->GetSafeHwnd() != nullptr)
        m_button->SetCheck(BST_UNCHECKED);
    m_button = nullptr;
    // The next show starts without the gallery.
    if (m_galleryShown)
        ShowOTFPreset();
    if (GetSafeHwnd() != nullptr)
        ShowWindow(SW_HIDE);
}

void CVDlgOTFControl::ShowOTFPreset()
{
    if (GetSafeHwnd() == nullptr)
        return;
    CRect window;
    GetWindowRect(&window);
    CRect inClient = window;
    ScreenToClient(&inClient);
    if (m_gallery != nullptr) {
        if (!m_galleryShown) {
            // Placed from the window's present bottom edge in client coordinates, so it comes into
            // view when the window grows below.
            m_gallery->MoveWindow(inClient.left, inClient.bottom - 10, inClient.right - 5 - inClient.left,
                                  kGalleryHeight + 5, TRUE);
            m_gallery->ShowWindow(SW_SHOW);
        } else {
            m_gallery->ShowWindow(SW_HIDE);
        }
    }
    // Uses the flag before it flips: opening goes from 200 to 380, closing from 380 to 200.
    const int height = window.Height() + (m_galleryShown ? -kGalleryHeight : kGalleryHeight);
    MoveWindow(window.left, window.top, window.Width(), height, TRUE);
    m_galleryShown = !m_galleryShown;
}

// Closing and cancelling both only hide, in place of the default handling, which would end the
// dialog.
void CVDlgOTFControl::OnClose()
{
    HideOTFDialog();
}

void CVDlgOTFControl::OnCancel()
{
    HideOTFDialog();
}

void CVDlgOTFControl::OnDestroy()
{
    // WM_DESTROY reaches the parent before its children are destroyed, so the gallery's window can
    // still be taken down in order, ahead of its object.
    if (m_gallery != nullptr && m_gallery->GetSafeHwnd() != nullptr)
        m_gallery->DestroyWindow();
    m_gallery.reset();
    CEXDialog::OnDestroy();
}

BOOL CVDlgOTFControl::PreTranslateMessage(MSG* msg)
{
    // Enter applies the graph's numeric row; Escape closes the editor.
    if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && m_graph != nullptr) {
        m_graph->ApplyNumericRow();
        // Both keys are used up here, so the dialog's own handling of Enter and Escape does not
        // see them. Without a graph, Enter goes on to the base class.
        return TRUE;
    }
    if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        HideOTFDialog();
        return TRUE;
    }
    return CEXDialog::PreTranslateMessage(msg);
}

void CVDlgOTFControl::ForgetData()
{
    // Comes first and also for a hidden window: from here on TellGraph passes nothing to the
    // graph.
    if (m_graph != nullptr)
        m_graph->SetDataRelationID(-1);
    if (GetSafeHwnd() != nullptr && IsWindowVisible())
        HideOTFDialog();
}
