// Deleting the selected images of a view from the archive: one purge request through the
// study list, and the images marked deleted only once the archive says it purged them.
#include "view2d/V2DParamSet.h"

#include "Ylvane/XMsgBox.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamLock.h"
#include "view2d/V2DView.h"

#include <map>

namespace v2dparamsetdelete {

// Gathers the selected images of a view, turns them into one XML purge request for the study list,
// and updates the set once the answer is a success. DeleteSelectedImages handles a data unit with
// a volume series itself and passes a unit without one to DeleteSelectedImagesAcrossSeries. Both
// paths build their list under the set's lock, check what would be left, ask first if key objects
// are included, and then call ProcessDeleteImages. The result codes are shared all the way up: 2
// is purged, 0 is stopped or cancelled, -1 is failed. MarkDeleted runs only after a 2.
constexpr UINT kTextDeleted = 1106;
constexpr UINT kTextFailed = 1107;
constexpr UINT kTextLastImage = 1109;
constexpr UINT kTextPurgeMessage = 1110;
constexpr UINT kTextKeyObjects = 1300;
constexpr UINT kTextNothingSelected = 1310;
constexpr UINT kPurgeMessage = 1515;

void Inform(UINT text)
{
    CXMsgBox box(CV2DMLSupport::GetString(text), 2, nullptr);
    box.DoModal();
}

// Only a box result of 1 is a yes; every other way of closing it is a no, and the callers then
// stop with 0.
bool Confirmed(UINT text)
{
    CXMsgBox box(CV2DMLSupport::GetString(text), 1, nullptr);
    return box.DoModal() == 1;
}

// The archive's verdict: the last response decides; an answer without any is no purge.
int ReadAnswer(IXMLDOMNodePtr answer)
{
    IXMLDOMNodeListPtr responses = answer ? SelectNodes(answer, L"//response") : IXMLDOMNodeListPtr();
    const long count = responses ? responses->Getlength() : 0;
    if (count == 0) {
        ZeltoTraceEx(L"[CV2DParamSet] Vtq answered nothing: no image counts as deleted.\n");
        return -1;
    }
    // Each response overwrites the result, so order matters: SUCCESS then DLG_CANCEL gives 0,
    // DLG_CANCEL then SUCCESS gives 2. Any other status text counts as a failure.
    int result = -1;
    for (long i = 0; i < count; ++i) {
        const CString status = GetChildText(responses->Getitem(i), L"status");
        if (status == L"SUCCESS") {
            result = 2;
            ZeltoTraceEx(L"[CV2DParamSet] Vtq Success to delete image.\n");
        } else if (status == L"DLG_CANCEL") {
            result = 0;
        } else {
            result = -1;
            ZeltoTraceEx(L"[CV2DParamSet] Vtq Failed to delete image.\n");
        }
    }
    return result;
}

// The image's component ID is the index into the unit. Within one series it counts instances;
// across series it counts frames, and the instance is the frame's parent. Null when the unit has
// no such entry, which callers must check.
CVDataInstanceInfo* InstanceOf(CVDataUnit& unit, CV2DParam& image, bool acrossSeries)
{
    const auto index = static_cast<unsigned int>(image.GetComponentID());
    if (!acrossSeries)
        return unit.GetInstanceInfo(index);
    CVDataFrameInfo* frame = unit.GetFrameInfo(index);
    return frame != nullptr ? frame->GetParentInstance() : nullptr;
}

int IsMarkedDeleted(CV2DParam& image)
{
    // Starts at 0 so that an image whose parameter is not filled in reads as not deleted.
    int deleted = 0;
    image.GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kImage2DDeleted, image.GetComponentID()), &deleted, nullptr);
    return deleted;
}

} // namespace v2dparamsetdelete

