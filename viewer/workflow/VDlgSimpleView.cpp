/*
 * Drives a modeless window that previews one image at a time from an exam or one of its related
 * exams. CreateAt must come first, since SetStudy changes nothing until the window exists.
 * SetStudy, the two lists, the sliders and the wheel all work on the same state: the shown study,
 * a zero-based series and image index, and the image count of that series. Each then calls
 * ShowCurrentImage, which hands the chosen instance to the preview. The window's place is read
 * from and written to the user's profile through messages to the study list module. Closing only
 * hides the window, so the object and its study stay usable until the window is destroyed.
 */
#include "viewer/workflow/VDlgSimpleView.h"

#include "Wendril/EXButton.h"
#include "Wendril/EXResMngr.h"
#include "Ylvane/IXMonitorManager.h"
#include "Ylvane/XButtonBmp.h"
#include "Ylvane/XTooltipWnd.h"
#include "api/framework/ApiHelpers.h"
#include "base/Module.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/IVScoutManager.h"
#include "api/host/IXCommonModule.h"
#include "api/host/WorklistMsg.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "ui/DialogTemplate.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/toolbox/ToolboxResources.h"
#include "viewer/viewmodel/VSimpleView.h"
#include "viewer/viewmodel/VSimpleViewContainer.h"
#include "viewer/workflow/VDialogRatio.h"
#include "viewer/module/ViewerTooltipTimes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vdlgsimpleview {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kListTheme = 902000122;
constexpr UINT kSliderTheme = 915000022;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kSeriesLabel = 6112;
constexpr UINT kImageLabel = 6113;
// The three view-option buttons share their ids with the tool buttons whose images they show.
constexpr UINT kViewOption1Button = 6004;
constexpr UINT kViewOption2Button = 6003;
constexpr UINT kViewOption3Button = 6005;
// The place in this array fixes both the button's place from left to right and its option number,
// so the ids are not in numerical order: 6004 is option 1, 6003 option 2 and 6005 option 3.
// OnOptionButton repeats this mapping and must change together with it.
constexpr UINT kOptionIds[3] = {kViewOption1Button, kViewOption2Button, kViewOption3Button};
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr const wchar_t* kOriginal = L"Exam(Original)";

// Builds the dialog's template in memory and registers it under kTemplateId. The static local
// makes this happen once per process, however many dialogs are constructed.
void RegisterTemplate()
{
    static const bool registered = [] {
        using D = CVDlgSimpleView;
        // Places and sizes are in dialog units, not pixels. The picture area starts at 56 and is
        // 170 high, which ends it exactly at the template's height of 226.
        CDialogTemplate box(L"SimpleView", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0, 0, 199, 226,
                            L"Tahoma", 9);
        box.ComboBox(D::kExamList, 70, 3, 70, 14, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP);
        box.ComboBox(D::kSeriesList, 142, 3, 54, 14, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP);
        box.LText(L"Srs.", kSeriesLabel, 2, 26, 16, 10);
        box.Control(L"", D::kSeriesSlider, L"msctls_trackbar32", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 20, 23, 132, 14);
        box.PushButton(L"<", D::kSeriesBack, 156, 23, 18, 13);
        box.PushButton(L">", D::kSeriesNext, 177, 23, 18, 13);
        box.LText(L"Img.", kImageLabel, 2, 41, 16, 10);
        box.Control(L"", D::kImageSlider, L"msctls_trackbar32", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 20, 38, 132, 14);
        box.PushButton(L"<", D::kImageBack, 156, 38, 18, 13);
        box.PushButton(L">", D::kImageNext, 177, 38, 18, 13);
        box.LText(L"", D::kPicture, 0, 56, 199, 170);
        AfxRegisterDialogTemplate(D::kTemplateId, box);
        return true;
    }();
    (void)registered;
}

// Can be null when no data manager is registered; StudyOfEntry handles that case.
CVDataManager* Data()
{
    return GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
}

// Sends a profile request to the study list; the answer, or none.
IXMLDOMNodePtr SendToStudyList(UINT message, IXMLDOMNodePtr request)
{
    // A missing module, a missing request and a send result of zero or less all end as an empty
    // answer, so callers need to test only one thing.
    auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule);
    if (studyList == nullptr || !request)
        return nullptr;
    _WORKLIST_MSG record;
    record.request = GetOwnerDocument(request);
    record.answer = CreateEmptyXMLDocument(FALSE);
    if (studyList->Send(message, nullptr, &record) <= 0)
        return nullptr;
    return record.answer;
}

