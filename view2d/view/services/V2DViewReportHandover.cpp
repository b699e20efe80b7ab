// Documents of the study handed to the programs delivered with the system: structured reports
// to Torvel, ECGs to Kestrin, and the ECGs of the synchronised views as MFER files to Corveth.
// Copies with patient data go into a new folder of the user's own for each hand-over.
#include "view2d/V2DView.h"

#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVRelationManager.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "base/FileCopy.h"
#include "base/FileSystem.h"
#include "base/PrivateFolder.h"
#include "base/StartedProcess.h"
#include "ui/User.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DHandoverKit.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DSyncManager.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

namespace v2dviewreporthandover {

constexpr UINT kCorvethKey = 10042;
constexpr UINT kTextNoEcg = 1184;
constexpr UINT kTextNoHandoverFolder = 1404;

IVRelationManager* RelationManager()
{
    return static_cast<IVRelationManager*>(GetHostViewerObject(corbant::kViewerRelationManager));
}

// Instance n counted over the series in order; null beyond the last.
template <typename Count, typename At>
CVDataInstanceInfo* NthInstance(int n, Count count, At at)
{
    if (n < 0)
        return nullptr;
    int before = 0;
    for (int s = 0; s < count(); ++s) {
        CVDataSeriesInfo* series = at(s);
        const int instances = series != nullptr ? series->GetInstanceCount() : 0;
        // n is at or above before on each pass, so a missing or empty series cannot match and
        // series is not null here. With series of 2, 0 and 3 instances, n = 3 passes the first two
        // and takes index 3 - 2 = 1 of the third.
        if (n < before + instances)
            return series->GetInstanceInfo(n - before);
        before += instances;
    }
    return nullptr;
}

// The copy's path in a new folder of its own: "<folder><uid>.dcm"; empty for a UID that is no
// UID or when the folder cannot be made.
CString PrivateCopyPath(CVDataInstanceInfo& instance, LPCWSTR prefix)
{
    const CString uid = instance.GetSOPInstanceUID();
    // The UID becomes part of a file name, so it is checked first; a refused one also leaves no
    // empty folder behind.
    if (!CV2DViewServices::IsRequestableUID(uid)) {
        ZeltoTraceEx(L"[ CV2DView ] refused the instance UID as a file name\n");
        return CString();
    }
    const CString folder = CV2DViewServices::NewHandoverFolder(prefix);
    return folder.IsEmpty() ? CString() : folder + uid + L".dcm";
}

// Empty items between commas are kept, because WriteECGFileInfo tells the kinds of path apart by
// their position. A comma at the end adds no item: "a,,b," gives a, an empty text and b.
std::vector<CString> SplitList(const CString& list)
{
    std::vector<CString> items;
    int start = 0;
    for (int comma = list.Find(L',', start); comma >= 0; comma = list.Find(L',', start)) {
        items.push_back(list.Mid(start, comma - start));
        start = comma + 1;
    }
    if (start < list.GetLength())
        items.push_back(list.Mid(start));
    return items;
}

// The images of one view that hand over their ECGs: the page start alone on one cell; on
// more, the page's images, only the selected ones when any is.
std::vector<int> EcgImagesOf(CV2DView& view, CV2DParamSet& set)
{
    int start = 0;
    set.GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kView2DFirstImage, -1), &start, nullptr);
    start = std::max(start, 0);
    const int cells = std::max(view.GetChildViewCount(), 1);
    if (cells == 1)
        return {start};
    int selected = 0;
    set.GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kView2DSelectedCount, -1), &selected, nullptr);
    std::vector<int> images;
    // The page is cut at the end of the set: start 4 with 4 cells and 6 images looks at images 4
    // and 5. If the selected count is above zero but neither of these is selected, the result is
    // empty and the view adds no ECG.
    for (int i = start; i < start + cells && i < set.GetImageCount(); ++i)
        if (selected <= 0 || v2dhandover::IsSelected(set, i))
            images.push_back(i);
    return images;
}

} // namespace v2dviewreporthandover

CString CV2DViewServices::HandoverTempFolder()
{
    return v2dhandover::WithSlash(v2dhandover::SystemText(corbant::kSystemInfoTempFolder));
}

CString CV2DViewServices::NewHandoverFolder(LPCWSTR prefix)
{
    const CString temp = HandoverTempFolder();
    return temp.IsEmpty() ? CString() : CreatePrivateFolder(temp, prefix);
}