// Walks the set's images and makes one entry per deletable selected image: the key to purge, the
// image's index in the set, and a kind of 1 for key objects or 0 for ordinary images. The index is
// what MarkDeleted uses later, so the set's images must not be reordered in between. Both callers
// hold the set's lock around this call.
std::vector<CV2DParamSet::DeleteEntry> CV2DParamSet::BuildDeleteList(CVDataUnit& unit, bool acrossSeries,
                                                                      int& keyObjects)
{
    using namespace v2dparamsetdelete;
    std::vector<DeleteEntry> list;
    keyObjects = 0;
    for (int i = 0; i < GetImageCount(); ++i) {
        CV2DParam* image = GetImage(i);
        if (image == nullptr || image->IsSelected() == 0 || (acrossSeries && IsMarkedDeleted(*image) != 0))
            continue;
        CVDataInstanceInfo* instance = InstanceOf(unit, *image, acrossSeries);
        if (instance == nullptr)
            continue;
        CVDataSeriesInfo* series = instance->GetParentSeries();
        // The condition groups as (series != nullptr && acrossSeries). Across series the whole
        // series decides whether this is a key object; within one series, or when the parent
        // series is null, the instance's own state of 2 does.
        const bool keyObject = series != nullptr && acrossSeries ? series->IsKOSeries() != 0 : instance->GetKOState() == 2;
        if (keyObject) {
            // A key object without an instance key of its own is left out of the list and of the
            // count.
            if (instance->GetKOInstanceKey().IsEmpty())
                continue;
            // A key object is purged through its series, so the entry carries the series key,
            // unlike the instance key of an ordinary image.
            list.push_back({series != nullptr ? series->GetSeriesKey() : CString(), i, 1});
            ++keyObjects;
        } else {
            list.push_back({instance->GetInstanceKey(), i, 0});
        }
    }
    return list;
}

// Sets the deleted parameter on each listed image and tells its instance, then redraws and informs
// the user. Call it only after a purge result of 2 and without holding the set's lock, since it
// takes the lock itself.
void CV2DParamSet::MarkDeleted(const std::vector<DeleteEntry>& list, CVDataUnit& unit)
{
    // The same test that DeleteSelectedImages branches on, so InstanceOf looks the image up here
    // just as it did when the list was built.
    const bool acrossSeries = unit.GetVolumeSeriesInfo() == nullptr;
    {
        const CV2DParamLock lock(*this);
        for (const DeleteEntry& entry : list) {
            CV2DParam* image = GetImage(entry.index);
            if (image == nullptr)
                continue;
            int on = 1;
            image->SetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kImage2DDeleted, entry.index), &on, nullptr);
            if (CVDataInstanceInfo* instance = v2dparamsetdelete::InstanceOf(unit, *image, acrossSeries))
                instance->DeleteImage();
        }
    }
    // The redraw and the notice stay outside the block above, after the lock is released. A set
    // without a function unit, or whose first view is not a CV2DView, skips the redraw but still
    // gives the notice.
    CVFunctionUnit* fu = GetParentFU();
    if (auto* view = fu != nullptr ? dynamic_cast<CV2DView*>(fu->GetView(0)) : nullptr)
        view->Geometry().ReDrawView(-1);
    v2dparamsetdelete::Inform(v2dparamsetdelete::kTextDeleted);
}

