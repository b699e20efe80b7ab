// Loading control and the dispatch of the loader's notifications.
#include "viewer/loading/VDataManager.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VDisplay.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVImageReceiver.h"
#include "api/study/IVData.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVLoader.h"
#include "api/host/IVRelationManager.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/LVolume.h"
#include "api/render3d/VVolumeData.h"
#include "api/study/CallerID.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "ui/UiThread.h"
#include "viewer/loading/IVStoreHandles.h"
#include "viewer/layout/VLayoutManager.h"

#include <array>
#include <climits>
#include <cwctype>
#include <memory>

namespace vdatamanagerloading {

// Starts and stops the loader and turns its XML notifications into calls on receivers, studies and
// data units. DispatchNotification picks a handler by the message type. Caller ids such as
// "7/3/0/12" are split into numbers that say whom a result is for, and a decimal handle is
// exchanged for the live object through m_pStoreHandles. Image results are delivered on the
// interface thread. Volume results are applied to units under m_lock, which StopLoading holds and
// StartLoading gives back.
constexpr UINT kLayoutProgress = 8200;
constexpr UINT kLayoutProgress2 = 8201;
constexpr int kVolumeFailed = 1000;

// Leading blanks and a sign, digits up to the first other character, 0 without digits; values
// beyond the signed 32-bit range stop at its limits.
int SignedReading(const CString& text)
{
    int i = 0;
    const int length = text.GetLength();
    while (i < length && std::iswspace(static_cast<wint_t>(text[i])))
        ++i;
    bool negative = false;
    if (i < length && (text[i] == L'+' || text[i] == L'-'))
        negative = text[i++] == L'-';
    long long value = 0;
    for (; i < length && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + (text[i] - L'0');
        // The cap is one above INT_MAX so that "-2147483648" still reads exactly. Capping at each
        // digit also keeps the 64-bit value from overflowing on long digit strings.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    return value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

// The handle text of the notifier: an unsigned decimal of up to 64 bits; 0 when it is none.
ULONGLONG HandleReading(const CString& text)
{
    ULONGLONG value = 0;
    int i = 0;
    while (i < text.GetLength() && std::iswspace(static_cast<wint_t>(text[i])))
        ++i;
    for (; i < text.GetLength() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        const ULONGLONG digit = static_cast<ULONGLONG>(text[i] - L'0');
        // Tests for overflow before multiplying. 18446744073709551615 is still accepted, while a
        // final 6 in place of the 5 gives 0, the value that callers treat as no handle.
        if (value > (~0ULL - digit) / 10)
            return 0;
        value = value * 10 + digit;
    }
    return value;
}

// The numbers of a caller id text split at "/"; missing parts read as 0.
template <size_t N>
std::array<int, N> CallerNumbers(const CString& text)
{
    // With N = 4, "7/3//12" gives 7, 3, 0 and 12, and "7/3" gives 7, 3, 0 and 0. Parts beyond N
    // are ignored.
    std::array<int, N> numbers{};
    int start = 0;
    for (size_t i = 0; i < N; ++i) {
        if (start < 0) {
            numbers[i] = 0;
            continue;
        }
        const int slash = text.Find(L'/', start);
        numbers[i] = SignedReading(slash < 0 ? text.Mid(start) : text.Mid(start, slash - start));
        // -1 marks the end of the text, so the remaining numbers are set to 0.
        start = slash < 0 ? -1 : slash + 1;
    }
    return numbers;
}

IVLayoutManager* Layout()
{
    return GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager);
}

IVLoader* Loader()
{
    return GetViewerObject<IVLoader>(corbant::kViewerLoader);
}

} // namespace vdatamanagerloading

// Holds what an instance message says as plain values, so the work on the interface thread needs
// nothing more from the XML document.
struct CVDataManager::InstanceNotice {
    _CALLERID caller;
    int relationID = 0;
    int imageType = 0;
    int instanceIndex = 0;
    int frameIndex = 0;
    ULONGLONG handle = 0;
    bool failed = false;
};

// Sets the flags, starts the loader and releases the lock that StopLoading or CancelOrdersAndLock
// holds. A non-zero restart stops a running load first.
int CVDataManager::StartLoading(int restart)
{
    ZeltoTraceEx(L"CVDataManager::StartLoading() start(%d, %d)\n", m_nLoading, m_nStopped);
    // Passing 0 keeps the two methods from calling each other in turn. The stop must come before
    // the flags are set, because it resets them.
    if (m_nLoading != 0 && restart != 0)
        StopLoading(0);
    m_nLoading = 1;
    m_nStopped = 0;
    m_nLoadState = 1;
    if (IVLoader* loader = vdatamanagerloading::Loader())
        loader->StartLoading();
    // Only a hold that this thread took is given back.
    m_lock.Release();
    return 1;
}

// The lock stays held after the return, until StartLoading releases it.
int CVDataManager::StopLoading(int restart)
{
    ZeltoTraceEx(L"CVDataManager::StopLoading() start(%d, %d)\n", m_nLoading, m_nStopped);
    // Going through StartLoading first releases the earlier hold before a new one is taken below.
    if (m_nStopped != 0 && restart != 0)
        StartLoading(0);
    m_nStopped = 1;
    m_nLoading = 0;
    if (IVLoader* loader = vdatamanagerloading::Loader())
        loader->StopLoading();
    m_lock.Hold();
    return 1;
}

// Leaves m_lock held on return, as StopLoading does, but does not touch the loading flags.
int CVDataManager::CancelOrdersAndLock(void* object)
{
    if (IVLoader* loader = vdatamanagerloading::Loader())
        loader->CancelOrders(6, object, nullptr, nullptr);
    m_lock.Hold();
    return 1;
}

// The handler's result is dropped; the loader gets 0 for each message, even one of an unknown
// type.
int CVDataManager::OnLoaderNotification(IXMLDOMNodePtr document)
{
    const CString type = GetNodeText(SelectSingleNode(document, L"//notification_message_type"));
    DispatchNotification(document, type);
    return 0;
}

int CVDataManager::DispatchNotification(IXMLDOMNodePtr document, const CString& type)
{
    if (type == L"NMT_ORD_INSTANCE_LOAD_INFO")
        return InstanceNotificationHandler(document, false);
    if (type == L"NMT_ORD_INSTANCE_ERROR_INFO")
        return InstanceNotificationHandler(document, true);
    if (type == L"NMT_ORD_SERIES_COMP_INFO") {
        // StartLoading sets this state to 1; a completed series moves it to 2.
        m_nLoadState = 2;
        return OnSeriesComplete(document);
    }
    if (type == L"NMT_ORD_VOLUME_LOAD_INFO") {
        // Must run before the jobs are loaded, because it sets m_nLastVolumeUnit, which they are
        // loaded for.
        const int result = OnVolumeNotification(document, type);
        if (CVDisplay::IsEnableDemoFolder3DFU() && CVDisplay::IsKeep3DJobSave())
            if (auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager))
                layout->LoadDemoFolder3DJobs(m_nLastVolumeUnit);
        return result;
    }
    if (type == L"NMT_ORD_VOLUME_COURSE_INFO")
        return OnVolumeNotification(document, type);
    // Both progress messages share one handler; the second argument picks the layout command and
    // is passed to the callback.
    if (type == L"NMT_ORD_VOLUME_PROGRESS_INFO")
        return OnVolumeProgress(document, 0);
    if (type == L"NMT_ORD_VOLUME_PROGRESS_INFO2")
        return OnVolumeProgress(document, 1);
    if (type == L"NMT_ORD_VOLUME_ERROR_INFO")
        return OnVolumeError(document);
    // A type that is not listed gives 0, while the handlers above return 2.
    return 0;
}