// Adding a half and cutting off the fraction rounds correctly for values from zero up, which suits
// slider positions starting at 1: 2.4 gives 2 and 2.6 gives 3.
int Rounded(double value)
{
    return static_cast<int>(value + 0.5);
}

} // namespace vdlgsimpleview

// The comma expression registers the template before the base class receives its id. Moving the
// registration into the constructor body would run it after the base is built.
CVDlgSimpleView::CVDlgSimpleView(int key)
    : CEXDialog((vdlgsimpleview::RegisterTemplate(), kTemplateId), nullptr), m_key(key),
      m_tooltip(std::make_unique<CXTooltipWnd>())
{
}

// The window is destroyed here, while the object is still a CVDlgSimpleView, so that WM_DESTROY
// reaches this class's WindowProc and its branch saves the position and frees the tool buttons. In
// the base destructor that override would no longer be called.
CVDlgSimpleView::~CVDlgSimpleView()
{
    if (::IsWindow(m_hWnd))
        DestroyWindow();
    m_preview.reset();
}

bool CVDlgSimpleView::CreateAt(POINT point, CWnd* parent)
{
    // Create runs OnInitDialog before it returns, so the stored position has been looked up and
    // m_storedOnMonitor is settled by the time it is tested below.
    if (!Create(kTemplateId, parent))
        return false;
    // A stored place that lies on a monitor wins over the cursor's.
    if (m_remembered.IsRectEmpty() || !m_storedOnMonitor)
        ::SetWindowPos(m_hWnd, HWND_TOP, point.x, point.y, 0, 0, SWP_NOSIZE);
    else
        ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    GetWindowRect(&m_remembered);
    ShowWindow(SW_SHOW);
    return true;
}

int CVDlgSimpleView::IsShown() const
{
    return ::IsWindow(m_hWnd) && IsWindowVisible() ? 1 : 0;
}

void CVDlgSimpleView::Hide()
{
    if (::IsWindow(m_hWnd))
        ShowWindow(SW_HIDE);
}

// Takes screen coordinates and counts the right and bottom edges as inside, unlike PtInRect.
// Visibility plays no part: a hidden window still answers for the place it last had, so use
// IsShown for that question.
bool CVDlgSimpleView::Contains(POINT point) const
{
    if (!::IsWindow(m_hWnd))
        return false;
    RECT rect = {0, 0, 0, 0};
    GetWindowRect(&rect);
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

void CVDlgSimpleView::ApplyThemes()
{
    using namespace vdlgsimpleview;
    CRect rect;
    GetWindowRect(&rect);
    // The resource manager is picked by the centre of the window, so the place must be settled
    // before the themes are applied. Without a manager the controls keep the look they have.
    auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
    if (resources == nullptr)
        return;
    SetTheme(resources->GetTheme(kDialogTheme));
    m_exams.SetTheme(resources->GetTheme(kListTheme));
    m_seriesList.SetTheme(resources->GetTheme(kListTheme));
    m_seriesSlider.SetTheme(resources->GetTheme(kSliderTheme));
    m_imageSlider.SetTheme(resources->GetTheme(kSliderTheme));
    for (const UINT id : {kSeriesBack, kSeriesNext, kImageBack, kImageNext})
        if (auto* button =
                dynamic_cast<CEXButton*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, static_cast<int>(id)))))
            button->SetTheme(resources->GetTheme(kButtonTheme));
}

void CVDlgSimpleView::MakeToolButtons(float ratio)
{
    using namespace vdlgsimpleview;
    // The tooltip window is created at most once. If its creation fails, the buttons are still
    // made, only without tooltips.
    if (m_tooltip->GetSafeHwnd() == nullptr && m_tooltip->Create(this, 0))
        m_tooltip->SetDelayTime(viewer_tooltip::kShowMs, viewer_tooltip::kHideMs);
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<CXButtonBmp> button = toolbox::MakeToolButton(
            this, ::GetModuleHandleW(L"Halvex.dll"), kOptionIds[i], static_cast<int>(ratio * 100.0F), false);
        // A button that could not be made leaves its 40-pixel slot empty and m_options shorter. An
        // index in m_options is therefore no proof of an option number, and OnOptionButton
        // compares control ids instead.
        if (button == nullptr)
            continue;
        button->MoveWindow(40 * i, 0, 40, 40, FALSE);
        button->SetMask(kMagenta);
        CString caption;
        button->GetWindowText(caption);
        // The tooltip gets the raw pointer before ownership moves into m_options; moving the
        // unique_ptr does not change the button's address.
        if (m_tooltip->GetSafeHwnd() != nullptr)
            m_tooltip->AddTool(button.get(), caption);
        m_options.push_back(std::move(button));
    }
}

