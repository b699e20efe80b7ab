/*
 * Runs the modeless image-fusion window, where a slider from 1 to 100 blends two images in a
 * CVSimpleViewContainer2 preview and tool buttons choose the view option. SetStudy opens an image
 * and sets the starting blend; slider notifications then update the ratio, the mode and which
 * buttons are enabled, and OnSave passes the result to the preview for storing. m_blend and m_step
 * carry the current state between these calls. Closing only hides the window, while WM_DESTROY
 * releases the preview and the buttons.
 */
#include "viewer/workflow/VDlgImageFusionSimpleView.h"

#include "Wendril/EXButton.h"
#include "Wendril/EXResMngr.h"
#include "Ylvane/XButtonBmp.h"
#include "Ylvane/XTooltipWnd.h"
#include "api/framework/ApiHelpers.h"
#include "base/Module.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/DialogTemplate.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/toolbox/ToolboxResources.h"
#include "viewer/viewmodel/VSimpleViewContainer2.h"
#include "viewer/workflow/VDialogRatio.h"
#include "viewer/workflow/VDlgSimpleView.h"
#include "viewer/module/ViewerTooltipTimes.h"

#include <algorithm>

namespace fusiondialog {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kSliderTheme = 915000022;
constexpr UINT kButtonTheme = 901000022;
// The order matters: the index sets a button's place in the row, and entries 2 and 3 are enabled
// and disabled by index as the blend changes.
constexpr UINT kToolIds[4] = {6004, 6003, 6005, 6800};

void RegisterTemplate()
{
    static const bool registered = [] {
        using D = CVDlgImageFusionSimpleView;
        CDialogTemplate box(L"Image Fusion View", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0, 0, 261, 253,
                            L"Tahoma", 9);
        box.Control(L"", D::kBlendSlider, L"msctls_trackbar32", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 112, 7, 140, 16);
        box.LText(L"", D::kPicture, 0, 31, 261, 222);
        AfxRegisterDialogTemplate(D::kTemplateId, box);
        return true;
    }();
    (void)registered;
}

// Adds a half and truncates, which rounds to nearest for values that are not negative: 49.5 gives
// 50 and 49.4 gives 49.
int Rounded(double value)
{
    return static_cast<int>(value + 0.5);
}

} // namespace fusiondialog

// The template is registered inside the base initialiser so that it exists before its id is used.
// The real parent arrives later, in CreateAt.
CVDlgImageFusionSimpleView::CVDlgImageFusionSimpleView(int key)
    : CEXDialog((fusiondialog::RegisterTemplate(), kTemplateId), nullptr), m_key(key),
      m_tooltip(std::make_unique<CXTooltipWnd>())
{
}

CVDlgImageFusionSimpleView::~CVDlgImageFusionSimpleView()
{
    // Destroyed here, the window still reaches this class's WindowProc, whose WM_DESTROY branch
    // frees the children. In a base destructor that override would no longer be called.
    if (::IsWindow(m_hWnd))
        DestroyWindow();
    m_preview.reset();
}

bool CVDlgImageFusionSimpleView::CreateAt(POINT point, CWnd* parent)
{
    if (!Create(kTemplateId, parent))
        return false;
    // OnInitDialog has already run inside Create and moved the window to a stored position if
    // there was one, so the given point counts only when none is stored.
    RECT stored = {0, 0, 0, 0};
    if (!CVDlgSimpleView::StoredPosition(stored))
        ::SetWindowPos(m_hWnd, HWND_TOP, point.x, point.y, 0, 0, SWP_NOSIZE);
    // Taken after placement, this rectangle is later handed to StorePosition together with the
    // window.
    GetWindowRect(&m_remembered);
    ShowWindow(SW_SHOW);
    return true;
}

int CVDlgImageFusionSimpleView::IsShown() const
{
    return ::IsWindow(m_hWnd) && IsWindowVisible() ? 1 : 0;
}

void CVDlgImageFusionSimpleView::Hide()
{
    if (::IsWindow(m_hWnd))
        ShowWindow(SW_HIDE);
}

// Goes through WM_CLOSE, so unlike Hide it also stores the position and clears m_open. The window
// itself survives.
void CVDlgImageFusionSimpleView::Close()
{
    if (::IsWindow(m_hWnd))
        SendMessage(WM_CLOSE, 0, 0);
}