// Read where the notifier delivers (its own thread), delivered on the user-interface thread,
// where the views and frame records live; the store stays alive by its pending mark until then.
int CVDataManager::InstanceNotificationHandler(IXMLDOMNodePtr document, bool failed)
{
    using namespace vdatamanagerloading;
    InstanceNotice notice;
    bool found = false;
    IXMLDOMNodeListPtr series = SelectNodes(document, L"//series");
    for (long i = 0; series && i < series->Getlength(); ++i) {
        IXMLDOMNodePtr instance = SelectSingleNode(series->Getitem(i), L"instance");
        if (!instance)
            continue;
        IXMLDOMNodePtr address = SelectSingleNode(instance, L"image_addr");
        if (!address)
            continue;
        // The id "9/2/5/14/3/0" means volume 9, view 2, relation 5, image index 14, instance index
        // 3 and frame index 0. The relation number is also kept in the notice, to look up the
        // receiver.
        const auto numbers = CallerNumbers<6>(GetChildText(instance, L"caller_id"));
        notice.caller = _CALLERID{};
        notice.caller.viewId = numbers[1];
        notice.caller.imageIndex = numbers[3];
        notice.caller.relationId = numbers[2];
        notice.caller.volumeId = static_cast<unsigned int>(numbers[0]);
        notice.relationID = numbers[2];
        notice.instanceIndex = numbers[4];
        notice.frameIndex = numbers[5];
        notice.imageType = SignedReading(GetChildText(instance, L"image_type"));
        notice.handle = HandleReading(GetNodeText(address));
        notice.failed = failed;
        found = true;
    }
    // The notice is captured by value, so the call does not depend on this method's local
    // variables.
    if (found)
        RunOnUiThread([this, notice] { DeliverInstanceNotice(notice); });
    return 2;
}