void CVDlgSimpleView::InitControls()
{
    for (CEXMultiSliderCtrl* slider : {&m_seriesSlider, &m_imageSlider}) {
        slider->TickDrawing(TRUE);
        slider->AddSelGrip(1.0);
        slider->SetCurGrip(0);
        // Both sliders start with the single position 1 and get their real range when SetStudy
        // supplies a study.
        slider->SetRange(1.0, 1.0, FALSE);
    }
    for (const auto& button : m_options)
        button->SetCheck(0, 1);
    if (m_preview)
        m_preview->SetViewOption(1);
}

BOOL CVDlgSimpleView::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    // The order of the steps below matters. The controls are attached before they are themed or
    // given ranges, the preview exists before any resizing lays it out, the ratio is taken after
    // the stored place is applied, and the tool buttons exist before InitControls resets them.
    m_exams.SubclassDlgItem(kExamList, this);
    m_seriesList.SubclassDlgItem(kSeriesList, this);
    m_seriesSlider.SubclassDlgItem(kSeriesSlider, this);
    m_imageSlider.SubclassDlgItem(kImageSlider, this);
    m_preview = std::make_unique<CVSimpleViewContainer>(this, m_key);
    LoadPosition();
    const float ratio = vdialogratio::RatioOf(*this);
    MakeToolButtons(ratio);
    ApplyThemes();
    InitControls();
    vdialogratio::ScaleChildren(*this, ratio);
    CRect window;
    GetWindowRect(&window);
    const CPoint corner = m_storedOnMonitor ? m_remembered.TopLeft() : window.TopLeft();
    // Only the size is multiplied by the ratio; the corner stays where it is. This is the
    // counterpart of StorePosition, which divides the size by the ratio before saving.
    MoveWindow(corner.x, corner.y, static_cast<int>(static_cast<float>(window.Width()) * ratio),
               static_cast<int>(static_cast<float>(window.Height()) * ratio), FALSE);
    LayPreview();
    return TRUE;
}

// Places the preview over the picture control. That control is hidden but keeps its rectangle, so
// it can still be moved by OnSize and measured here. The lower edge comes from the dialog's client
// area rather than from the control.
void CVDlgSimpleView::LayPreview()
{
    CWnd* picture = GetDlgItem(kPicture);
    if (!m_preview || picture == nullptr)
        return;
    // The picture area only marks the place: the view's window takes its input.
    picture->ShowWindow(SW_HIDE);
    CRect area;
    picture->GetWindowRect(&area);
    ScreenToClient(&area);
    CRect client;
    CWnd::GetClientRect(&client);
    m_preview->MoveWindow(area.left, area.top, area.right, client.bottom);
}

void CVDlgSimpleView::FillSeriesList()
{
    // The height of the closed list's field is read before the refill and set again afterwards, so
    // that refilling does not change it.
    const int height = m_seriesList.GetItemHeight(-1);
    m_seriesList.ResetContent();
    for (int i = 0; m_shown != nullptr && i < m_shown->GetNumOfSeries(); ++i) {
        const CVDataSeriesInfo* series = m_shown->GetSeriesInfo(i);
        if (series == nullptr)
            continue;
        CString entry;
        entry.Format(L"%s:%s", series->GetSeriesNO().GetString(), series->GetSeriesDescription().GetString());
        const int row = m_seriesList.AddString(entry);
        // Series without a record are skipped, so a row can differ from the series index. The
        // index is kept as item data, which OnSeriesSelChange reads back.
        m_seriesList.SetItemData(row, static_cast<DWORD_PTR>(i));
    }
    if (height > 0)
        m_seriesList.SetItemHeight(-1, static_cast<UINT>(height));
}