// Takes screen coordinates and counts the right and bottom edges as inside. A hidden window still
// matches, because only its existence is tested.
bool CVDlgImageFusionSimpleView::Contains(POINT point) const
{
    if (!::IsWindow(m_hWnd))
        return false;
    RECT rect = {0, 0, 0, 0};
    GetWindowRect(&rect);
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

// Returns screen coordinates, or an empty rectangle when there is no preview. The picture control
// is hidden but still marks the area.
CRect CVDlgImageFusionSimpleView::GetViewRect() const
{
    CRect rect;
    CWnd* picture = m_preview ? GetDlgItem(kPicture) : nullptr;
    if (picture != nullptr)
        picture->GetWindowRect(&rect);
    return rect;
}

BOOL CVDlgImageFusionSimpleView::OnInitDialog()
{
    using namespace fusiondialog;
    CEXDialog::OnInitDialog();
    // The slider and the preview must exist before the MoveWindow below, because a change of size
    // sends WM_SIZE, whose handler moves both.
    m_slider.SubclassDlgItem(kBlendSlider, this);
    m_preview = std::make_unique<CVSimpleViewContainer2>(this, m_key);
    RECT stored = {0, 0, 0, 0};
    const bool atStored = CVDlgSimpleView::StoredPosition(stored);
    if (atStored)
        MoveWindow(&stored, FALSE);
    const float ratio = vdialogratio::RatioOf(*this);
    if (m_tooltip->GetSafeHwnd() == nullptr && m_tooltip->Create(this, 0))
        m_tooltip->SetDelayTime(viewer_tooltip::kShowMs, viewer_tooltip::kHideMs);
    for (int i = 0; i < 4; ++i) {
        std::unique_ptr<CXButtonBmp> button = toolbox::MakeToolButton(
            this, ::GetModuleHandleW(L"Halvex.dll"), kToolIds[i], static_cast<int>(ratio * 100.0F), false);
        // Only the save tool has a substitute; another tool that cannot be made just leaves its
        // 40-pixel slot empty.
        if (button == nullptr && kToolIds[i] == kSaveButton)
            MakeSaveButton();
        if (button == nullptr)
            continue;
        button->MoveWindow(40 * i, 0, 40, 40, FALSE);
        button->SetMask(RGB(255, 0, 255));
        button->SetCheck(0, 1);
        CString caption;
        button->GetWindowText(caption);
        if (m_tooltip->GetSafeHwnd() != nullptr)
            m_tooltip->AddTool(button.get(), caption);
        // Ownership moves to m_buttons, so the tooltip has to be given the pointer before this.
        m_buttons.push_back(std::move(button));
    }
    CRect rect;
    GetWindowRect(&rect);
    if (auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()))) {
        SetTheme(resources->GetTheme(kDialogTheme));
        m_slider.SetTheme(resources->GetTheme(kSliderTheme));
    }
    m_slider.TickDrawing(TRUE);
    // The grip is added before it is made current and positioned. The 1 to 100 range set here is
    // the scale that m_blend and the end-point tests rely on.
    m_slider.AddSelGrip(1.0);
    m_slider.SetCurGrip(0);
    m_slider.SetRange(1.0, 100.0, FALSE);
    m_slider.SetPos(1.0, 0, FALSE);
    vdialogratio::ScaleChildren(*this, ratio);
    MoveWindow(rect.left, rect.top, static_cast<int>(static_cast<float>(rect.Width()) * ratio),
               static_cast<int>(static_cast<float>(rect.Height()) * ratio), FALSE);
    LayPreview();
    return TRUE;
}

void CVDlgImageFusionSimpleView::MakeSaveButton()
{
    // The tool registry leaves the "Etc" tools out, so the save tool has no picture to draw: a
    // labelled push button takes its place, or the blend could never be saved.
    auto button = std::make_unique<CEXButton>();
    // This is the fourth 40-pixel slot, where the loop would have put tool index 3.
    const CRect place(120, 0, 160, 40);
    if (!button->Create(L"Save", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, place, this, kSaveButton))
        return;
    CRect rect;
    GetWindowRect(&rect);
    if (auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint())))
        button->SetTheme(resources->GetTheme(fusiondialog::kButtonTheme));
    // Starts disabled, since there is nothing blended yet; EnableButton switches it on later. If
    // Create failed above, m_saveButton stays null and EnableButton skips it.
    button->EnableWindow(FALSE);
    if (m_tooltip->GetSafeHwnd() != nullptr)
        m_tooltip->AddTool(button.get(), L"Save");
    m_saveButton = std::move(button);
}

void CVDlgImageFusionSimpleView::LayPreview()
{
    CWnd* picture = GetDlgItem(kPicture);
    if (!m_preview || picture == nullptr)
        return;
    // The picture area only marks the place: the view's window takes its input.
    picture->ShowWindow(SW_HIDE);
    CRect area;
    // A hidden window keeps its rectangle, so the marker can still be measured and converted to
    // client coordinates.
    picture->GetWindowRect(&area);
    ScreenToClient(&area);
    m_preview->MoveWindow(area.left, area.top, area.right, area.bottom, m_blend);
}

