// The study side of the thumbnail bar: the thumbnails of the study a frame shows, built once
// per study and mode, the mode table, the near-line poll and the marks the layout manager
// passes on.
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "Wendril/EXTabCtrl.h"

#include "Wendril/EXTabCtrl.h"
#include "Ylvane/XTooltipWnd.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXCaptureManager.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/CallerID.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "base/StringList.h"
#include "base/SystemError.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/thumbnail/VThumbnailParamSet.h"
#include "viewer/thumbnail/VThumbnailParameter.h"
#include "viewer/thumbnail/VThumbnailRenderer.h"
#include "viewer/thumbnail/VThumbnailView.h"
#include "viewer/thumbnail/VThumbnailWnd.h"
#include "viewer/thumbnail/VThumbnaillist4Capture.h"
#include "viewer/viewmodel/VRelationManager.h"
#include "viewer/vmonitor/VMonitorLookups.h"

#include <algorithm>
#include <cstdint>

namespace thumbnailcontainerstudy {

// These ids are combined with a thumbnail index by MarkId. The loading mark holds 0 for none, 1
// for complete and 2 for not yet complete, while the viewed mark is 0 or 1.
constexpr unsigned int kLoadingMark = 51800;
constexpr unsigned int kViewedMark = 51801;
constexpr unsigned int kViewLabel = 51802;
constexpr unsigned int kKeyObject = 31040;
constexpr UINT kCombineRequest = 1560;
constexpr UINT kHsmPeriod = 1000;

std::wstring KeyOf(const CString& uid)
{
    return std::wstring(uid.GetString(), static_cast<size_t>(uid.GetLength()));
}

CVDataManager* Data()
{
    return GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
}

// The study by UID, or by key as the layout manager sometimes names it.
CVDataStudyInfo* FindStudy(const CString& uid)
{
    // The UID is tried first and the key only when no study has that UID. Callers can therefore
    // pass either, and should compare the returned pointers rather than the strings.
    CVDataManager* data = Data();
    if (data == nullptr || uid.IsEmpty())
        return nullptr;
    CVDataStudyInfo* study = data->FindStudyByUID(uid);
    return study != nullptr ? study : data->GetStudyInfoByKey(uid);
}

// The UID part is empty and the second argument 0, so an id depends only on the mark and the
// index. A mark belongs to a position in the bar, not to a particular study or series.
std::uint64_t MarkId(unsigned int id, int index)
{
    return CVParamIDGen::GenID(CString(), 0, id, index);
}

int ImageCount(CVDataStudyInfo* study)
{
    // A null study gives 0 because the loop condition tests it, and missing series are skipped.
    int count = 0;
    for (int i = 0; study != nullptr && i < study->GetSeriesCount(); ++i)
        if (CVDataSeriesInfo* series = study->GetSeriesInfo(i))
            count += series->GetInstanceCount();
    return count;
}

} // namespace thumbnailcontainerstudy

// The mode table ---------------------------------------------------------------------------

int CVThumbnailContainer::GetStoredMode(const CString& studyUID) const
{
    // The value -1 means that no mode is stored, which is why SetStudyThumbnailMode and OpenStudy
    // turn it away as a mode.
    const auto found = m_modes.find(thumbnailcontainerstudy::KeyOf(studyUID));
    return found != m_modes.end() ? found->second : -1;
}

void CVThumbnailContainer::SetStudyThumbnailMode(CString studyUID, int mode)
{
    // The first mode stored for a study wins here. With 0 stored and 1 passed, mode goes back to
    // 0, and 0 is what the parameter set and the tab caption receive. Changing a stored mode is
    // left to OpenStudy.
    if (mode == -1 || studyUID.IsEmpty())
        return;
    const int stored = GetStoredMode(studyUID);
    if (stored == mode)
        return;
    if (stored != -1) {
        mode = stored;
    } else {
        m_modes[thumbnailcontainerstudy::KeyOf(studyUID)] = mode;
        m_modeKeys.Add(studyUID);
    }
    if (m_paramSet)
        m_paramSet->SetMode(mode);
    // Bar positions 1 and 3 select orientation 1, all others 0.
    const int position = GetTNPos();
    ApplyBarOrientation(position == 1 || position == 3 ? 1 : 0);
    SetTabCaption(mode);
}