// Lists the related exams in their given order and puts the original in front of the first one
// dated before it. Needs m_original to be set, which SetStudy ensures.
void CVDlgSimpleView::FillExamList()
{
    const int height = m_seriesList.GetItemHeight(-1);
    m_exams.ResetContent();
    m_originalEntry = -1;
    const CString date = m_original->GetStudyDate();
    for (int i = 0; i < m_original->GetRelatedExamCount(); ++i) {
        const CVDataStudyInfo* related = m_original->GetRelatedExam(i);
        const CString relatedDate = related != nullptr ? related->GetStudyDate() : CString();
        // Dates are compared as text. With the original at 20240310 and related exams at 20240501,
        // 20240310 and 20240105, the first two are not smaller, so the original becomes entry 2,
        // ahead of the last. A related exam without a record has an empty date and counts as older
        // than any date.
        if (m_originalEntry < 0 && relatedDate.Compare(date) < 0)
            m_originalEntry = m_exams.AddString(vdlgsimpleview::kOriginal);
        m_exams.AddString(relatedDate);
    }
    // No related exam is older, or there are none at all: the original goes last.
    if (m_originalEntry < 0)
        m_originalEntry = m_exams.AddString(vdlgsimpleview::kOriginal);
    m_exams.SetCurSel(m_originalEntry);
    m_examEntry = m_originalEntry;
    if (height > 0) {
        m_exams.SetItemHeight(-1, static_cast<UINT>(height));
        m_seriesList.SetItemHeight(-1, static_cast<UINT>(height));
    }
}

int CVDlgSimpleView::SetStudy(CVDataStudyInfo* study, int seriesIndex, int imageIndex)
{
    if (study == nullptr || !::IsWindow(m_hWnd))
        return 2;
    // When the same study is already shown and either index is -1, the current series, image and
    // slider positions are kept and only the lists and picture are refreshed. Two given indexes
    // always move the view.
    if (study != m_original || study != m_shown || (seriesIndex != -1 && imageIndex != -1)) {
        m_original = study;
        m_shown = study;
        m_series = std::max(0, seriesIndex);
        m_image = std::max(0, imageIndex);
        const CVDataSeriesInfo* series = study->GetSeriesInfo(m_series);
        m_imageCount = series != nullptr ? const_cast<CVDataSeriesInfo*>(series)->GetInstanceCount() : 0;
        // Slider positions count from 1 while m_series and m_image count from 0, hence the + 1
        // below. The upper end is held at 1 or more, so that an empty study or series still gives
        // a valid range.
        m_seriesSlider.SetRange(1.0, std::max(1, study->GetNumOfSeries()), TRUE);
        m_imageSlider.SetRange(1.0, std::max(1, m_imageCount), TRUE);
        m_seriesSlider.SetPos(m_series + 1, 0, TRUE);
        m_imageSlider.SetPos(m_image + 1, 0, TRUE);
    }
    FillSeriesList();
    FillExamList();
    // With a single series there is nothing to step through, so the slider and both of its buttons
    // are disabled.
    const BOOL several = m_shown->GetNumOfSeries() > 1;
    for (const UINT id : {kSeriesSlider, kSeriesBack, kSeriesNext})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(several);
    UpdateSeriesInfo(m_series);
    ShowCurrentImage(true);
    return 2;
}

int CVDlgSimpleView::UpdateSeriesInfo(int seriesIndex)
{
    // Refilling clears the selection, so the row is selected afterwards. Selecting it from code
    // sends no CBN_SELCHANGE, so this does not lead back into OnSeriesSelChange.
    FillSeriesList();
    m_seriesList.SetCurSel(seriesIndex);
    const CVDataSeriesInfo* series = m_shown != nullptr ? m_shown->GetSeriesInfo(seriesIndex) : nullptr;
    CString caption;
    if (m_shown != nullptr)
        caption.Format(L"%s, %s, %s, %s", m_shown->GetPatientID().GetString(), m_shown->GetPatientName().GetString(),
                       m_shown->GetStudyDate().GetString(),
                       series != nullptr ? series->GetSeriesDescription().GetString() : L"");
    SetWindowText(caption);
    // With 1 as its region, WM_NCPAINT asks for the whole frame, so the new caption is drawn at
    // once.
    SendMessage(WM_NCPAINT, 1, 0);
    UpdateWindow();
    return 2;
}