// Searches the tool buttons and then the substitute save button, which is held outside m_buttons,
// so callers need not know which kind is present.
void CVDlgImageFusionSimpleView::EnableButton(UINT id, BOOL enable)
{
    for (const auto& button : m_buttons)
        if (button->GetDlgCtrlID() == static_cast<int>(id))
            button->EnableWindow(enable);
    if (m_saveButton != nullptr && m_saveButton->GetSafeHwnd() != nullptr && id == kSaveButton)
        m_saveButton->EnableWindow(enable);
}

// Step 1 starts at blend 100; any other step starts at 1 and makes the given study the base that
// OnSave prefers. The return value is 2 even when no image could be opened.
int CVDlgImageFusionSimpleView::SetStudy(CVDataStudyInfo* study, int seriesIndex, const CString& key, int step)
{
    m_step = step;
    if (m_preview)
        m_preview->SetFusionMode(step);
    EnableButton(fusiondialog::kToolIds[3], FALSE);
    // For the study already held, the image is replaced only when both an index and a key are
    // given. With index -1 or an empty key the call keeps the current image and changes just the
    // step and blend.
    if (study != m_study || (seriesIndex != -1 && !key.IsEmpty())) {
        m_study = study;
        m_series = seriesIndex;
        m_instanceKey = key;
        CVDataSeriesInfo* series = study != nullptr ? study->GetSeriesInfo(seriesIndex) : nullptr;
        m_imageCount = series != nullptr ? series->GetInstanceCount() : 0;
        if (::IsWindow(m_hWnd)) {
            // A wParam of 1 asks for the whole frame, caption included, to be redrawn.
            SendMessage(WM_NCPAINT, 1, 0);
            UpdateWindow();
        }
    }
    // The lookup uses the members, not the arguments, so a call that kept the old image opens that
    // one again. A missing study, series or instance ends in null and nothing is opened.
    CVDataSeriesInfo* series = m_study != nullptr ? m_study->GetSeriesInfo(m_series) : nullptr;
    CVDataInstanceInfo* instance =
        series != nullptr ? series->Instances().GetInstanceInfoByKey(m_instanceKey) : nullptr;
    const bool shown = instance != nullptr && m_preview && m_preview->OpenImage(instance, 1, 1) == 2;
    if (step == 1) {
        if (shown && m_slider.GetSafeHwnd() != nullptr)
            m_slider.SetPos(100.0, 0, TRUE);
        m_blend = 100;
    } else {
        m_blend = 1;
        m_baseStudy = study;
    }
    if (m_preview)
        m_preview->SetFusionRatio(m_blend);
    return 2;
}

// Handles moves and the final release alike. At either end one image shows alone: 99.6 rounds to
// 100, giving step 1, with tool 2 enabled and tool 3 disabled. In between, say at 60, the two
// buttons swap and the preview receives SetFusionOption(60).
int CVDlgImageFusionSimpleView::OnBlendNotify(CEXMultiSliderCtrl* slider, const SGripInfo* grip)
{
    if (grip != nullptr)
        m_blend = fusiondialog::Rounded(grip->dValue);
    if (m_preview)
        m_preview->SetFusionRatio(m_blend);
    // Only grip 0 of this dialog's slider may change the mode and buttons. Other notifications
    // still pass on the ratio, then reset the fusion below. A null grip leaves m_blend as it was.
    const bool ours = slider == &m_slider && grip != nullptr && grip->nID == 0;
    if (ours) {
        if (m_blend <= 1 || m_blend >= 100) {
            m_step = m_blend >= 100 ? 1 : 0;
            if (m_preview)
                m_preview->SetFusionMode(m_step);
            EnableButton(fusiondialog::kToolIds[2], TRUE);
            EnableButton(fusiondialog::kToolIds[3], FALSE);
        } else {
            EnableButton(fusiondialog::kToolIds[2], FALSE);
            EnableButton(fusiondialog::kToolIds[3], TRUE);
        }
    }
    if (m_preview) {
        if (ours && m_blend > 1 && m_blend < 100)
            m_preview->SetFusionOption(m_blend);
        else
            m_preview->ResetFusion();
    }
    return 0;
}