// The map and the key list describe the same studies and have to be changed together. Walking
// backwards keeps the remaining indexes valid after RemoveAt.
void CVThumbnailContainer::RemoveStudyMode(CString studyUID)
{
    m_modes.erase(thumbnailcontainerstudy::KeyOf(studyUID));
    for (INT_PTR i = m_modeKeys.GetSize() - 1; i >= 0; --i)
        if (m_modeKeys[i] == studyUID)
            m_modeKeys.RemoveAt(i);
}

void CVThumbnailContainer::RemovePatientModes(CString patientID)
{
    CVDataManager* data = thumbnailcontainerstudy::Data();
    for (INT_PTR i = m_modeKeys.GetSize() - 1; i >= 0 && data != nullptr; --i) {
        // The key is copied because it is needed for the map before its list entry is removed. A
        // study the data manager no longer finds keeps its mode, since its patient cannot be
        // looked up.
        const CString key = m_modeKeys[i];
        CVDataStudyInfo* study = data->FindStudyByUID(key);
        if (study != nullptr && study->GetPatientID() == patientID) {
            m_modes.erase(thumbnailcontainerstudy::KeyOf(key));
            m_modeKeys.RemoveAt(i);
        }
    }
}

void CVThumbnailContainer::ClearStudyMap()
{
    m_modes.clear();
    m_modeKeys.RemoveAll();
}

int CVThumbnailContainer::GetThumbnailMode()
{
    return m_paramSet ? m_paramSet->GetMode() : 0;
}

void CVThumbnailContainer::SetThumbnailMode(int mode)
{
    // OpenStudy takes the study from the data unit on display, so this switches the shown study
    // and does nothing while the bar is empty.
    OpenStudy(m_currentStudyUID, mode);
}

void CVThumbnailContainer::UpdateStudyTab(CString studyUID, int imageMode)
{
    // The mode table is keyed by study UID, so a study key is translated first. A name that
    // matches no study is passed on unchanged.
    if (CVDataStudyInfo* study = thumbnailcontainerstudy::FindStudy(studyUID))
        studyUID = study->GetStudyUID();
    SetStudyThumbnailMode(studyUID, imageMode);
}

void CVThumbnailContainer::SetTabCaption(int imageMode)
{
    if (!m_tab || m_tab->GetSafeHwnd() == nullptr || m_embedded != 0)
        return;
    CString text = CVViewerMLSupport::GetString(imageMode == 1 ? kImageModeText : kSeriesModeText);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    // TCITEM wants a writable pointer, although SetItem only reads the text. The string has to
    // stay alive until that call returns.
    item.pszText = const_cast<LPWSTR>(text.GetString());
    m_tab->SetItem(0, &item);
}

// Queries ------------------------------------------------------------------------------------

CVDataStudyInfo* CVThumbnailContainer::GetCurrentStudy()
{
    CVDataManager* data = thumbnailcontainerstudy::Data();
    return data != nullptr && !m_currentStudyUID.IsEmpty() ? data->FindStudyByUID(m_currentStudyUID) : nullptr;
}

// The hit index counts from the first thumbnail on the page, so the first index is added to reach
// the data unit: hit 3 on a page starting at 8 is image 11. A negative hit means no thumbnail.
CVDataSeriesInfo* CVThumbnailContainer::GetCurrentSeries()
{
    if (!m_wnd || !m_dataUnit || !m_paramSet || m_hitIndex < 0)
        return nullptr;
    CVDataInstanceInfo* instance =
        m_dataUnit->GetInstanceInfo(static_cast<unsigned int>(m_hitIndex + m_paramSet->GetFirstIndex()));
    return instance != nullptr ? instance->GetParentSeries() : nullptr;
}

// The label is read from the thumbnail's own parameter, and a missing parameter set or thumbnail
// gives an empty string.
CString CVThumbnailContainer::ThumbnailLabel(int index)
{
    CString label;
    if (CVThumbnailParameter* thumbnail = m_paramSet ? m_paramSet->GetThumbnail(index) : nullptr)
        thumbnail->GetParam(thumbnailcontainerstudy::MarkId(thumbnailcontainerstudy::kViewLabel, index), &label,
                            nullptr);
    return label;
}