// The last step of every change of study, series or image. Returns -1 and leaves the preview
// untouched when the current indexes lead to no instance. With reset set, the view's parameters
// are reset before the image is opened; without it they carry over to the next image.
int CVDlgSimpleView::ShowCurrentImage(bool reset)
{
    CVDataSeriesInfo* series = m_shown != nullptr ? m_shown->GetSeriesInfo(m_series) : nullptr;
    CVDataInstanceInfo* instance = series != nullptr ? series->GetInstanceInfo(m_image) : nullptr;
    if (instance == nullptr || !m_preview)
        return -1;
    if (reset)
        m_preview->ResetParam();
    m_preview->OpenImage(instance, 1);
    return 2;
}

void CVDlgSimpleView::OnSeriesSelChange()
{
    const int entry = m_seriesList.GetCurSel();
    if (entry < 0 || m_shown == nullptr)
        return;
    const int series = static_cast<int>(m_seriesList.GetItemData(entry));
    // Choosing the current series again keeps the image the user is on instead of jumping back to
    // the first.
    if (series == m_series)
        return;
    m_series = series;
    m_image = 0;
    const CVDataSeriesInfo* shown = m_shown->GetSeriesInfo(series);
    m_imageCount = shown != nullptr ? const_cast<CVDataSeriesInfo*>(shown)->GetInstanceCount() : 0;
    m_imageSlider.SetRange(1.0, std::max(1, m_imageCount), TRUE);
    m_seriesSlider.SetPos(m_series + 1, 0, TRUE);
    m_imageSlider.SetPos(1.0, 0, TRUE);
    UpdateSeriesInfo(m_series);
    ShowCurrentImage(true);
}

// The study of the entry: the original, or the related exam loaded for it (the record the
// original keeps has no series until it is loaded); null when it could not be loaded. Without
// a data manager (no viewer runs) the record is all there is.
CVDataStudyInfo* CVDlgSimpleView::StudyOfEntry(int entry) const
{
    if (m_original == nullptr)
        return nullptr;
    if (entry == m_originalEntry)
        return m_original;
    // Entries after the original are one place further down than their related exam. With the
    // original at entry 2, entry 1 is related exam 1 and entry 3 is related exam 2.
    const int index = entry > m_originalEntry ? entry - 1 : entry;
    CVDataManager* data = vdlgsimpleview::Data();
    CVDataStudyInfo* related = m_original->GetRelatedExam(index);
    if (data == nullptr || related == nullptr)
        return related;
    // The load result is not used; the loaded study is looked up by its UID instead, and that
    // lookup decides whether the exam can be shown.
    data->LoadRelatedExam(index, nullptr, CString(), 0, 0);
    return data->FindStudyByUID(related->GetStudyUID());
}

void CVDlgSimpleView::OnExamSelChange()
{
    const int entry = m_exams.GetCurSel();
    // An entry whose study is not available leaves the shown study, its indexes and the sliders
    // unchanged.
    CVDataStudyInfo* study = entry >= 0 ? StudyOfEntry(entry) : nullptr;
    if (study == nullptr)
        return;
    m_shown = study;
    m_series = 0;
    m_image = 0;
    const CVDataSeriesInfo* first = study->GetSeriesInfo(0);
    m_imageCount = first != nullptr ? const_cast<CVDataSeriesInfo*>(first)->GetInstanceCount() : 0;
    m_seriesSlider.SetRange(1.0, std::max(1, study->GetNumOfSeries()), TRUE);
    m_imageSlider.SetRange(1.0, std::max(1, m_imageCount), TRUE);
    m_seriesSlider.SetPos(1.0, 0, TRUE);
    m_imageSlider.SetPos(1.0, 0, TRUE);
    UpdateSeriesInfo(0);
    ShowCurrentImage(true);
    m_examEntry = entry;
}

// Handles movement of either slider. Grips other than 0 change no index and only lead to the
// current image being shown again.
int CVDlgSimpleView::OnSliderNotify(CEXMultiSliderCtrl* slider, const SGripInfo* grip)
{
    if (grip == nullptr || grip->nID != 0 || m_shown == nullptr) {
        ShowCurrentImage(false);
        return 0;
    }
    const int position = vdlgsimpleview::Rounded(grip->dValue);
    // A position equal to the current series is ignored, because the slider can report the same
    // rounded position many times during a drag, and each pass here would return to the first
    // image.
    if (slider == &m_seriesSlider && position != m_series + 1 && position >= 1 &&
        position <= m_shown->GetNumOfSeries()) {
        m_series = position - 1;
        m_image = 0;
        const CVDataSeriesInfo* series = m_shown->GetSeriesInfo(m_series);
        m_imageCount = series != nullptr ? const_cast<CVDataSeriesInfo*>(series)->GetInstanceCount() : 0;
        m_imageSlider.SetRange(1.0, std::max(1, m_imageCount), TRUE);
        m_imageSlider.SetPos(1.0, 0, TRUE);
        if (m_preview)
            m_preview->ResetParam();
        UpdateSeriesInfo(m_series);
    } else if (slider == &m_imageSlider && position >= 1) {
        // A position beyond the end is held at the last image: 12 with 10 images gives index 9.
        // With no images the index is 0.
        m_image = std::min(position, std::max(1, m_imageCount)) - 1;
    }
    ShowCurrentImage(false);
    return 0;
}