// Makes the option buttons act as a radio group: the clicked one is checked and the others
// cleared. Tool index 3 is skipped because it is an action, not an option. If no button carries
// the id, option stays 0 and the view is left alone.
void CVDlgImageFusionSimpleView::OnOptionButton(UINT id)
{
    int option = 0;
    for (const auto& button : m_buttons) {
        const UINT own = static_cast<UINT>(button->GetDlgCtrlID());
        if (own == fusiondialog::kToolIds[3])
            continue;
        button->SetCheck(own == id ? 1 : 0, 1);
        if (own == id)
            option = id == 6004 ? 1 : id == 6003 ? 2 : 3;
    }
    if (m_preview && option != 0)
        m_preview->SetViewOption(option);
}

// Falls back to the current study when no base was set, and returns 0 without a preview or any
// study.
int CVDlgImageFusionSimpleView::OnSave()
{
    // The fused picture belongs to the base image's study.
    CVDataStudyInfo* study = m_baseStudy != nullptr ? m_baseStudy : m_study;
    return m_preview && study != nullptr ? m_preview->SaveFusionImage(study) : 0;
}

BOOL CVDlgImageFusionSimpleView::PreTranslateMessage(MSG* msg)
{
    // Relayed first, so the tooltip sees mouse messages even when the base class consumes them.
    if (m_tooltip != nullptr && m_tooltip->GetSafeHwnd() != nullptr)
        m_tooltip->RelayEvent(msg);
    return CEXDialog::PreTranslateMessage(msg);
}

LRESULT CVDlgImageFusionSimpleView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) {
            const UINT id = LOWORD(wParam);
            if (id == 6004 || id == 6003 || id == 6005) {
                OnOptionButton(id);
                return 0;
            }
            if (id == kSaveButton) {
                OnSave();
                return 0;
            }
        }
        // Swallowed so that Enter does not reach the base class's OnOK, which would end the
        // dialog.
        if (LOWORD(wParam) == IDOK)
            return 0;
        break;
    case WM_EXMULTISLIDER_MOVED:
    case WM_EXMULTISLIDER_DONE:
        return OnBlendNotify(reinterpret_cast<CEXMultiSliderCtrl*>(wParam), reinterpret_cast<SGripInfo*>(lParam));
    case WM_SIZE: {
        const LRESULT result = CEXDialog::WindowProc(message, wParam, lParam);
        const int width = LOWORD(lParam);
        const int height = HIWORD(lParam);
        CWnd* picture = GetDlgItem(kPicture);
        // A minimised window reports a size of zero; skipping it keeps the last layout.
        if (picture != nullptr && width > 0 && height > 0) {
            CRect area;
            picture->GetWindowRect(&area);
            ScreenToClient(&area);
            // 130 pixels of the height are kept back: 500 gives a picture 370 high, and anything
            // below 130 gives 0.
            picture->MoveWindow(area.left, area.top, width, std::max(0, height - 130), FALSE);
            LayPreview();
            CRect slider;
            m_slider.GetWindowRect(&slider);
            ScreenToClient(&slider);
            // Leaves a right margin of a fifth of the slider's left offset: with left 200 and
            // width 600 the slider is 360 wide and ends at 560.
            m_slider.MoveWindow(slider.left, slider.top,
                                std::max(0, width - static_cast<int>(1.2 * static_cast<double>(slider.left))),
                                slider.Height(), TRUE);
        }
        return result;
    }
    // The base class is not called, so the window is hidden rather than destroyed and keeps its
    // preview and image for the next showing.
    case WM_CLOSE:
        ShowWindow(SW_HIDE);
        CVDlgSimpleView::StorePosition(*this, m_remembered);
        m_open = 0;
        return 0;
    case WM_DESTROY: {
        // WM_DESTROY reaches the dialog before its children are gone, so the position can still be
        // read here, and the button windows below are destroyed before the objects that own them.
        CVDlgSimpleView::StorePosition(*this, m_remembered);
        const LRESULT result = CEXDialog::WindowProc(message, wParam, lParam);
        m_preview.reset();
        if (m_tooltip != nullptr && m_tooltip->GetSafeHwnd() != nullptr)
            m_tooltip->DestroyWindow();
        for (auto& button : m_buttons)
            if (button->GetSafeHwnd() != nullptr)
                button->DestroyWindow();
        m_buttons.clear();
        if (m_saveButton != nullptr && m_saveButton->GetSafeHwnd() != nullptr)
            m_saveButton->DestroyWindow();
        m_saveButton.reset();
        m_open = 0;
        return result;
    }
    case WM_PAINT:
        // Validating without drawing clears the update region; otherwise Windows would keep
        // sending WM_PAINT.
        ValidateRect(nullptr);
        return 0;
    default:
        break;
    }
    return CEXDialog::WindowProc(message, wParam, lParam);
}