void CVThumbnailContainer::RedrawIfChanged(int series, int instance)
{
    // Mode 0 shows series and mode 1 images, so a change of the other kind does not cause a
    // redraw.
    const int mode = GetThumbnailMode();
    if (m_view && ((mode == 0 && series != 0) || (mode == 1 && instance != 0)))
        m_view->ReDrawView(-1);
}

void CVThumbnailContainer::SelectSeries(CString seriesUID)
{
    if (!m_wnd)
        return;
    m_wnd->SelectSeries(seriesUID);
    UpdateScrollButtons();
}

int CVThumbnailContainer::OpenThumbnailInstance(int number)
{
    return m_wnd ? m_wnd->OpenThumbnailInstance(number) : 0;
}

// The capture manager keeps each study's captures while the viewer runs: a study opened again
// shows them on its capture tab, and none that was not yet saved is lost when its exam closes.
// The bar only lets go of what it showed.
int CVThumbnailContainer::CloseStudy(CString /*studyUID*/)
{
    if (m_captures)
        m_captures->ClearCaptures();
    return 1;
}

int CVThumbnailContainer::ClearCaptureList()
{
    if (m_captures)
        m_captures->ClearCaptures();
    return 1;
}

// Opening --------------------------------------------------------------------------------

int CVThumbnailContainer::AskCombineAnswer()
{
    // The answer stays 0, meaning no combining, when there is no study list to ask.
    int answer = 0;
    if (auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule))
        studyList->Request(thumbnailcontainerstudy::kCombineRequest, nullptr, nullptr, &answer);
    return answer;
}

// OpenThumbnail compares this count with the data unit to see whether a rebuild is needed. For a
// study with series of 10, 20 and 5 images it is 35 in mode 1, 3 in mode 0, and 1 in mode 0 when
// combining applies with open option 1. The study must not be null in mode 0.
int CVThumbnailContainer::ExpectedThumbnails(CVDataStudyInfo* study, int mode, int combine) const
{
    if (mode == 1)
        return thumbnailcontainerstudy::ImageCount(study);
    return combine != 0 && m_openOption == 1 ? 1 : study->GetSeriesCount();
}

int CVThumbnailContainer::OpenThumbnail(CString studyUID, int imageMode, int openOption, CStringList* keys)
{
    (void)keys;
    try {
        CVDataStudyInfo* study = thumbnailcontainerstudy::FindStudy(studyUID);
        if (study == nullptr || !m_paramSet)
            return 0;
        const CString uid = study->GetStudyUID();
        auto* server = GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
        if (server == nullptr || server->GetHSMVolumeProfile().IsEmpty()) {
            ZeltoTraceEx(L"[CVThumbnailContainer::OpenThumbnail] HSM Volume Profile is not Registed");
        } else {
            ZeltoTraceEx(L"[CVThumbnailContainer::OpenThumbnail] HSM Status = %d \n",
                         study->ViewState().GetHSMStatus());
            // Status 1 starts the poll, but opening goes on with what is there now. OnTimer opens
            // the study again once the status becomes 2, using the UID and mode kept here.
            if (study->ViewState().GetHSMStatus() == 1 && GetSafeHwnd() != nullptr) {
                ZeltoTraceEx(L"[CVThumbnailContainer::OpenThumbnail] HSM_LOADING Timer Start! \n");
                SetTimer(kHsmTimer, thumbnailcontainerstudy::kHsmPeriod, nullptr);
                m_hsmTimer = 1;
                m_pendingStudyUID = uid;
                m_pendingMode = imageMode;
            }
        }
        // A stored mode takes precedence over the requested one. For a study seen for the first
        // time, any request other than 1 is stored as 0.
        int mode = GetStoredMode(uid);
        if (mode == -1) {
            mode = imageMode == 1 ? 1 : 0;
            m_modes[thumbnailcontainerstudy::KeyOf(uid)] = mode;
            m_modeKeys.Add(uid);
        }
        const int combine = AskCombineAnswer();
        // ExpectedThumbnails, BuildDataUnit and RequestFirstPage read this member, so it has to be
        // set before any of them runs.
        m_openOption = openOption;
        const int frameIndex = FrameIndex();
        const CString dimension = FrameDimension(frameIndex);
        if (dimension.IsEmpty()) {
            m_paramSet->SetMode(mode);
            // The same study with the same number of thumbnails is left as it stands. If a series
            // has been added since, the count differs and the bar is rebuilt.
            if (m_dataUnit && m_dataUnit->GetBaseStudy() == study &&
                m_dataUnit->GetNumOfInstance() == ExpectedThumbnails(study, mode, combine))
                return 0;
        } else {
            m_paramSet->SetMode(0);
            // With a dimension layout the thumbnail count says nothing, so the dimension last
            // shown decides whether the bar can stay as it is.
            if (m_dataUnit && m_dataUnit->GetBaseStudy() == study && m_shownDimension == dimension)
                return 0;
        }
        SetTabCaption(mode);
        const int position = GetTNPos();
        ApplyBarOrientation(position == 1 || position == 3 ? 1 : 0);
        ZeltoTraceEx(L"OpenStudy in thumbnail: Try to Stop renderer #################\n");
        m_renderer->Stop();
        ClearThumbnails();
        // ClearThumbnails has just released the old data unit and emptied the current study UID.
        // The new unit must exist before ShowStudyThumbnails, which reads its count and sets the
        // UID again.
        BuildDataUnit(study, mode, combine, dimension, frameIndex);
        ShowStudyThumbnails(study, mode, combine);
    } catch (...) {
        ZeltoTraceEx(L"\r\nCVThumbnailContainer::OpenStudy Failed, Error : %d", static_cast<int>(GetLastError()));
    }
    return 2;
}