void CVDlgSimpleView::OnMouseWheel(int delta)
{
    // One wheel notch is 120, and turning away from the user is positive, so 120 steps one image
    // back and -240 two forward. Amounts under a full notch divide to 0. The result is held
    // between 0 and the last image, or at 0 when there are none.
    m_image = std::clamp(m_image + delta / -120, 0, std::max(0, m_imageCount - 1));
    m_imageSlider.SetPos(m_image + 1, 0, TRUE);
    ShowCurrentImage(false);
}

void CVDlgSimpleView::OnSize(int width, int height)
{
    CWnd* picture = GetDlgItem(kPicture);
    // WM_SIZE also arrives before the child controls exist, and with a zero size when the window
    // is minimised; neither case has a layout to compute.
    if (picture == nullptr || width <= 0 || height <= 0)
        return;
    CRect area;
    picture->GetWindowRect(&area);
    ScreenToClient(&area);
    picture->MoveWindow(area.left, area.top, width, std::max(0, height - 130), FALSE);
    LayPreview();
    const struct {
        CEXMultiSliderCtrl* slider;
        UINT back, next;
    } rows[] = {{&m_seriesSlider, kSeriesBack, kSeriesNext}, {&m_imageSlider, kImageBack, kImageNext}};
    for (const auto& row : rows) {
        // A slider not yet attached in OnInitDialog has no handle and is skipped.
        if (row.slider->GetSafeHwnd() == nullptr)
            continue;
        CRect rect;
        row.slider->GetWindowRect(&rect);
        ScreenToClient(&rect);
        // The slider takes the width its two step buttons leave, the buttons on its row.
        CRect back;
        if (CWnd* button = GetDlgItem(row.back))
            button->GetWindowRect(&back);
        const int step = std::max(1, back.Width());
        // The 12 pixels are the gaps: 4 before the back button, 2 between the buttons and 6 at the
        // right edge. With a width of 400, left at 30 and buttons 27 wide, the slider gets 304,
        // the buttons start at 338 and 367, and the last one ends at 394.
        const int sliderWidth = std::max(0, width - static_cast<int>(rect.left) - 2 * step - 12);
        row.slider->MoveWindow(rect.left, rect.top, sliderWidth, rect.Height(), TRUE);
        const int backX = static_cast<int>(rect.left) + sliderWidth + 4;
        for (const auto& [id, x] : {std::pair<UINT, int>{row.back, backX}, {row.next, backX + step + 2}})
            if (CWnd* button = GetDlgItem(id)) {
                CRect box;
                button->GetWindowRect(&box);
                button->MoveWindow(x, rect.top, box.Width(), box.Height(), TRUE);
            }
    }
}

// Builds the profile request for both directions: without a rectangle it asks for the stored
// value, with one it carries the value to store. The text holds left, right, top, bottom, which is
// not the field order of RECT, and ParsePosition reads it in that same order.
IXMLDOMNodePtr CVDlgSimpleView::PositionRequest(const RECT* rect)
{
    IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", TRUE);
    if (!root)
        return nullptr;
    IXMLDOMNodePtr request =
        AppendChildElement(root, L"request", CString(), 4, L"object", L"USER", L"action", L"USER_PROFILE");
    AppendChildElement(request, L"section", L"VIEWER", 0);
    AppendChildElement(request, L"entry", L"SIMPLEVIEW", 0);
    AppendChildElement(request, L"type", L"C", 0);
    IXMLDOMNodePtr value = AppendChildElement(request, L"value", CString(), 0);
    if (rect != nullptr) {
        CString text;
        text.Format(L"%d, %d, %d, %d", static_cast<int>(rect->left), static_cast<int>(rect->right),
                    static_cast<int>(rect->top), static_cast<int>(rect->bottom));
        AppendChildElement(AppendChildElement(value, L"component", CString(), 0), L"pos", text, 0);
    }
    return root;
}