// The index runs over the instances of all report series in order, not over the series. -1 stands
// for a missing relation manager or a failed copy; 2 stands for a report handed over and also for
// nothing suitable to open.
int CV2DView::OnMenuSRView(int index)
{
    namespace r = v2dviewreporthandover;
    if (r::RelationManager() == nullptr)
        return -1;
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    CVDataUnit* unit = set != nullptr ? set->GetBoundDataUnit() : nullptr;
    CVDataStudyInfo* study = unit != nullptr ? unit->GetBaseStudy() : nullptr;
    if (study == nullptr)
        return 2;
    CVDataInstanceInfo* report = r::NthInstance(
        index, [&] { return study->GetNumOfSRSeries(); }, [&](int s) { return study->GetSRSeriesInfoByIndex(s); });
    if (report == nullptr || study->GetOpenType() != 3)
        return 2;
    const CString source = report->GetFileLocation(report->GetLocationID());
    const CString target = r::PrivateCopyPath(*report, L"report-");
    // CopyFileW carries the attributes of the source over to the copy, read-only among them; they
    // are set back to normal so that the copy can be changed and deleted later.
    if (source.IsEmpty() || target.IsEmpty() || !::CopyFileW(source, target, FALSE))
        return -1;
    ::SetFileAttributesW(target, FILE_ATTRIBUTE_NORMAL);
    ZeltoTraceEx(L"OnMenuSRView: StorePath = %s\n", static_cast<LPCWSTR>(target));
    OpenTorvel(target);
    return 2;
}

// Finds its instance as OnMenuSRView does, but has the file fetched to the new place instead of
// copying it from the instance's location. A refused UID or a failed fetch is shown to the user,
// and the result is 2 all the same.
int CV2DView::OpenECGDocument(int index)
{
    namespace r = v2dviewreporthandover;
    if (r::RelationManager() == nullptr)
        return -1;
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    CVDataUnit* unit = set != nullptr ? set->GetBoundDataUnit() : nullptr;
    CVDataStudyInfo* study = unit != nullptr ? unit->GetBaseStudy() : nullptr;
    if (study == nullptr)
        return 2;
    CVDataInstanceInfo* ecg = r::NthInstance(
        index, [&] { return study->GetNumOfECGSeries(); }, [&](int s) { return study->GetECGSeriesInfoByIndex(s); });
    if (ecg == nullptr)
        return 2;
    const CString target = r::PrivateCopyPath(*ecg, L"ecg-");
    if (!target.IsEmpty() && FetchInstanceFile(ecg, target) == 2)
        OpenECZAdizav(target);
    else
        v2dhandover::ShowBox(L"ECG DICOM file download failure.");
    return 2;
}