void CVThumbnailContainer::BuildDataUnit(CVDataStudyInfo* study, int mode, int combine, const CString& dimension,
                                         int frameIndex)
{
    (void)frameIndex;
    CVDataManager* data = thumbnailcontainerstudy::Data();
    const unsigned int volume = data != nullptr ? data->GetNewDataUID() : 0;
    // Dimension thumbnails come with the dimension views; until then a dimension layout shows
    // the study's series.
    m_dataUnit = std::make_unique<CVDataUnit>(study, volume, mode == 0 ? 1 : 0,
                                              combine != 0 && m_openOption == 1 ? 1 : 0);
    // Kept for the early return in OpenThumbnail and for UpdateDimensionThumbnail, which ignores
    // updates for any other dimension.
    m_shownDimension = dimension;
    ZeltoTraceEx(L"OpenStudy in thumbnail: SetData #################\n");
    // The relation manager gets a plain pointer while the bar keeps ownership, so ClearThumbnails
    // has to unbind it before the unit is destroyed. A relation of 0 means there is nothing to
    // bind to.
    if (CVRelationManager* relations = vmonitorlookups::RelationManager(); relations != nullptr && m_relation != 0)
        relations->SetData(m_relation, m_dataUnit.get(), 0);
}

// Steps after the new data unit is bound: the parameters, the renderer, the view's place and
// grid, the first page's images and the tooltips.
void CVThumbnailContainer::ShowStudyThumbnails(CVDataStudyInfo* study, int mode, int combine)
{
    const CString uid = study->GetStudyUID();
    if (uid == m_currentStudyUID) {
        ZeltoTraceEx(L"OpenStudy in thumbnail: Param reset #################\n");
    }
    m_paramSet->Reset(-1);
    // From here on GetCurrentStudy finds the study again, which the mark updates need before they
    // do anything.
    m_currentStudyUID = uid;
    if (m_captures)
        m_captures->m_strCaptureSetName = uid;
    ZeltoTraceEx(L"OpenStudy in thumbnail: Renderer start #################\n");
    // ClearThumbnails stopped the renderer, so it is started again before RequestFirstPage asks
    // for images.
    m_renderer->Start();
    RemoveTooltips();
    ZeltoTraceEx(L"OpenStudy in thumbnail window reset #################\n");
    m_wnd->Reset();
    if (m_dataUnit && m_wnd && m_view) {
        m_wnd->SetThumbnailCount(m_dataUnit->GetNumOfInstance());
        ZeltoTraceEx(L"OpenStudy in thumbnail window setpositioInfo #################\n");
        PlaceView();
    }
    const CSize layout = m_view->GetViewLayout();
    ZeltoTraceEx(L"OpenStudy in set view layout %d X %d #################\n", static_cast<int>(layout.cx),
                 static_cast<int>(layout.cy));
    CRect client;
    m_wnd->GetClientRect(&client);
    // A grid with two or more cells in either direction is kept. Otherwise the page runs along the
    // longer side: a client area 120 wide and 600 high gets m_pageCount by 1, one 600 wide and 120
    // high gets 1 by m_pageCount.
    if (layout.cx >= 2 || layout.cy >= 2)
        m_view->SetViewLayout(layout.cx, layout.cy, 1);
    else if (client.Height() > client.Width())
        m_view->SetViewLayout(m_pageCount, 1, 1);
    else
        m_view->SetViewLayout(1, m_pageCount, 1);
    RequestFirstPage(mode, combine);
    SetTooltips(study, mode);
    UpdateScrollButtons();
    m_wnd->RedrawWnd(-1, CRect());
    ZeltoTraceEx(L"OpenStudy in thumbnail End #################\n");
}