bool CVDlgSimpleView::ParsePosition(const CString& text, RECT& rect)
{
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    // All four numbers must be present. "100, 500, 50, 450" becomes left 100, top 50, right 500,
    // bottom 450. A rectangle without width or height is refused as well, although rect has been
    // filled by then.
    if (text.IsEmpty() || std::swscanf(text.GetString(), L"%d, %d, %d, %d", &left, &right, &top, &bottom) != 4)
        return false;
    rect = RECT{left, top, right, bottom};
    return right > left && bottom > top;
}

// Writes rect only on success, which takes a readable position that overlaps at least one monitor.
// A place on a screen that is no longer connected is thus ignored, as is every place when there is
// no monitor manager.
bool CVDlgSimpleView::StoredPosition(RECT& rect)
{
    IXMLDOMNodePtr answer = vdlgsimpleview::SendToStudyList(kPositionRead, PositionRequest(nullptr));
    CString text;
    RECT stored = {0, 0, 0, 0};
    if (!answer || !GetNodeTextByXPath(answer, L"//pos", text) || !ParsePosition(text, stored))
        return false;
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    for (int i = 0; monitors != nullptr && i < monitors->GetMonitorCount(); ++i) {
        IXMonitor* monitor = monitors->GetMonitor(i);
        RECT screen = {0, 0, 0, 0};
        if (monitor == nullptr || monitor->GetMonitorRect(&screen) == nullptr)
            continue;
        CRect overlap;
        if (overlap.IntersectRect(&screen, &stored)) {
            rect = stored;
            return true;
        }
    }
    return false;
}

bool CVDlgSimpleView::StorePosition(CWnd& window, CRect& remembered)
{
    if (!::IsWindow(window.GetSafeHwnd()))
        return false;
    CRect rect;
    window.GetWindowRect(&rect);
    // The size is saved without the display ratio, since OnInitDialog applies it again: 600 pixels
    // at a ratio of 1.5 are stored as 400 and reopen as 600.
    const float ratio = vdialogratio::RatioOf(window);
    const CRect stored(rect.left, rect.top,
                       rect.left + static_cast<int>(std::lround(static_cast<float>(rect.Width()) / ratio)),
                       rect.top + static_cast<int>(std::lround(static_cast<float>(rect.Height()) / ratio)));
    // An unchanged place is not sent again, so the save on destruction costs nothing after an
    // equal save on closing. A return of true means that a changed place was sent, not that the
    // study list confirmed it.
    if (stored == remembered)
        return false;
    remembered = stored;
    vdlgsimpleview::SendToStudyList(kPositionStore, PositionRequest(&stored));
    return true;
}

void CVDlgSimpleView::LoadPosition()
{
    RECT stored = {0, 0, 0, 0};
    m_storedOnMonitor = StoredPosition(stored);
    if (m_storedOnMonitor)
        MoveWindow(&stored, FALSE);
    GetWindowRect(&m_remembered);
}

void CVDlgSimpleView::SavePosition()
{
    StorePosition(*this, m_remembered);
}

// Passes the unit on as the preview's scout source; a null unit is how ClearScoutLines and
// WM_CLOSE take the lines away.
int CVDlgSimpleView::SetDataUnit(CVDataUnit* unit)
{
    if (m_preview)
        m_preview->ProcessCommand(CVSimpleView::kScoutSource, unit, nullptr);
    return 2;
}

// The view's second argument of 18001 is its own record of the current image, not this text:
// only the value goes on.
int CVDlgSimpleView::SetDataUnitEx(int value, const CString& /*text*/)
{
    // The preview gets the address of the parameter, which is valid only during this call.
    if (m_preview)
        m_preview->ProcessCommand(CVSimpleView::kScoutCurrent, &value, nullptr);
    return 2;
}

void CVDlgSimpleView::ClearScoutLines()
{
    SetDataUnit(nullptr);
}