// Sets handled to true only when there is no data unit or the images were purged; a refusal, a
// cancelled question or a failure leaves it false.
int CV2DParamSet::DeleteSelectedImages(bool& handled)
{
    using namespace v2dparamsetdelete;
    handled = false;
    CVDataUnit* unit = GetBoundDataUnit();
    if (unit == nullptr) {
        handled = true;
        return -1;
    }
    if (unit->GetVolumeSeriesInfo() == nullptr) {
        const int result = DeleteSelectedImagesAcrossSeries();
        handled = result == 2;
        return result;
    }
    // The list is taken under the set's lock; every question and notice comes after it is
    // given back, since a box runs the event loop and a redraw asks the set.
    std::vector<DeleteEntry> list;
    int keyObjects = 0;
    int remaining = 0;
    {
        // Counting the undeleted instances and building the list share one lock, so both describe
        // the same state of the set.
        const CV2DParamLock lock(*this);
        for (int i = 0; i < GetImageCount(); ++i) {
            CVDataInstanceInfo* instance = unit->GetInstanceInfo(static_cast<unsigned int>(i));
            if (instance != nullptr && instance->IsDeletedImage() == 0)
                ++remaining;
        }
        // With one image or none left the list is not built, and the last-image notice below comes
        // before the one about an empty selection.
        if (remaining > 1)
            list = BuildDeleteList(*unit, false, keyObjects);
    }
    if (remaining <= 1) {
        Inform(kTextLastImage);
        return 0;
    }
    // Key objects do not count against the image that must stay. With 5 remaining, 7 entries of
    // which 2 are key objects leave 5 ordinary ones, and 5 >= 5 is refused; with 3 key objects it
    // is 4, which passes.
    const int ordinary = static_cast<int>(list.size()) - keyObjects;
    if (list.empty()) {
        Inform(kTextNothingSelected);
        return 0;
    }
    // One image of the series stays: the ordinary images chosen may not be all that remain.
    if (ordinary >= remaining) {
        Inform(kTextLastImage);
        return 0;
    }
    if (keyObjects > 0 && !Confirmed(kTextKeyObjects))
        return 0;
    const int result = ProcessDeleteImages(list, 0);
    if (result == 2) {
        MarkDeleted(list, *unit);
        handled = true;
        return 2;
    }
    // Only -1 brings the failure notice. A 0 comes back silently, as the request was stopped or
    // cancelled.
    if (result == -1)
        Inform(kTextFailed);
    return result;
}

int CV2DParamSet::DeleteSelectedImagesAcrossSeries()
{
    using namespace v2dparamsetdelete;
    CVDataUnit* unit = GetBoundDataUnit();
    if (unit == nullptr || unit->GetBaseStudy() == nullptr)
        return 0;
    // Checked before the list is built, so a refused study raises no questions about images.
    if (IsStudyRefused(unit))
        return 0;
    // Counts for one series: entries chosen from it, instances not yet deleted, and whether it
    // holds key objects.
    struct Tally {
        int selected = 0;
        int remaining = 0;
        int keyObject = 0;
    };
    std::vector<DeleteEntry> list;
    std::map<CVDataSeriesInfo*, Tally> tally;
    int keyObjects = 0;
    {
        const CV2DParamLock lock(*this);
        list = BuildDeleteList(*unit, true, keyObjects);
        for (const DeleteEntry& entry : list) {
            CV2DParam* image = GetImage(entry.index);
            CVDataInstanceInfo* instance = image != nullptr ? InstanceOf(*unit, *image, true) : nullptr;
            CVDataSeriesInfo* series = instance != nullptr ? instance->GetParentSeries() : nullptr;
            if (series == nullptr)
                continue;
            Tally& slot = tally[series];
            // The map creates a zeroed tally on first access, so selected == 0 marks the first
            // entry of a series. The walk over its instances therefore runs once per series, and
            // that first entry's kind stands for the whole series.
            if (slot.selected == 0) {
                slot.keyObject = entry.kind;
                for (int k = 0; k < series->GetInstanceCount(); ++k) {
                    CVDataInstanceInfo* member = series->GetInstanceInfo(k);
                    if (member != nullptr && member->IsDeletedImage() == 0)
                        ++slot.remaining;
                }
            }
            ++slot.selected;
        }
    }
    // Every series keeps one image: a deletion that would empty any ordinary series is refused.
    for (const auto& [series, slot] : tally) {
        ZeltoTraceEx(L"[CV2DParamSet] Series %s: %d of %d left selected\n", series->GetSeriesKey().GetString(),
                     slot.selected, slot.remaining);
        // A series of key objects may be emptied completely, so the rule below is not applied to
        // it.
        if (slot.keyObject != 0)
            continue;
        if (slot.selected >= slot.remaining) {
            Inform(kTextLastImage);
            return 0;
        }
    }
    // An empty list also leaves the tally empty, so the loop above passes straight through to this
    // notice.
    if (list.empty()) {
        Inform(kTextNothingSelected);
        return 0;
    }
    if (keyObjects > 0 && !Confirmed(kTextKeyObjects))
        return 0;
    ZeltoTraceEx(L"[CV2DParamSet] Try to delete image.\n");
    const int result = ProcessDeleteImages(list, 0);
    if (result == 2) {
        ZeltoTraceEx(L"[CV2DParamSet] Success to delete.\n");
        MarkDeleted(list, *unit);
    } else if (result == -1) {
        ZeltoTraceEx(L"[CV2DParamSet] Failed to delete.\n");
        Inform(kTextFailed);
    }
    return result;
}