void CVThumbnailContainer::PlaceView()
{
    CRect client;
    m_wnd->GetClientRect(&client);
    m_wnd->SetPositionInfo(client, client);
    // The window keeps the whole client area, while the view gives up a strip for the page
    // indicator. With an indicator width of 10, a 120 by 600 area leaves the view 110 by 600, and
    // a 600 by 120 area leaves it 600 by 110.
    const int indicator = m_view->GetPageIndicatorWidth();
    if (indicator >= 1) {
        if (client.Height() >= client.Width())
            client.right -= indicator;
        else
            client.bottom -= indicator;
    }
    RECT position = client;
    m_view->SetPosition(&position, 0);
}

void CVThumbnailContainer::RequestFirstPage(int mode, int combine)
{
    using namespace thumbnailcontainerstudy;
    // The lower bound of 1 makes sure that an empty layout still requests one thumbnail.
    const int cells = std::max(1, static_cast<int>(m_view->GetViewLayout().cx * m_view->GetViewLayout().cy));
    for (int i = 0; i < cells && i < m_dataUnit->GetNumOfInstance(); ++i) {
        ZeltoTraceEx(L"OpenStudy in thumbnail setparam KOSTATE Index %d #################\n", i);
        CVDataInstanceInfo* instance = m_dataUnit->GetInstanceInfo(static_cast<unsigned int>(i));
        CVDataSeriesInfo* series = instance != nullptr ? instance->GetParentSeries() : nullptr;
        // Skipping a null series also covers a null instance, so the instance can be used below
        // without another test.
        if (series == nullptr)
            continue;
        // When combining applies and the open option is not 0, the key object mark is not set,
        // though the image is still requested.
        if (combine == 0 || m_openOption == 0)
            if (CVThumbnailParameter* thumbnail = m_paramSet->GetThumbnail(i)) {
                int keyObject = series->IsKOSeries();
                thumbnail->SetParam(MarkId(kKeyObject, i), &keyObject, nullptr);
            }
        _CALLERID caller;
        // The first page starts at thumbnail 0, so the cell and the image index are the same
        // number here.
        caller.row = i;
        caller.viewId = i;
        caller.imageIndex = i;
        caller.relationId = m_relation;
        // A multi-frame image in image mode is represented by a frame from its middle: 30 frames
        // ask for frame 15, 9 frames for frame 4.
        if (mode == 1 && instance->GetFrameCount() >= 2)
            m_dataUnit->GetRawImage(i, instance->GetFrameCount() / 2, caller, 1);
        else
            m_dataUnit->GetRawImage(i, caller, 1, true, true);
    }
}

void CVThumbnailContainer::SetTooltips(CVDataStudyInfo* study, int mode)
{
    if (!m_tooltip || m_tooltip->GetSafeHwnd() == nullptr)
        return;
    // In image mode the tooltip is the label stored with the thumbnail, in series mode the series
    // description.
    if (mode == 1) {
        for (int i = 0; i < m_dataUnit->GetNumOfInstance(); ++i)
            m_tooltip->AddToolByIndex(i, ThumbnailLabel(i));
        return;
    }
    // Both counts limit the loop because a combined unit can hold fewer thumbnails than the study
    // has series: five series in one thumbnail give one tooltip.
    for (int i = 0; i < study->GetSeriesCount() && i < m_dataUnit->GetNumOfInstance(); ++i)
        if (CVDataSeriesInfo* series = study->GetSeriesInfo(i))
            m_tooltip->AddToolByIndex(i, series->GetSeriesDescription());
}