// Makes the buttons act as a group: the one with this id is checked and the others are unchecked.
// If none has the id, option stays 0 and the view keeps its setting.
void CVDlgSimpleView::OnOptionButton(UINT id)
{
    int option = 0;
    for (size_t i = 0; i < m_options.size(); ++i) {
        const bool pressed = m_options[i]->GetDlgCtrlID() == static_cast<int>(id);
        m_options[i]->SetCheck(pressed ? 1 : 0, 1);
        m_options[i]->Invalidate();
        if (pressed)
            option = id == vdlgsimpleview::kViewOption1Button ? 1 : id == vdlgsimpleview::kViewOption2Button ? 2 : 3;
    }
    if (m_preview && option != 0)
        m_preview->SetViewOption(option);
}

void CVDlgSimpleView::Close()
{
    // SendMessage returns only after WM_CLOSE is handled, so the window is hidden and its place
    // saved when Close returns.
    if (::IsWindow(m_hWnd))
        SendMessage(WM_CLOSE, 0, 0);
}

BOOL CVDlgSimpleView::PreTranslateMessage(MSG* msg)
{
    // The tooltip has to see mouse messages before they are dispatched to the buttons, or it would
    // not know when to appear.
    if (m_tooltip != nullptr && m_tooltip->GetSafeHwnd() != nullptr)
        m_tooltip->RelayEvent(msg);
    return CEXDialog::PreTranslateMessage(msg);
}

LRESULT CVDlgSimpleView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: {
        const UINT id = LOWORD(wParam);
        const UINT code = HIWORD(wParam);
        if (id == kExamList && code == CBN_SELCHANGE) {
            OnExamSelChange();
            return 0;
        }
        if (id == kSeriesList && code == CBN_SELCHANGE) {
            OnSeriesSelChange();
            return 0;
        }
        if (code == BN_CLICKED) {
            switch (id) {
            case vdlgsimpleview::kViewOption1Button:
            case vdlgsimpleview::kViewOption2Button:
            case vdlgsimpleview::kViewOption3Button:
                OnOptionButton(id);
                return 0;
            case kImageNext:
                // The step buttons only move the slider's grip. The indexes and the picture follow
                // in OnSliderNotify, so a click and a drag share one path.
                m_imageSlider.MoveNext(1.0);
                return 0;
            case kImageBack:
                m_imageSlider.MovePrev(1.0);
                return 0;
            case kSeriesNext:
                m_seriesSlider.MoveNext(1.0);
                return 0;
            case kSeriesBack:
                m_seriesSlider.MovePrev(1.0);
                return 0;
            default:
                break;
            }
        }
        // Enter arrives as IDOK, and the default handling would end the dialog, so it is swallowed
        // here.
        if (id == IDOK)
            return 0;
        break;
    }
    case WM_EXMULTISLIDER_MOVED:
    case WM_EXMULTISLIDER_DONE:
        return OnSliderNotify(reinterpret_cast<CEXMultiSliderCtrl*>(wParam), reinterpret_cast<SGripInfo*>(lParam));
    case WM_MOUSEWHEEL:
        // The cast to short keeps the sign: 0xFF88 is -120, not 65416.
        OnMouseWheel(static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_SIZE: {
        // The base class handles the new size first, then the controls are laid out in the client
        // size from lParam.
        const LRESULT result = CEXDialog::WindowProc(message, wParam, lParam);
        OnSize(LOWORD(lParam), HIWORD(lParam));
        return result;
    }
    case WM_CLOSE:
        // The base class is not called, so the window is hidden and not destroyed. The scout
        // manager is detached from this dialog before the scout lines are cleared.
        ShowWindow(SW_HIDE);
        if (auto* scouts = GetViewerObject<IVScoutManager>(corbant::kViewerScoutManager))
            scouts->SetNavigatorDialog(nullptr);
        SetDataUnit(nullptr);
        SavePosition();
        return 0;
    case WM_DESTROY: {
        // The place is saved first, while the window still has its rectangle. The preview, tooltip
        // and tool buttons are released after the base class has handled the message, and each
        // button's window is destroyed before its object is deleted by clear.
        SavePosition();
        const LRESULT result = CEXDialog::WindowProc(message, wParam, lParam);
        m_preview.reset();
        if (m_tooltip != nullptr && m_tooltip->GetSafeHwnd() != nullptr)
            m_tooltip->DestroyWindow();
        for (auto& button : m_options)
            if (button->GetSafeHwnd() != nullptr)
                button->DestroyWindow();
        m_options.clear();
        return result;
    }
    default:
        break;
    }
    return CEXDialog::WindowProc(message, wParam, lParam);
}