void CVDataManager::DeliverInstanceNotice(const InstanceNotice& notice)
{
    void* store = m_pStoreHandles != nullptr && notice.handle != 0 ? m_pStoreHandles->FindImageStore(notice.handle)
                                                                   : nullptr;
    // A missing store is an error for a loaded image, which is then dropped. A failure notice goes
    // on without one, so that the receiver still learns of it.
    if (store == nullptr && !notice.failed) {
        ZeltoTraceEx(L"CVDataManager::InstanceNotificationHandler no live store (%llu)\n", notice.handle);
        return;
    }
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    IVImageReceiver* entity = relations != nullptr ? relations->GetEntity(notice.relationID, 0) : nullptr;
    // A failed image is delivered as null even if its handle still finds a store.
    void* delivered = notice.failed ? nullptr : store;
    if (entity != nullptr) {
        entity->OnImageReady(notice.caller, delivered, notice.imageType, notice.instanceIndex, notice.frameIndex);
    } else if (IVData* data = relations != nullptr ? relations->GetData(notice.relationID, 0) : nullptr) {
        // Without a receiver of its own, the relation's data unit hands the image to the view
        // parameter that asked for it, as it does for an image that was ready at once.
        data->TransferData(notice.caller, delivered, static_cast<unsigned int>(notice.imageType), notice.instanceIndex,
                           notice.frameIndex);
    }
    // The pending mark keeps the store alive, so it is released after the delivery. That happens
    // for failures too, and when nobody took the image.
    if (store != nullptr)
        m_pStoreHandles->ReleasePending(notice.handle, notice.frameIndex);
}

// The message names series but no study, so each UID is looked up in the loaded studies and the
// first one that has it is told. An unknown UID is passed over.
int CVDataManager::OnSeriesComplete(IXMLDOMNodePtr document)
{
    IXMLDOMNodeListPtr series = SelectNodes(document, L"//series");
    for (long i = 0; series && i < series->Getlength(); ++i) {
        const CString uid = GetChildText(series->Getitem(i), L"series_instance_uid");
        for (const auto& study : m_loadedStudies) {
            if (study->GetSeriesInfo(uid, 0) == nullptr)
                continue;
            study->CompleteSeriesLoading(uid, 0);
            break;
        }
    }
    return 2;
}