void CVThumbnailContainer::RemoveTooltips()
{
    if (m_tooltip && m_tooltip->GetSafeHwnd() != nullptr)
        m_tooltip->DelAllToolByIndex();
}

// Switches the mode of the study on display and rebuilds the bar. Unlike SetStudyThumbnailMode it
// overwrites a stored mode, and it returns without work when that mode is already stored.
void CVThumbnailContainer::OpenStudy(CString studyUID, int mode)
{
    if (mode == -1 || !m_dataUnit || m_dataUnit->GetBaseStudy() == nullptr)
        return;
    // The study is fetched now because ClearThumbnails destroys the data unit it is read from, and
    // the rebuild below still needs it.
    CVDataStudyInfo* study = m_dataUnit->GetBaseStudy();
    (void)studyUID;
    const CString uid = study->GetStudyUID();
    if (GetStoredMode(uid) == mode)
        return;
    // This test has to precede the assignment to m_modes. Afterwards the study would always count
    // as stored and its key would never reach the list.
    if (GetStoredMode(uid) == -1)
        m_modeKeys.Add(uid);
    m_modes[thumbnailcontainerstudy::KeyOf(uid)] = mode;
    m_paramSet->SetMode(mode);
    const int position = GetTNPos();
    ApplyBarOrientation(position == 1 || position == 3 ? 1 : 0);
    m_renderer->Stop();
    ClearThumbnails();
    const int combine = AskCombineAnswer();
    // The empty dimension also clears m_shownDimension, so dimension updates are ignored after a
    // change of mode.
    BuildDataUnit(study, mode, combine, CString(), FrameIndex());
    SetTabCaption(mode);
    ShowStudyThumbnails(study, mode, combine);
}

void CVThumbnailContainer::ClearThumbnails()
{
    // The renderer is stopped first, before the data unit and the parameters behind the thumbnails
    // are taken away.
    if (m_renderer)
        m_renderer->Stop();
    if (m_view)
        m_view->ReDrawView(-1);
    RemoveTooltips();
    if (m_wnd)
        m_wnd->Reset();
    // The relation still holds the pointer given to it in BuildDataUnit. It is cleared before
    // m_dataUnit.reset, or it would be left pointing at a destroyed object.
    if (CVRelationManager* relations = vmonitorlookups::RelationManager(); relations != nullptr && m_relation != 0)
        relations->SetData(m_relation, nullptr, 0);
    if (m_paramSet)
        m_paramSet->Reset(-1);
    if (m_wnd && m_wnd->GetSafeHwnd() != nullptr)
        m_wnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // With no current UID, GetCurrentStudy returns null and MarkThumbnails does nothing until
    // another study is shown.
    m_currentStudyUID.Empty();
    if (m_captures)
        m_captures->m_strCaptureSetName.Empty();
    m_dataUnit.reset();
    UpdateScrollButtons();
}

void CVThumbnailContainer::CloseThumbnails()
{
    // The poll is stopped first, so that a later tick cannot reopen a study in a bar that has been
    // closed.
    StopHsmTimer();
    ClearThumbnails();
    ClearStudyMap();
}

// The near-line poll --------------------------------------------------------------------

void CVThumbnailContainer::StopHsmTimer()
{
    // KillTimer needs a live window. The flag and the pending UID are cleared in either case,
    // which is why OnTimer copies the UID before calling this.
    if (m_hsmTimer != 0 && GetSafeHwnd() != nullptr)
        KillTimer(kHsmTimer);
    m_hsmTimer = 0;
    m_pendingStudyUID.Empty();
}