// Builds the request, sends it synchronously and translates the outcome to 2, 0 or -1. It changes
// nothing in the set; marking is left to the caller.
int CV2DParamSet::ProcessDeleteImages(const std::vector<DeleteEntry>& list, int flag)
{
    using namespace v2dparamsetdelete;
    (void)flag;
    if (list.empty())
        return 0;
    // The single-series path relies on this check, as it makes none of its own before calling.
    if (CVDataUnit* unit = GetBoundDataUnit(); unit != nullptr && IsStudyRefused(unit))
        return 0;
    IXMLDOMNodePtr request = CreateXMLDocument(L"worklist", FALSE);
    IXMLDOMNodePtr batch = AppendChildElement(request, L"request_ex", CString(), 4, L"object", L"COMMON", L"action", L"BATCH");
    CString keys;
    // Key objects get a SERIES request each, while ordinary images are gathered into one key
    // string for a single INSTANCE request.
    for (const DeleteEntry& entry : list) {
        if (entry.kind == 1) {
            IXMLDOMNodePtr purge = AppendChildElement(batch, L"request", CString(), 4, L"object", L"SERIES", L"action", L"PURGE");
            AppendChildElement(purge, L"series_key", entry.key, 0);
            ZeltoTraceEx(L"[CV2DParamSet::ProcessDeleteImages] Delete KO Instance : %s\n", entry.key.GetString());
        } else {
            ZeltoTraceEx(L"[CV2DParamSet::ProcessDeleteImages] Delete Instance : %s\n", entry.key.GetString());
            keys += entry.key + L"|";
        }
    }
    // Stays null when the list holds key objects only, and no INSTANCE request is then sent; the
    // test before the keys are appended depends on it.
    IXMLDOMNodePtr instances;
    if (!keys.IsEmpty()) {
        instances = AppendChildElement(batch, L"request", CString(), 4, L"object", L"INSTANCE", L"action", L"PURGE2");
        AppendChildElement(instances, L"message", CV2DMLSupport::GetString(kTextPurgeMessage), 0);
    }
    IXMLDOMNodePtr user = AppendChildElement(request, L"user", CString(), 0);
    auto* server = static_cast<IXInfoFromServer*>(GetHostObject(corbant::kGlobalInfoFromServer));
    CString userKey;
    userKey.Format(L"%d", server != nullptr ? server->GetUserID() : 0);
    ZeltoTraceEx(L"Purge Instance : [InstanceKey=%s] [user=%s]\n", keys.GetString(), userKey.GetString());
    // Removes the separator left by the loop: keys A and B gave "A|B|" and are sent as "A|B".
    if (!keys.IsEmpty())
        keys = keys.Left(keys.GetLength() - 1);
    if (instances)
        AppendChildElement(instances, L"instance_key", keys, 0);
    AppendChildElement(user, L"user_key", userKey, 0);

    ModuleMessageRecord record;
    if (auto* settings = static_cast<IXSettingManager*>(GetHostObject(corbant::kGlobalSettingManager)))
        record.originator = settings->GetProfileOwner();
    record.first = request;
    // The empty document that the answer is read from after a positive result of Send.
    record.second = CreateXMLDocument(L"worklist", FALSE);
    auto* studyList = static_cast<IXCommonModule*>(GetHostObject(corbant::kGlobalStudyListModule));
    if (studyList == nullptr)
        return -1;
    const int sent = studyList->Send(kPurgeMessage, nullptr, &record);
    // A negative answer is the study list's own refusal: nothing was purged.
    if (sent > 0)
        return ReadAnswer(record.second);
    if (sent < 0)
        return -1;
    ZeltoTraceEx(L"[CV2DParamSet] Worklist exception.\n");
    // Send returned 0: a response message of "show" in the request document counts as stopped, so
    // callers add no failure notice; anything else is a failure.
    return GetChildText(request, L"//response/message") == L"show" ? 0 : -1;
}