// Exchanges the volume handle for a record and installs it in the unit named by the first number
// of the caller id. The other three numbers go to SetRawVolume unchanged.
int CVDataManager::OnVolumeNotification(IXMLDOMNodePtr document, const CString& type)
{
    using namespace vdatamanagerloading;
    IXMLDOMNodeListPtr volumes = SelectNodes(document, L"//volume");
    std::array<int, 4> numbers{};
    ULONGLONG handle = 0;
    bool found = false;
    for (long i = 0; volumes && i < volumes->Getlength(); ++i) {
        IXMLDOMNodePtr volume = volumes->Getitem(i);
        numbers = CallerNumbers<4>(GetChildText(volume, L"caller_id"));
        const CString address = GetChildText(volume, L"volume_addr");
        ZeltoTraceEx(L"************************** 2222222222222 vol addr = %s", static_cast<LPCWSTR>(address));
        handle = HandleReading(address);
        found = true;
    }
    if (!found)
        return 2;
    // The record is ours once taken: a unit installing it deletes it, any other outcome here.
    std::unique_ptr<CLVolume> record(
        static_cast<CLVolume*>(m_pStoreHandles != nullptr && handle != 0 ? m_pStoreHandles->TakeVolume(handle) : nullptr));
    // Reached when the handle is absent or unreadable, when there is no handle store, or when the
    // handle finds nothing. m_nLastVolumeUnit then keeps its former value.
    if (!record) {
        ZeltoTraceEx(L"CVDataManager::OnVolumeNotification no live volume (%llu)\n", handle);
        return 2;
    }
    // A course message brings a volume that is still being filled and passes 0; the load message
    // passes 1.
    const int complete = type == L"NMT_ORD_VOLUME_LOAD_INFO" ? 1 : 0;
    // Finding the unit, checking its loaded flag and installing the record happen under one lock,
    // so the answer still holds when the record is handed over.
    m_lock.Lock();
    m_nLastVolumeUnit = static_cast<unsigned int>(numbers[0]);
    CVDataUnit* unit = m_dataUnits.FindByVolumeID(m_nLastVolumeUnit);
    CVVolumeData* data = unit != nullptr ? unit->GetVolumeData() : nullptr;
    // A loaded volume ignores a second record and leaves it to us; the loaded flag never goes back.
    if (data != nullptr && data->IsVolumeLoaded() == 0)
        unit->SetRawVolume(static_cast<unsigned int>(numbers[1]), static_cast<unsigned int>(numbers[2]),
                           static_cast<unsigned int>(numbers[3]), record.release(), complete);
    m_lock.Unlock();
    return 2;
}

// Marks the unit's volume as failed and then tells the layout. The layout is told even if no unit
// with that number is registered.
int CVDataManager::OnVolumeError(IXMLDOMNodePtr document)
{
    IXMLDOMNodeListPtr volumes = SelectNodes(document, L"//volume");
    int unit = 0;
    for (long i = 0; volumes && i < volumes->Getlength(); ++i)
        unit = vdatamanagerloading::CallerNumbers<4>(
            GetChildText(volumes->Getitem(i), L"caller_id"))[0];
    m_lock.Lock();
    if (CVDataUnit* data = m_dataUnits.FindByVolumeID(static_cast<unsigned int>(unit)))
        if (CVVolumeData* volume = data->GetVolumeData())
            volume->SetVolumeFailed();
    m_lock.Unlock();
    // Goes out by the ordinary progress command, in the place where OnVolumeProgress puts a
    // percentage, so the layout has to tell this value from a percentage.
    int failed = vdatamanagerloading::kVolumeFailed;
    if (IVLayoutManager* layout = vdatamanagerloading::Layout())
        layout->DoCommand(vdatamanagerloading::kLayoutProgress, &unit, &failed, nullptr);
    return 2;
}

// kind 0 sends the first progress command and other values the second. The unit number is read
// from the element named series_instance_uid.
int CVDataManager::OnVolumeProgress(IXMLDOMNodePtr document, int kind)
{
    using namespace vdatamanagerloading;
    IXMLDOMNodePtr progress = SelectSingleNode(document, L"//progress");
    int unit = SignedReading(GetChildText(progress, L"series_instance_uid"));
    const int current = SignedReading(GetChildText(progress, L"current_index"));
    const int total = SignedReading(GetChildText(progress, L"total_count"));
    // The product is formed in 64 bits so that large counts do not overflow, and a total of 0
    // gives 0 instead of a division by zero. 3 of 8 gives 37, since the fraction is cut off.
    int percent = total != 0 ? static_cast<int>(static_cast<long long>(current) * 100 / total) : 0;
    if (current == total / 2)
        percent = 0;
    // Zero goes neither to the layout nor to the callback. The first steps of a long run end here:
    // 1 of 200 is cut to 0.
    if (percent == 0)
        return 2;
    if (IVLayoutManager* layout = Layout())
        layout->DoCommand(kind == 0 ? kLayoutProgress : kLayoutProgress2, &unit, &percent, nullptr);
    // The callback gets the raw counts rather than the percentage, and it is called even without a
    // layout manager.
    if (m_progressCallback != nullptr)
        m_progressCallback(kind, unit, current, total);
    return 2;
}