void CVThumbnailContainer::OnTimer(UINT_PTR id)
{
    if (id != kHsmTimer) {
        CWnd::OnTimer(id);
        return;
    }
    CVDataManager* data = thumbnailcontainerstudy::Data();
    CVDataStudyInfo* study = data != nullptr ? data->FindStudyByUID(m_pendingStudyUID) : nullptr;
    // A study closed (or never loaded) meanwhile will not become ready: the poll ends.
    if (study == nullptr) {
        StopHsmTimer();
        return;
    }
    // Until the status is 2 the timer stays on and asks again at the next tick, one second later.
    if (study->ViewState().GetHSMStatus() != 2)
        return;
    const int mode = m_pendingMode;
    // Copied because StopHsmTimer empties the member.
    const CString uid = m_pendingStudyUID;
    StopHsmTimer();
    // Dropping the data unit keeps OpenThumbnail from taking its early return, which it would do
    // if the study and thumbnail count had not changed while waiting.
    ClearThumbnails();
    OpenThumbnail(uid, mode, 0, nullptr);
}

// Marks ----------------------------------------------------------------------------------

std::vector<int> CVThumbnailContainer::SeriesTargets(const CString& seriesUID, unsigned int viewType, bool mammo)
{
    std::vector<int> targets;
    // In image mode one series can cover several thumbnails: if images 0 to 9 belong to one series
    // and 10 to 14 to the next, asking for the second yields 10 to 14. Without a data unit the
    // list is empty.
    for (int i = 0; m_dataUnit && i < m_dataUnit->GetNumOfInstance(); ++i) {
        CVDataInstanceInfo* instance = m_dataUnit->GetInstanceInfo(static_cast<unsigned int>(i));
        CVDataSeriesInfo* series = instance != nullptr ? instance->GetParentSeries() : nullptr;
        if (series == nullptr || series->GetSeriesUID(0, -1).CompareNoCase(seriesUID) != 0)
            continue;
        // The view type only counts for mammography requests. Other callers pass 0 and false, and
        // get every thumbnail of the series.
        if (mammo && static_cast<unsigned int>(instance->GetMammoMGType()) != viewType)
            continue;
        targets.push_back(i);
    }
    return targets;
}

void CVThumbnailContainer::MarkThumbnails(const std::vector<int>& targets, int reset, int complete, bool single)
{
    using namespace thumbnailcontainerstudy;
    if (!m_paramSet || GetCurrentStudy() == nullptr)
        return;
    // A reset clears the loading mark on all thumbnails, not just the targets, so an empty target
    // list with reset set simply wipes the marks.
    if (reset != 0) {
        for (int i = 0; i < m_paramSet->GetThumbnailCount(); ++i)
            if (CVThumbnailParameter* thumbnail = m_paramSet->GetThumbnail(i)) {
                std::intptr_t none = 0;
                thumbnail->SetParam(MarkId(kLoadingMark, i), &none, nullptr);
            }
        if (m_view)
            m_view->ReDrawView(-1);
    }
    // The loading mark is pointer-sized.
    std::intptr_t value = complete != 0 ? 1 : 2;
    for (int target : targets) {
        CVThumbnailParameter* thumbnail = m_paramSet->GetThumbnail(target);
        if (thumbnail == nullptr)
            continue;
        std::intptr_t current = 0;
        thumbnail->GetParam(MarkId(kLoadingMark, target), &current, nullptr);
        // A finished thumbnail does not fall back to loading: 2 is not written over 1, while 1
        // does replace 2. After a reset the stored mark is 0, so either value is written.
        if (!(value == 2 && current == 1))
            thumbnail->SetParam(MarkId(kLoadingMark, target), &value, nullptr);
        // The view counts its cells from the first thumbnail on the page. Target 7 with first
        // index 4 redraws cell 3, and a target before the page is marked but not redrawn.
        if (single && m_view && target - m_paramSet->GetFirstIndex() >= 0)
            m_view->ReDrawView(target - m_paramSet->GetFirstIndex());
    }
    // For a batch the view is redrawn once at the end instead of once for each target.
    if (!single && m_view)
        m_view->ReDrawView(-1);
    // An embedded bar stops here and leaves the capture set and the capture list alone.
    if (m_embedded != 0)
        return;
    if (complete != 0)
        if (auto* captures = GetGlobalObject<IXCaptureManager>(corbant::kGlobalCaptureManager))
            captures->SelectCaptureSet(m_currentStudyUID);
    if (GetSelectedTab() == 1 && m_captures)
        m_captures->Invalidate();
}