int CV2DView::CollectSyncViews(std::vector<int>& keys)
{
    IVRelationManager* relations = v2dviewreporthandover::RelationManager();
    if (relations == nullptr)
        return 0;
    keys.push_back(relations->GetFirstRelationID(dynamic_cast<IVRelationEntity*>(GetRoot())));
    if (CV2DSyncManager::Instance().GetSyncedKeys(keys) == 0)
        return 0;
    std::set<int> met;
    // Walking from the back keeps the positions still to visit valid after an erase, and the last
    // of equal keys stays: {5, 7, 5, 9} becomes {7, 5, 9}. The test comes before the decrement, so
    // the unsigned index works down to 0 and stops.
    for (auto at = keys.size(); at-- > 0;) {
        if (!met.insert(keys[at]).second)
            keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return 1;
}

// Fills the viewer's own template with the paths, saves it as FileInfo.xml in the hand-over folder
// and returns the start arguments that name it. The list is flat, with three paths for each ECG in
// the order MFER, JPEG, XML.
std::vector<CString> CV2DView::WriteECGFileInfo(const CString& ecgList, const CString& corvethPath,
                                                const CString& folder)
{
    // Either kind of slash may end the folder part: "C:/ecg/view.exe" leads to
    // "C:/ecg/FileInfoTemplate.xml". Without a slash both searches give -1, which max turns into
    // an empty folder part.
    const int slash = std::max(corvethPath.ReverseFind(L'/'), corvethPath.ReverseFind(L'\\'));
    const CString templatePath = corvethPath.Left(std::max(slash, 0)) + L"/FileInfoTemplate.xml";
    const CString output = v2dhandover::WithSlash(folder) + L"FileInfo.xml";
    std::vector<CString> mfer, jpeg, xml;
    const std::vector<CString> items = v2dviewreporthandover::SplitList(ecgList);
    for (size_t k = 0; k < items.size(); ++k)
        (k % 3 == 0 ? mfer : k % 3 == 1 ? jpeg : xml).push_back(items[k]);
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    IXMLDOMNodePtr info;
    if (document == nullptr)
        v2dhandover::ShowBox(L"Failed to initialize ECG information.");
    else if (LoadXMLFile(document, templatePath))
        info = SelectSingleNode(document->GetdocumentElement(), L"//fileinfo");
    if (info == nullptr)
        ZeltoTraceEx(L"[ CV2DView ] the ECG viewer's template has no fileinfo node\n");
    // The XML list is filled last, so its length is the number of complete triples: 5 items give 2
    // MFER, 2 JPEG and 1 XML path, and one filepath node is written.
    for (size_t i = 0; info != nullptr && i < xml.size(); ++i) {
        IXMLDOMNodePtr path = AppendChildElement(info, L"filepath", CString(), 0);
        AppendChildElement(path, L"mferpath", i < mfer.size() ? mfer[i] : CString(), 0);
        AppendChildElement(path, L"xmlpath", xml[i], 0);
        AppendChildElement(path, L"jpegpath", i < jpeg.size() ? jpeg[i] : CString(), 0);
    }
    if (document == nullptr || info == nullptr || !SaveXMLFile(document, output))
        v2dhandover::ShowBox(L"Failed to Save ECG XML information.");
    return {L"-f", output};
}

// CollectSyncViews gives the views, EcgImagesOf their images, and the texts obtained for these
// become the list that WriteECGFileInfo saves for Corveth. Without a Corveth path, or when no
// image yields such a text, the way leads to OpenECGDocument instead.
int CV2DView::OpenMferECG(int /*first*/, int /*second*/)
{
    namespace r = v2dviewreporthandover;
    IVRelationManager* relations = r::RelationManager();
    CVWnd* window = Geometry().PaneWindow();
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    if (relations == nullptr || window == nullptr || window->GetSafeHwnd() == nullptr || set == nullptr ||
        set->GetBoundDataUnit() == nullptr)
        return 0;
    if (GetHostObject(corbant::kGlobalSystemInfo) == nullptr)
        return -1;
    const CString corveth = v2dhandover::SystemText(r::kCorvethKey);
    if (corveth.IsEmpty()) {
        // With several cells, the one under the mouse decides whose ECG opens, so the cursor is
        // turned from screen into pane coordinates. A negative cell number opens nothing.
        POINT point{};
        ::GetCursorPos(&point);
        ::ScreenToClient(window->GetSafeHwnd(), &point);
        CV2DView* target = this;
        if (GetChildViewCount() > 1) {
            const int cell = GetComponentIDFromPoint(&point);
            target = cell >= 0 ? dynamic_cast<CV2DView*>(GetSubView(cell)) : nullptr;
        }
        if (target != nullptr)
            target->OpenECGDocument(0);
        return -1;
    }
    // A new folder for each hand-over; the view's previous one goes, so no ECG copies pile up.
    if (!State().m_mferFolder.IsEmpty() && State().m_mferFolder.Find(CV2DViewServices::HandoverTempFolder()) == 0) {
        // The test above limits the deletion to paths that begin with the hand-over temp folder.
        // With an error_code, remove_all does not throw on a file system failure, so a file still
        // held open does not stop the new hand-over.
        std::error_code error;
        std::filesystem::remove_all(std::filesystem::path(std::wstring(State().m_mferFolder.GetString())), error);
    }
    const CString folder = CV2DViewServices::NewHandoverFolder(L"MFER-");
    State().m_mferFolder = folder;
    v2dhandover::WaitCursor wait;
    std::vector<int> keys;
    // Without a folder for the files nothing can open: the user is told why.
    if (folder.IsEmpty()) {
        v2dhandover::ShowBox(CV2DMLSupport::GetString(r::kTextNoHandoverFolder));
        return -1;
    }
    if (CollectSyncViews(keys) == 0)
        return -1;
    CString list;
    for (int key : keys) {
        CVWnd* other = relations->GetWnd(key, 0);
        auto* view = dynamic_cast<CV2DView*>(relations->GetView(key, 0));
        auto* unit = dynamic_cast<CVDataUnit*>(relations->GetData(key, 0));
        auto* parameters = dynamic_cast<CV2DParamSet*>(relations->GetParamSet(key, 0));
        if (other == nullptr || other->GetSafeHwnd() == nullptr || view == nullptr || unit == nullptr ||
            parameters == nullptr)
            continue;
        for (int image : r::EcgImagesOf(*view, *parameters)) {
            CVDataInstanceInfo* instance = unit->GetInstanceInfo(static_cast<unsigned int>(image));
            CString text;
            // Several views can show the same image; a text already in the list is not added
            // again. The comma separates it from the next image's paths, and SplitList ignores the
            // last one.
            if (instance != nullptr && instance->GetNKMferData(folder, text) == 2 && !text.IsEmpty() &&
                list.Find(text) < 0)
                list += text + L",";
        }
    }
    if (list.IsEmpty()) {
        // No view shows an ECG with the EKG viewer's records (a plain DICOM waveform has none, and
        // the thumbnail bar puts no ECG into a view): the study's own ECG opens as its ECG entry
        // opens it.
        CVDataStudyInfo* study = set->GetBoundDataUnit()->GetBaseStudy();
        // The lookup comes first because OpenECGDocument returns 2 silently when there is no ECG,
        // and here the user is to see a message.
        if (study != nullptr && r::NthInstance(
                                    0, [&] { return study->GetNumOfECGSeries(); },
                                    [&](int s) { return study->GetECGSeriesInfoByIndex(s); }) != nullptr)
            return OpenECGDocument(0);
        CV2DViewActions::ShowTimedText(CV2DMLSupport::GetString(r::kTextNoEcg));
        return -1;
    }
    // WriteECGFileInfo runs while the arguments are evaluated, so its work is done before
    // StartECZAdizav is entered.
    StartECZAdizav(corveth, WriteECGFileInfo(list, corveth, folder), folder);
    return -1;
}