void CVThumbnailContainer::UpdateSeriesThumbnail(CString studyUID, CString seriesUID, int reset, int complete, int,
                                                 int)
{
    CVDataStudyInfo* study = GetCurrentStudy();
    // The caller may name the study by UID or by key, so the studies found are compared rather
    // than the strings. Updates for a study not on display are dropped.
    if (study == nullptr || thumbnailcontainerstudy::FindStudy(studyUID) != study)
        return;
    MarkThumbnails(SeriesTargets(seriesUID, 0, false), reset, complete, false);
}

void CVThumbnailContainer::UpdateSeriesThumbnailAndRedraw(CString studyUID, CString seriesUID, int reset,
                                                          int complete)
{
    CVDataStudyInfo* study = GetCurrentStudy();
    if (study == nullptr || thumbnailcontainerstudy::FindStudy(studyUID) != study) {
        // An update for another study still clears the loading marks when a reset is asked for,
        // since none of the shown thumbnails is its target.
        if (reset != 0)
            MarkThumbnails({}, reset, 0, true);
        return;
    }
    int target = study->GetSeriesIndex(seriesUID, 0);
    // With open option 2 in series mode the series' place in the study is not used. The first
    // thumbnail that belongs to the series is looked up instead, and -1 stands for none.
    if (GetThumbnailMode() == 0 && m_dataUnit && m_openOption == 2) {
        const std::vector<int> found = SeriesTargets(seriesUID, 0, false);
        target = found.empty() ? -1 : found.front();
    }
    // A negative target becomes an empty list, so a requested reset still takes place.
    MarkThumbnails(target >= 0 ? std::vector<int>{target} : std::vector<int>{}, reset, complete, true);
}

void CVThumbnailContainer::UpdateDimensionThumbnail(CString studyUID, CString dimensionKey, int dimensionIndex,
                                                    int reset, int complete)
{
    (void)studyUID;
    if (m_shownDimension.IsEmpty() || m_shownDimension != dimensionKey)
        return;
    MarkThumbnails({dimensionIndex}, reset, complete, true);
}

void CVThumbnailContainer::UpdateMammoSeriesThumbnail(CString studyUID, CString seriesUID, int reset, int complete,
                                                      unsigned int viewType)
{
    CVDataStudyInfo* study = GetCurrentStudy();
    if (study == nullptr || thumbnailcontainerstudy::FindStudy(studyUID) != study)
        return;
    std::vector<int> found = SeriesTargets(seriesUID, viewType, true);
    // The series is looked up by the UID as given, then with ".0" appended. If no thumbnail of
    // that view type matches either, its index in the study is used.
    if (found.empty())
        found = SeriesTargets(seriesUID + L".0", viewType, true);
    const int target = !found.empty() ? found.front() : study->GetSeriesIndex(seriesUID, 0);
    MarkThumbnails(target >= 0 ? std::vector<int>{target} : std::vector<int>{}, reset, complete, true);
}

void CVThumbnailContainer::UpdateMammoInstanceThumbnail(CString studyUID, CString seriesUID, int reset, int complete,
                                                        int, int, unsigned int viewType)
{
    CVDataStudyInfo* study = GetCurrentStudy();
    if (study == nullptr || thumbnailcontainerstudy::FindStudy(studyUID) != study)
        return;
    // Unlike UpdateMammoSeriesThumbnail, this marks every thumbnail of the series with that view
    // type and redraws once.
    MarkThumbnails(SeriesTargets(seriesUID, viewType, true), reset, complete, false);
}

void CVThumbnailContainer::ApplyStudyThumbnails(CString key, int value)
{
    using namespace thumbnailcontainerstudy;
    (void)value;
    CVDataStudyInfo* study = GetCurrentStudy();
    if (study == nullptr || !m_paramSet)
        return;
    const int shown = study->GetSeriesIndex(key, 0);
    for (int i = 0; i < m_paramSet->GetThumbnailCount(); ++i)
        if (CVThumbnailParameter* thumbnail = m_paramSet->GetThumbnail(i)) {
            // The mark is written for each thumbnail, so the one viewed before is cleared in the
            // same pass and at most one stays marked. An index that matches no thumbnail clears
            // them all.
            int viewed = i == shown ? 1 : 0;
            thumbnail->SetParam(MarkId(kViewedMark, i), &viewed, nullptr);
        }
    if (m_view)
        m_view->ReDrawView(-1);
}
