// Frame orders: one progressive step of a frame into its buffers, its decoding, the repairs of
// a broken frame, and what the order does next.
#include "viewer/loading/VLoader.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Ostrel/xDcmParser.h"
#include "api/host/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/IXSystemInfo.h"
#include "Ostrel/LData.h"
#include "api/instance/LHeaderData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/video/VFileDownloader.h"
#include "base/File.h"
#include "base/FileSystem.h"
#include "base/VirtualMemory.h"
#include "ui/WinApp.h"
#include "ui/Wnd.h"
#include "viewer/loading/LoaderTypes.h"
#include "viewer/loading/VDecompress.h"
#include "viewer/loading/VLoaderRetriever.h"
#include "viewer/loading/VLocalFileProblem.h"
#include "viewer/loading/VMemoryManager.h"
#include "viewer/module/XQuenrrAdarov.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace loaderframe {

// Posted to the main window, which shows the message box on the user-interface thread.
constexpr UINT kFileOpenErrorMessage = 1625;
// A file of 150000 bytes goes over in three pieces of 65536, 65536 and 18928 bytes.
constexpr std::size_t kCopyPieceBytes = 65536;

// May be null; GetRetrieveType then treats a location with a share name as a web file.
IXInfoFromServer* SiteProfile()
{
    return static_cast<IXInfoFromServer*>(CXQuenrrAdarov::GetGlobalObject(corbant::kGlobalInfoFromServer));
}

// A missing system info object counts as no delay, so NextOrderStep leaves the order's kind alone
// and asks for another pass at once.
bool ShiftDelay()
{
    auto* info = static_cast<IXSystemInfo*>(CXQuenrrAdarov::GetGlobalObject(corbant::kGlobalSystemInfo));
    return info != nullptr && info->IsShiftDelayEnabled() != 0;
}

bool IsMpegOrPdf(CVDataInstanceInfo* instance)
{
    return instance->IsMPEG2DICOM() != 0 || instance->IsEncapsulatedPDF() != 0;
}

// Steps are fractions of the frame size, and the first negative entry ends the list. Entries 0.25,
// 1.0, -1.0 give 2; an entry of 0.0 still counts. The kMaxSteps bound stops the scan when no entry
// is negative.
int StepCount(const CVLoadOrder* order)
{
    int count = 0;
    while (count < CVLoadOrder::kMaxSteps && order->GetStep(count) >= 0.0)
        ++count;
    return count;
}

// VirtualFree with MEM_RELEASE takes only the base address of a VirtualAlloc block and a size of
// 0, so a pointer into the middle of a frame buffer must not come here. The caller's pointer is
// cleared, which makes a second call harmless.
void ReleaseBuffer(BYTE*& buffer)
{
    if (buffer != nullptr)
        VirtualFree(buffer, 0, MEM_RELEASE);
    buffer = nullptr;
}

// The whole local file into target, in pieces; nothing is left at target when it fails.
bool CopyLocalWholeFile(const CString& source, const CString& target)
{
    CFile in;
    if (!in.Open(source, CFile::modeRead | CFile::typeBinary))
        return false;
    CFile out;
    if (!out.Open(target, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
        return false;
    bool copied = true;
    std::vector<BYTE> piece(loaderframe::kCopyPieceBytes);
    // CFile reports a failed read or write, such as a full disk, by throwing. The exception is
    // turned into a flag here, so that the half-written target can still be closed and deleted
    // below.
    try {
        for (UINT read = in.Read(piece.data(), static_cast<UINT>(piece.size())); read > 0;
             read = in.Read(piece.data(), static_cast<UINT>(piece.size())))
            out.Write(piece.data(), read);
    } catch (...) {
        copied = false;
    }
    // Closed before the delete, because Windows refuses to delete a file that this handle still
    // holds open.
    out.Close();
    if (!copied)
        DeleteFile(target);
    return copied;
}

} // namespace loaderframe

// Judges only the instance's current location and moves nothing. With a share name the site
// profile chooses between share and web; without one, only location 0 with an empty volume code is
// a local file, and the rest have no usable location.
int CVLoader::GetRetrieveType(CVDataInstanceInfo* instance)
{
    const int location = instance->GetLocationID();
    if (location < 0)
        return kNoLocation;
    const CString share = instance->Locations().GetShareName(location);
    const CString volume = instance->Locations().GetVolumeCode(location);
    if (share.IsEmpty())
        return location != 0 || !volume.IsEmpty() ? kNoLocation : kLocalFile;
    // Both profile switches must be on for share access. With either one off, the same location is
    // fetched through the web server instead.
    IXInfoFromServer* profile = loaderframe::SiteProfile();
    if (profile != nullptr && profile->IsShareAccessEnabled() != 0 && profile->IsShareAccessAllowed() != 0)
        return kShareFile;
    return kWebFile;
}

// Gives the retrieve type and the two parts of the file's name, and may move the instance on to a
// later location while searching. Callers therefore have to read GetLocationID after this call, as
// RetrieveFrameData does, or their offsets and sizes would belong to the old location.
int CVLoader::GetFilePath(CVDataInstanceInfo* instance, CString& host, CString& path)
{
    for (;;) {
        // Type and location are read again on each pass, since NextLocationID at the loop's end
        // changes what both are based on.
        const int type = GetRetrieveType(instance);
        const int location = instance->GetLocationID();
        host.Empty();
        path.Empty();
        if (type == kShareFile) {
            CString full = instance->GetFileLocation(location);
            full.Replace(L"/", L"\\");
            // For a share path the split falls after the server name: \\srv\img\a.dcm has its next
            // backslash at index 5, which gives host \\srv and path \img\a.dcm. When no separator
            // is found beyond index 3, the whole text goes to host and path stays empty.
            int split = -1;
            if (full.Left(2) == L"\\\\") {
                const int at = full.Find(L'\\', 2);
                split = at > 3 ? at : -1;
                if (split < 0) {
                    host = full;
                    return type;
                }
            } else {
                // A path without a leading double backslash splits at its last separator:
                // D:/data/a.dcm becomes host D:\data and path \a.dcm.
                split = full.ReverseFind(L'\\');
            }
            // The separator stays with path, so host + path gives the full name again. Without a
            // separator host is empty and path holds everything.
            host = split >= 0 ? full.Left(split) : CString();
            path = split >= 0 ? full.Mid(split) : full;
            return type;
        }
        if (type == kLocalPath) {
            path = instance->Identity().GetLocalPath();
            return type;
        }
        // Host stays empty and path carries the whole location, so joining the two works for these
        // types as well.
        if (type == kLocalFile || type == kWebFile) {
            path = instance->GetFileLocation(location);
            return type;
        }
        // Only a location that exists but has no share name is passed over. The search ends with
        // the unusable type once the location is negative or NextLocationID has no more to offer.
        if (location >= 0 && instance->Locations().GetShareName(location).IsEmpty() &&
            instance->Locations().NextLocationID() >= 0)
            continue;
        return type;
    }
}

// Returns 0 when there is nothing to decode or no memory for it, and 1 when no decode is needed.
// FetchAndDecode does not look at the result; what happened is read from the frame's state
// afterwards.
int CVLoader::DecodeFrame(CVLoadOrder* order, CVDataFrameInfo* frame, CLImage* image, CLData* data, int notify)
{
    const int status = data->m_nState;
    if (status == FDS_EMPTY || status == FDS_ERROR || status == FDS_ERROR_INSUFFICIENT_MEMORY)
        return 0;
    // A partly decoded frame counts as up to date here. It is decoded again only after
    // HandleRetrieveResult has stored more bytes and moved it to FDS_PARTIAL_MORE or
    // FDS_DOWNLOADED_AFTER_PARTIAL.
    if (status == FDS_PARTIAL_DECODED || status == FDS_DECODED)
        return 1;
    const int kind = order->GetKind();
    // The two ranges depend on the order of the enumerators: a kind inserted between their ends
    // would start decoding too.
    const bool decodes = kind == LTT_IMAGE || kind == LTT_TEMP_IMAGE || kind == LTT_VOLUME ||
                         (kind >= LTT_PRELOAD && kind <= LTT_FILE_CACHE) ||
                         (kind >= LTT_PENDING_IMAGE && kind <= LTT_PENDING_LOW_PRIORITY_IMAGE);
    if (!decodes)
        return 1;
    (void)notify;
    // The pages must be there before the decompressor touches the blocks. On failure the state and
    // the message are already set by the call.
    if (!FillsFrameBlocks(frame, data))
        return 0;
    DECOMPRESS_REQUEST request;
    request.pFrame = frame;
    request.pImage = image;
    request.pData = data;
    request.nFrameIndex = frame->GetFrameIndex();
    return GetDecompressAgent()->DecompressFrame(request);
}

// Runs one step of an order: take the image, lock the frame, reserve memory, advance the state,
// work out the order's next step, then unlock and notify. The return value tells the caller
// whether to run the order again, park it or drop it.
int CVLoader::Process2DOrder(const OrderPtr& orderPtr, int notify)
{
    CVLoadOrder* order = orderPtr.Get();
    auto* frame = order->GetFrame();
    CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    if (instance == nullptr || loaderframe::IsMpegOrPdf(instance))
        return kNotProcessed;
    const CString key = instance->GetInstanceKey();
    ZeltoTraceEx(L"[ CVLoader::Process2DOrder ] Try to lock GetImageData [%s]", key.GetString());
    CLImage* image = instance->GetImageData();
    // GetImageData is paired with ReleaseImageData even when it returned null, so this exit
    // releases as well.
    if (image == nullptr) {
        instance->ReleaseImageData();
        return kFailed;
    }
    // Marks the instance as in use by this worker. Each exit below must clear the mark before it
    // releases the image data.
    m_pWorkingInstance.store(instance);
    EnsureFrameData(instance, image);
    const int index = frame->GetFrameIndex();
    // Frame indexes count from 0, so an image with one record refuses index 1. This exit has no
    // frame lock to give back yet, which is why it does not use unlockAll.
    if (index >= image->GetFrameDataCount()) {
        m_pWorkingInstance.store(nullptr);
        instance->ReleaseImageData();
        return kFailed;
    }
    ZeltoTraceEx(L"[ CVLoader::Process2DOrder ] Try to lock GetAFrame [%s]", key.GetString());
    CLData* data = image->LockFrameData(index);
    const int kind = order->GetKind();

    // Gives things back in the reverse of the order they were taken: frame lock, working mark,
    // image data. The frame record must not be read after this has run.
    auto unlockAll = [&]() {
        ZeltoTraceEx(L"[ CVLoader::Process2DOrder ] Try to unlock GetAFrame [%s]", key.GetString());
        image->UnlockFrameData(index);
        ZeltoTraceEx(L"[ CVLoader::Process2DOrder ] Try to unlock GetImageData [%s]", key.GetString());
        m_pWorkingInstance.store(nullptr);
        instance->ReleaseImageData();
    };

    // A frame decoded already (by an order of the view, or the pre-load before this background
    // order) leaves a pre-load or background order nothing to do.
    const bool inMemory =
        data->m_bSwappedOut == 0 && ((data->m_nLoadFlags & FDF_COMPLETE) != 0 || data->m_nState == FDS_DECODED);
    // A swapped-out frame does not count as in memory even if it was decoded, so a pre-load order
    // still goes on to work on it.
    if (inMemory && (kind == LTT_PRELOAD || kind == LTT_BACKGROUND)) {
        unlockAll();
        return kAlreadyLoaded;
    }
    ReserveFrameMemory(data, frame, image, kind);
    // A complete frame in memory skips the fetching and decoding, but still passes through
    // NextOrderStep, so that a view that asked for it late gets its notification.
    if ((data->m_nLoadFlags & FDF_COMPLETE) != 0 && data->m_bSwappedOut == 0) {
        ZeltoTraceEx(L"\n[ CVLoader::Process2DOrder ] Completed but need notify : (%s)", key.GetString());
    } else {
        AdvanceFrame(order, frame, image, index, data, kind, notify);
    }

    // Read after the step, which may have changed both the state and the record that data points
    // to. The copy is also what NotifyImage gets, since the record is out of reach by then and
    // NextOrderStep may reset its state.
    const int status = data->m_nState;
    ZeltoTraceEx(L"- FrameDataStatus : [%d] ), OrderType [%d]", status, kind);
    // The worker hands the kept header to the toolkit in its pause, once the image is let go.
    if (status == FDS_DECODED && m_pauseWork != nullptr) {
        // One instance at a time is remembered. Further frames of the same instance leave its
        // header alone; the first decoded frame of another instance compacts the earlier one's
        // header.
        if (m_pDecodedInstance != nullptr && m_pDecodedInstance != instance)
            CompactKeptHeader(m_pDecodedInstance);
        m_pDecodedInstance = instance;
    } else if (status == FDS_DECODED) {
        // Without pause work there is no later moment for it, so the header is compacted here
        // while the image is still held.
        CompactKeptHeader(instance);
    }
    bool tell = false;
    const int result = NextOrderStep(order, instance, data, kind, notify, tell);
    // Everything is unlocked before the requesters are told, so the notification does not run
    // under this order's frame lock.
    unlockAll();
    ZeltoTraceEx(L"[ CVLoader ] Notify image @ Process2DOrder Status(%d, %d)", notify, tell ? 1 : 0);
    // FetchAndDecode may have turned notify on during this step, so an order that came in without
    // it can still notify here.
    if (notify != 0 && tell) {
        ZeltoTraceEx(L"[ CVLoader ] Notify image @ Process2DOrder - uid[%s] step[%d]",
                     instance->GetSOPInstanceUID().GetString(), static_cast<int>(order->GetStepIndex()));
        NotifyImage(order, frame, image, status);
    }
    return result;
}

// Leaves frames alone that have pixels, are decoded or have failed. A swapped-out frame is left as
// well: HandleRetrieveResult has the memory manager restore it when its bytes arrive.
void CVLoader::ReserveFrameMemory(CLData* data, CVDataFrameInfo* frame, CLImage* image, int kind)
{
    if (data->m_pPixels != nullptr || data->m_bSwappedOut != 0 || data->m_nState == FDS_ERROR ||
        data->m_nState == FDS_DECODED)
        return;
    if (AllocateFrame(data, frame, image, 0) != nullptr) {
        ZeltoTraceEx(L"[ CVLoader::Process2DOrder ] BK ORDER = Alloc in thread.");
        return;
    }
    // A local file's frame that has no bytes to fetch is no lack of memory: the file says why, or
    // why the study list refused it.
    if (data->m_nRawSize == 0 && (vloader::IsLocalFile(frame->GetParentInstance()) ||
                                  vloader::IsRefusedFile(frame->GetParentInstance(), frame))) {
        data->m_nState = FDS_ERROR;
        frame->SetLoaderErrorMsg(vloader::NoBytesMessage(frame->GetParentInstance(), frame));
        return;
    }
    // When memory runs out for a background order, the queued background orders are dropped too,
    // as they would ask for still more memory.
    if (kind == LTT_BACKGROUND)
        m_QBGLoadOrderQueue.RemoveAll();
    ZeltoTraceEx(L"[ CVLoader::Process2DOrder ] BK ORDER = Alloc failure.");
    // Not final for each kind of order: NextOrderStep sets a pre-load or background frame back to
    // FDS_EMPTY and tries again while the instance has a location.
    data->m_nState = FDS_ERROR_INSUFFICIENT_MEMORY;
    frame->SetLoaderErrorMsg(L"Err:Insufficient Memory");
}

// One step by the frame's state: fetch and decode, or one round of mending a broken frame.
// The header round locks the frame data again, so data may change.
void CVLoader::AdvanceFrame(CVLoadOrder* order, CVDataFrameInfo* frame, CLImage* image, int index, CLData*& data,
                            int kind, int& notify)
{
    // Each pass handles one state, and NextOrderStep asks for another pass while mending goes on.
    // A frame that stays broken goes from header retry to empty and is fetched anew, then header
    // retry again, whole file download, merge, downloaded, and one last decode.
    switch (data->m_nState) {
    case FDS_EMPTY:
    case FDS_PARTIAL:
    case FDS_PARTIAL_MORE:
    case FDS_DOWNLOADED:
    case FDS_DOWNLOADED_AFTER_PARTIAL:
    case FDS_PARTIAL_DECODED:
        FetchAndDecode(order, frame, image, data, kind, notify);
        break;
    case FDS_ERROR_RETRY_GET_HEADER:
        ZeltoTraceEx(L"[ CVLoader::Process2DOrder ] FDS_ERROR_RETRY_GET_HEADER");
        RetryFrameHeader(order, frame, image, index, data);
        // Set after the call, because RetryFrameHeader reads this flag to choose its round; set
        // earlier, the header would never be read again. It is set even when the header read
        // failed, so the next pass goes on to the whole file.
        order->SetHeaderRetryDone(1);
        break;
    case FDS_ERROR_RETRY_DOWNLOAD_WHOLE_FILE:
        ZeltoTraceEx(
            L"[ CVLoader::Process2DOrder ] FDS_ERROR_RETRY_DOWNLOAD_WHOLE_FILE : download image to local storage");
        data->m_nState = DownloadWholeFile(frame, data) != 0 ? FDS_ERROR_RETRY_WITH_MERGE : FDS_ERROR;
        if (data->m_nState == FDS_ERROR)
            frame->SetLoaderErrorMsg(vloader::FailureMessage(frame));
        break;
    case FDS_ERROR_RETRY_WITH_MERGE:
        ZeltoTraceEx(L"[ CVLoader::Process2DOrder ] FDS_ERROR_RETRY_WITH_MERGE : Image re-parsing");
        if (ReparseWholeFile(image, data) != 0) {
            // The bytes in the buffer now come from the whole file, so the frame counts as
            // downloaded and a pass with notify set goes straight to decoding. The flag set next
            // makes another decode failure final in RetryFrameHeader.
            data->m_nState = FDS_DOWNLOADED;
            order->SetWholeFileRepairDone(1);
        } else {
            data->m_nState = FDS_ERROR;
            frame->SetLoaderErrorMsg(vloader::FailureMessage(frame));
        }
        break;
    default:
        break;
    }
}

// A frame on its way in: the next bytes, then a decode; notify turns on once a decode was
// done without having been asked for one.
void CVLoader::FetchAndDecode(CVLoadOrder* order, CVDataFrameInfo* frame, CLImage* image, CLData* data, int kind,
                              int& notify)
{
    // With mask 3, a frame that has either of the two lowest load flag bits set is not fetched
    // again, and retrieve returns 0.
    auto retrieve = [&]() { return RetrieveFrameData(order, frame, image, data, 3, 1); };
    switch (data->m_nState) {
    case FDS_EMPTY: {
        const int stored = retrieve();
        // With notify set, whatever part has arrived is decoded and shown. Without it, a decode
        // waits until the frame is fully downloaded.
        if (notify != 0 && stored != 0) {
            DecodeFrame(order, frame, image, data, 1);
        } else if (data->m_nState == FDS_DOWNLOADED && stored != 0) {
            DecodeFrame(order, frame, image, data, 0);
            notify = 1;
        }
        break;
    }
    case FDS_PARTIAL:
    case FDS_PARTIAL_MORE:
    case FDS_DOWNLOADED:
    case FDS_DOWNLOADED_AFTER_PARTIAL: {
        // Taken before the fetch, since retrieve moves the state on. The comparison depends on the
        // partial states coming before the downloaded ones in the enumeration.
        const int decodeNotify = data->m_nState <= FDS_PARTIAL_MORE ? 1 : 0;
        // A requester who waits gets the bytes already stored decoded first, with no further fetch
        // in this pass. Otherwise the next range is fetched and decoded together.
        if (notify != 0) {
            DecodeFrame(order, frame, image, data, decodeNotify);
        } else if (retrieve() != 0) {
            DecodeFrame(order, frame, image, data, decodeNotify);
            notify = 1;
        }
        break;
    }
    case FDS_PARTIAL_DECODED:
        if (kind == LTT_PENDING_IMAGE) {
            // A pending order only goes on while it stands first in the pre-load queue; one
            // further back does nothing in this pass.
            const bool first = m_QPreLoadOrderQueue.GetCount() > 0 && m_QPreLoadOrderQueue.GetAt(0).Get() == order;
            // The front is compared again after the fetch, which can take long enough for another
            // order to move ahead. The bytes then stay stored, and a later pass can decode them.
            if (first && notify != 0 && retrieve() != 0 && m_QPreLoadOrderQueue.GetAt(0).Get() == order) {
                DecodeFrame(order, frame, image, data, 1);
                notify = 1;
            }
        } else if (kind != LTT_LOW_PRIORITY_IMAGE) {
            // An LTT_LOW_PRIORITY_IMAGE order fetches nothing more once a part is decoded.
            // NextOrderStep turns it into LTT_PENDING_LOW_PRIORITY_IMAGE, and in that kind it
            // comes through here for its next range.
            const int stored = retrieve();
            if (notify != 0 && stored != 0) {
                DecodeFrame(order, frame, image, data, 1);
            } else if (data->m_nState == FDS_DOWNLOADED && stored != 0) {
                DecodeFrame(order, frame, image, data, 1);
                notify = 1;
            }
        }
        break;
    default:
        break;
    }
}

// The first mending round of a broken frame: its header read again (the frame starts over),
// then its whole file; after the whole file failed too nothing can mend it.
void CVLoader::RetryFrameHeader(CVLoadOrder* order, CVDataFrameInfo* frame, CLImage* image, int index, CLData*& data)
{
    CVDataInstanceInfo* instance = frame->GetParentInstance();
    // The last round is tested first: by then the header flag is set as well, and testing that one
    // first would download the whole file over and over.
    if (order->IsWholeFileRepairDone() != 0) {
        // Undecodable even from its whole file: no further round can mend it.
        data->m_nState = FDS_ERROR;
        return;
    }
    if (order->IsHeaderRetryDone() != 0) {
        ZeltoTraceEx(L"[ CVLoader::Process2DOrder ] Try to fix with downloading whole file.");
        data->m_nState = FDS_ERROR_RETRY_DOWNLOAD_WHOLE_FILE;
        // A leftover FDF_COMPLETE would make Process2DOrder skip the step, and the whole file
        // would never be downloaded.
        data->m_nLoadFlags = 0;
        return;
    }
    ZeltoTraceEx(L"[ CVLoader::Process2DOrder ] Try to fix with LTT_HEADER_FOR_ERROR_CORRECTION");
    // The frame lock is given up while LoadHeader works on the image, so neither the old pointer
    // nor what it showed may be relied on until the frame is locked again.
    image->UnlockFrameData(index);
    CDcmObject* header = nullptr;
    const int read = LoadHeader(instance, LTT_HEADER_FOR_ERROR_CORRECTION, &header, image);
    // Locked again before any return, because the caller unlocks this index once more at its end.
    // The new pointer goes back to it through the reference.
    data = image->LockFrameData(index);
    // The state stays at header retry. AdvanceFrame marks the round as done, so the next pass
    // turns to the whole file.
    if (read == 0)
        return;
    // These four go together: m_nRawFilled places the next bytes in the buffer and the downloaded
    // offset picks them from the file. Resetting only one would store bytes at the wrong position.
    data->m_nState = FDS_EMPTY;
    data->m_nLoadFlags = 0;
    data->m_nRawFilled = 0;
    frame->SetDownloadedOffset(0);
    // The instance takes its attributes from a header once; a header read again later does not
    // overwrite them.
    if (header != nullptr && instance->Identity().IsInfoUpdatedFromHeader() == 0) {
        instance->ParseDICOMDIRInfo(header);
        instance->Identity().SetInfoUpdatedFrameHeader(1);
    }
}

// What the order does next by the frame's state, and whether the requesters hear of it.
int CVLoader::NextOrderStep(CVLoadOrder* order, CVDataInstanceInfo* instance, CLData* data, int kind, int notify,
                            bool& tell)
{
    // Kept from before the switch, because the memory case below sets the state back to FDS_EMPTY.
    const int status = data->m_nState;
    const bool complete = (data->m_nLoadFlags & FDF_COMPLETE) != 0;
    int result = kAgain;
    switch (status) {
    case FDS_EMPTY:
    case FDS_PARTIAL:
        result = complete ? kDone : kAgain;
        break;
    case FDS_PARTIAL_DECODED:
    case FDS_PARTIAL_MORE:
        // Each partly decoded stage is announced, so a view can refine its picture as the steps
        // come in.
        tell = true;
        if (complete) {
            result = kDone;
        } else if (loaderframe::ShiftDelay()) {
            // The order is parked under a pending kind that keeps its priority class: low priority
            // stays low, and the other kinds become LTT_PENDING_IMAGE.
            order->SetKind(kind == LTT_LOW_PRIORITY_IMAGE || kind == LTT_PENDING_LOW_PRIORITY_IMAGE
                               ? LTT_PENDING_LOW_PRIORITY_IMAGE
                               : LTT_PENDING_IMAGE);
            result = kPending;
        } else if (kind == LTT_LOW_PRIORITY_IMAGE || kind == LTT_PENDING_LOW_PRIORITY_IMAGE) {
            order->SetKind(LTT_PENDING_LOW_PRIORITY_IMAGE);
            result = kPending;
        } else {
            result = kAgain;
        }
        break;
    case FDS_DOWNLOADED:
        // Downloaded but not yet decoded: with a waiting requester another pass decodes it,
        // otherwise the order ends with the bytes kept in the buffer.
        result = notify != 0 ? kAgain : kDone;
        break;
    case FDS_DOWNLOADED_AFTER_PARTIAL:
        result = notify != 0 ? kAgain : kDone;
        tell = true;
        break;
    case FDS_DECODED:
        result = kDone;
        // Pre-load and background orders finish silently, since no view waits for them. Their
        // failures are reported all the same, through the tell set in the error case.
        tell = kind != LTT_PRELOAD && kind != LTT_BACKGROUND;
        break;
    case FDS_ERROR:
    case FDS_ERROR_INSUFFICIENT_MEMORY:
        if (status == FDS_ERROR && instance->GetLocationID() == -1) {
            result = kFailed;
        } else if (kind != LTT_PRELOAD && kind != LTT_BACKGROUND) {
            result = kFailed;
        } else if (instance->GetLocationID() == -1) {
            result = kFailed;
        } else if (status == FDS_ERROR_INSUFFICIENT_MEMORY) {
            // Short memory is treated as passing for pre-load and background orders: the frame
            // starts again from empty. An order for a view fails at once instead.
            data->m_nState = FDS_EMPTY;
            result = kAgain;
        } else {
            result = kFailed;
        }
        tell = result == kFailed;
        break;
    default:
        // The mending states land here, so a broken frame keeps getting passes until it is decoded
        // or reaches FDS_ERROR.
        result = kAgain;
        break;
    }
    return result;
}

// Fetches the next range of a frame and hands it to HandleRetrieveResult. Returns 1 only when
// bytes were stored; on 0 the frame's state tells whether there was nothing to fetch, another
// location is to be tried or the frame has failed.
int CVLoader::RetrieveFrameData(CVLoadOrder* order, CVDataFrameInfo* frame, CLImage* image, CLData* data, int stepMask,
                                int /*flag*/)
{
    if ((data->m_nLoadFlags & stepMask) != 0)
        return 0;
    CVDataInstanceInfo* instance = frame->GetParentInstance();
    CString host;
    CString path;
    // Comes before the location is read below, because it may move the instance to another
    // location with its own offset and size.
    const int type = GetFilePath(instance, host, path);
    const CString uid = instance->GetSOPInstanceUID();
    const CString key = instance->GetInstanceKey();
    if (type == kNoLocation) {
        ZeltoTraceEx(L"[ CVLoader ] @@@ Get File Path Error : Host [%s] URL[%s] uid[%s] key[%s]", host.GetString(),
                     path.GetString(), uid.GetString(), key.GetString());
        data->m_nState = FDS_ERROR;
        frame->SetLoaderErrorMsg(L"Err:File not found");
        return 0;
    }
    const int steps = loaderframe::StepCount(order);
    const int location = instance->GetLocationID();
    const DWORD frameSize = frame->GetFrameSize(location);
    const DWORD downloaded = frame->GetDownloadedOffset();
    StepRange range;
    // No step wants more bytes, so the state is left as it is.
    if (!NextStepRange(order, frame, location, range))
        return 0;
    const int step = range.step;
    // The check that follows adds in 64 bits, so a huge chunk cannot wrap round to a small sum. A
    // frame without a raw buffer passes it, and its bytes go into a buffer of the retriever's
    // until the store.
    const DWORD chunk = range.chunk;
    // Never more than the raw buffer holds.
    if (data->m_pSecondBuffer != nullptr &&
        (static_cast<ULONGLONG>(data->m_nRawFilled) + chunk > data->m_nSecondBufferLength)) {
        ZeltoTraceEx(L"[ CVLoader ] @@@ Result: Error - Wrong size retrieved! - AccumDownloadedSize[%d] TotalSize[%d] "
                     L"DownloadedSize[%d] DownloadedOffset[%d] BufPointer[%p]",
                     static_cast<int>(data->m_nRawFilled), static_cast<int>(frameSize), static_cast<int>(chunk),
                     static_cast<int>(downloaded), data->m_pSecondBuffer);
        data->m_nState = FDS_ERROR;
        frame->SetLoaderErrorMsg(vloader::FailureMessage(frame));
        return 0;
    }
    // The retriever may write straight into the raw buffer, so its pages must be there before the
    // request starts.
    if (!FillsFrameBlocks(frame, data))
        return 0;
    const DWORD from = range.from;
    const DWORD to = range.to;
    CString user;
    CString password;
    instance->Locations().GetVolLogin(location, user, password);
    const int kind = order->GetKind();
    // Bit 1 tells the retriever that no view is waiting for the range, bit 2 that the network is
    // fast. Both can be set, giving 3.
    int flags = kind == LTT_PRELOAD || kind == LTT_BACKGROUND ? 1 : 0;
    if (m_bHighSpeedNetwork != 0)
        flags |= 2;
    CVLoaderRetriever* retriever = CVLoaderRetriever::GetRetriever();
    BYTE* received = nullptr;
    DWORD receivedSize = 0;
    int result = LRS_ERROR;
    // A range lands in the raw buffer where the next bytes go, from a file, a share or a web
    // server alike: no buffer of its own to fault in, copy from and unmap. The store below takes
    // the bytes in place; the check above keeps the range within the buffer. The retrievers read
    // 0-0 and ranges ending at 0xFFFFFFFF as whole files, which would not fit.
    const bool wholeFileRange = (from == 0 && to == 0) || to == 0xFFFFFFFFu;
    // With 40000 bytes stored, the next range is written from byte 40000 of the raw buffer. A null
    // pointer leaves the retriever to supply a buffer, which is released at the end.
    BYTE* const inPlace =
        data->m_pSecondBuffer != nullptr && !wholeFileRange ? data->m_pSecondBuffer + data->m_nRawFilled : nullptr;
    if (type == kLocalFile || type == kLocalPath) {
        received = inPlace;
        ZeltoTraceEx(
            L"[ CVLoader ] @@@ Get Local File URL[%s] step[%d] LocationID[%d] Range[%d-%d] Size[%d] uid[%s] key[%s] id[%s]",
            path.GetString(), step, location, static_cast<int>(from), static_cast<int>(to), static_cast<int>(chunk),
            uid.GetString(), key.GetString(), L"");
        const bool enhanced = instance->Identity().IsEnhancedCTMR() != 0;
        if (enhanced && instance->ViewState().IsFirstFrameForEnhancedCTMR() == 0) {
            // A later frame of an enhanced file: the header read with its first frame serves.
            result = retriever->GetLocalFileRange(path, from, to, &received, &receivedSize);
            UseSharedHeader(instance, image);
        } else if (image->GetDcmObject() == nullptr && from > 0) {
            // The header comes with the frame's bytes in one read of the file, into a heap
            // buffer: a mapping of its own per frame costs more than the header's parse.
            std::vector<BYTE> headerBytes(from);
            // The buffer holds bytes 0 to from - 1, which is everything in the file before the
            // wanted range.
            BYTE* header = headerBytes.data();
            result = retriever->GetLocalFileWithHeader(path, from, to, &received, &receivedSize, &header);
            if (result == LRS_SUCCESS)
                TakeHeaderFromBuffer(instance, image, header, from, enhanced);
        } else if (!TakeAheadRead(data, received, path, from, to, receivedSize)) {
            // Only reached when no bytes read ahead match this range; otherwise the file is not
            // opened again.
            result = retriever->GetLocalFileRange(path, from, to, &received, &receivedSize);
        } else {
            result = LRS_SUCCESS;
        }
    } else if (type == kShareFile) {
        ZeltoTraceEx(
            L"[ CVLoader ] @@@ Get File NFS URL[%s%s] step[%d] LocationID[%d] Range[%d-%d] Size[%d] uid[%s] key[%s] id[%s]",
            host.GetString(), path.GetString(), step, location, static_cast<int>(from), static_cast<int>(to),
            static_cast<int>(chunk), uid.GetString(), key.GetString(), L"");
        received = inPlace;
        result = retriever->GetNFSFile(host, path, from, to, flags, &received, &receivedSize, user, password);
    } else {
        ZeltoTraceEx(
            L"[ CVLoader ] @@@ Get File URL[%s%s] step[%d] LocationID[%d] Range[%d-%d] Size[%d] uid[%s] key[%s] frameindex[%d] id[%s]",
            host.GetString(), path.GetString(), step, location, static_cast<int>(from), static_cast<int>(to),
            static_cast<int>(chunk), uid.GetString(), key.GetString(), frame->GetFrameIndex(), L"");
        received = inPlace;
        // Later frames of a multi-frame file ask for their own range only and do not fetch the
        // header with it.
        if (instance->GetFrameCount() > 1 && frame->GetFrameIndex() > 0) {
            ZeltoTraceEx(L"[ CVLoader ] @@@ Get File - Multiframe [k:%s][%d-%d]", key.GetString(),
                         static_cast<int>(from), static_cast<int>(to));
            result = retriever->GetHttpFile(host + path, from, to, flags, &received, &receivedSize, user, password);
        } else if (image->GetDcmObject() != nullptr) {
            ZeltoTraceEx(L"[ CVLoader ] @@@ Get File - NormalCase [k:%s][%d-%d]", key.GetString(),
                         static_cast<int>(from), static_cast<int>(to));
            result = retriever->GetHttpFile(host + path, from, to, flags, &received, &receivedSize, user, password);
        } else if (instance->Identity().IsEnhancedCTMR() != 0 &&
                   instance->ViewState().IsFirstFrameForEnhancedCTMR() == 0) {
            ZeltoTraceEx(L"[ CVLoader ] @@@ Get File - Enhanced Data (Not FirstFrame) [k:%s][%d-%d]", key.GetString(),
                         static_cast<int>(from), static_cast<int>(to));
            result = retriever->GetHttpFile(host + path, from, to, flags, &received, &receivedSize, user, password);
            UseSharedHeader(instance, image);
        } else {
            // With its header: bytes 0 to the range's end in one request.
            ZeltoTraceEx(L"[ CVLoader ] @@@ Get File - with Header [k:%s][%d-%d]", key.GetString(),
                         static_cast<int>(from), static_cast<int>(to));
            BYTE* whole = nullptr;
            DWORD wholeSize = 0;
            result = retriever->GetHttpFile(host + path, 0, to, flags, &whole, &wholeSize, user, password);
            // The reply must reach the end of the range: for bytes 1000 to 4999 it needs 5000
            // bytes, of which the first 1000 are the header part and the other 4000 the chunk. A
            // shorter reply would be read past its end by the copy below.
            if (result == LRS_SUCCESS && wholeSize < to + 1) {
                result = LRS_ERROR;
            } else if (result == LRS_SUCCESS) {
                // Allocated with VirtualAlloc because ReleaseBuffer frees it at the end of the
                // method.
                if (received == nullptr)
                    received =
                        static_cast<BYTE*>(VirtualAlloc(nullptr, chunk, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
                if (received == nullptr) {
                    result = LRS_NO_MEMORY;
                } else {
                    std::memcpy(received, whole + from, chunk);
                    receivedSize = chunk;
                    if (image->GetDcmObject() == nullptr)
                        TakeHeaderFromBuffer(instance, image, whole, from, instance->Identity().IsEnhancedCTMR() != 0);
                }
            }
            // Released only after the header has been parsed from it and the chunk copied out.
            loaderframe::ReleaseBuffer(whole);
        }
    }
    const int stored =
        HandleRetrieveResult(result, order, frame, image, data, received, receivedSize, step, steps, host + path);
    // A pointer equal to inPlace belongs to the frame's raw buffer and must not be freed here. Any
    // other buffer has done its work once the store has copied from it.
    if (received != inPlace)
        loaderframe::ReleaseBuffer(received);
    return stored;
}

// Finds the first step that reaches beyond what is already downloaded. With 25000 bytes there,
// steps ending at 25000 and 100000 and a frame offset of 1000, the first step has nothing left and
// the second gives 75000 bytes, from 26000 to 100999. Steps already covered are skipped, so one
// large fetch can satisfy several.
bool CVLoader::NextStepRange(CVLoadOrder* order, CVDataFrameInfo* frame, int location, StepRange& range)
{
    const int steps = loaderframe::StepCount(order);
    const DWORD frameSize = frame->GetFrameSize(location);
    const DWORD downloaded = frame->GetDownloadedOffset();
    for (int step = 0; step < steps; ++step) {
        // Signed and 64 bits wide, so a step that ends before the downloaded offset gives a
        // negative number and not a huge one.
        const LONGLONG more =
            static_cast<LONGLONG>(CVLoadOrder::StepBytes(frameSize, order->GetStep(step))) - downloaded;
        if (more <= 0)
            continue;
        // A frame size of 0 means the size is not known, so it cannot prove the frame complete.
        if (downloaded >= frameSize && frameSize != 0)
            return false;
        range.step = step;
        range.chunk = static_cast<DWORD>(more);
        range.from = frame->GetFrameOffset(location) + downloaded;
        // The end is inclusive, hence the 1 taken off.
        range.to = range.from + range.chunk - 1;
        return true;
    }
    return false;
}

// Parses a header from the bytes before the frame and gives it to the image. When parsing fails
// the image simply stays without one, and the fetched frame bytes are still used.
void CVLoader::TakeHeaderFromBuffer(CVDataInstanceInfo* instance, CLImage* image, const BYTE* buffer, DWORD length,
                                    bool shareWithFrames)
{
    long position = 0;
    std::unique_ptr<CDcmObject> header = ReadHeaderFromBuffer(buffer, length, &position);
    if (header == nullptr)
        return;
    if (instance->Identity().IsInfoUpdatedFromHeader() == 0) {
        instance->ParseDICOMDIRInfo(header.get());
        instance->Identity().SetInfoUpdatedFrameHeader(1);
    }
    // The plain pointer is taken before the move empties the unique_ptr. It refers to the object
    // now held by the image's store and owns nothing.
    CDcmObject* kept = header.get();
    StoreHeader(image, std::move(header));
    // The frames split out of the same enhanced file read their attributes from it.
    if (shareWithFrames)
        instance->ViewState().SetObjHeaderForEnhancedCRMR(kept);
}

// Lends a later frame the header parsed with the first frame of the same file. The first frame's
// instance is found through the SOP instance UID they share; if its header is not there yet,
// nothing changes.
void CVLoader::UseSharedHeader(CVDataInstanceInfo* instance, CLImage* image)
{
    CVDataSeriesInfo* series = instance->GetParentSeries();
    CVDataInstanceInfo* first = series != nullptr ? series->GetInstanceInfo(instance->GetSOPInstanceUID()) : nullptr;
    CDcmObject* shared = first != nullptr ? first->ViewState().GetObjHeaderForEnhancedCRMR() : nullptr;
    // Nothing to do when the image already refers to this header, which spares each further range
    // another pass over the attributes.
    if (shared == nullptr || image->GetDcmObject() == shared)
        return;
    instance->ParseDICOMDIRInfo(shared);
    instance->Identity().SetInfoUpdatedFrameHeader(1);
    // The first frame's instance owns the object; this store only refers to it.
    image->SetHeaderData(std::make_unique<CLHeaderData>(L"CVLOADER", shared));
}

// Turns the retriever's result into the frame's next state. Each failure returns 0 after choosing
// between a retry, another location and an error; a success stores the bytes, moves both counters
// on, and updates the percentage, the state and the order's step.
int CVLoader::HandleRetrieveResult(int result, CVLoadOrder* order, CVDataFrameInfo* frame, CLImage* image, CLData* data,
                                   BYTE* received, DWORD receivedSize, int step, int stepCount, const CString& url)
{
    CVDataInstanceInfo* instance = frame->GetParentInstance();
    const CString notice = Notice();
    switch (result) {
    case LRS_CANCELLED:
        ZeltoTraceEx(L"[ CVLoader ] @@@ Result: Error - Partial retrieved... will retry later");
        // The order goes back to where it can be taken up again: partial if it had got past its
        // first step, empty otherwise. The flags are cleared so that the next attempt is not
        // refused.
        data->m_nState = order->GetStepIndex() != 0 ? FDS_PARTIAL : FDS_EMPTY;
        data->m_nLoadFlags = 0;
        return 0;
    case LRS_NOT_FOUND: {
        // Looks for the next location that has a share name and passes over those without one.
        // FDS_EMPTY then makes the next pass fetch from there.
        int location = instance->Locations().NextLocationID();
        while (location >= 0 && instance->Locations().GetShareName(location).IsEmpty())
            location = instance->Locations().NextLocationID();
        data->m_nState = location >= 0 ? FDS_EMPTY : FDS_ERROR;
        // An instance on an HSM volume is not looked for elsewhere, even if another location was
        // found.
        if (instance->IsHSMVolumeLocation() != 0)
            data->m_nState = FDS_ERROR;
        if (data->m_nState == FDS_EMPTY && GetRetrieveType(instance) != kNoLocation) {
            MoveFrameToLocation(frame, image, data, false);
        } else {
            data->m_nState = FDS_ERROR;
            if (instance->IsHSMVolumeLocation() != 0) {
                CString text;
                text.Format(L"[ CVLoader ] %s Err:File not found\n", notice.GetString());
                ZeltoTraceEx(L"%s", text.GetString());
                frame->SetLoaderErrorMsg(text);
            } else {
                frame->SetLoaderErrorMsg(L"Err:File not found");
            }
            ZeltoTraceEx(L"[ CVLoader ] @@@ Result: Error - File not found");
        }
        return 0;
    }
    case LRS_TIMEOUT:
        // Unlike a missing file or a failed download, a timeout does not move the instance to
        // another location.
        data->m_nState = FDS_ERROR;
        data->m_nLoadFlags = FDF_TIMED_OUT;
        // A pending notice text takes the place of the general timeout message.
        frame->SetLoaderErrorMsg(!notice.IsEmpty() ? notice : CString(L"Err:Timeout occured"));
        ZeltoTraceEx(L"[ CVLoader ] @@@ Result: Error - Timeout occured... will retry later");
        return 0;
    case LRS_ERROR: {
        ZeltoTraceEx(L"[ CVLoader ] CVLoaderRetriever::LRS_ERROR 1111");
        const int location = instance->Locations().NextLocationID();
        data->m_nState = location >= 0 ? FDS_EMPTY : FDS_ERROR;
        // The location has moved on by just one, and GetRetrieveType judges the new one. An
        // unusable location or an HSM volume ends in an error here.
        if (instance->IsHSMVolumeLocation() != 0 || GetRetrieveType(instance) == kNoLocation) {
            ZeltoTraceEx(L"[ CVLoader ] CVLoaderRetriever::LRS_ERROR 2222");
            data->m_nState = FDS_ERROR;
            if (instance->IsHSMVolumeLocation() != 0) {
                ZeltoTraceEx(L"[ CVLoader ] CVLoaderRetriever::LRS_ERROR 3333");
                CString text;
                text.Format(L"[ CVLoader ] %s Err:Download failure\n", notice.GetString());
                ZeltoTraceEx(L"%s", text.GetString());
                frame->SetLoaderErrorMsg(text);
            } else {
                ZeltoTraceEx(L"[ CVLoader ] CVLoaderRetriever::LRS_ERROR 4444");
                frame->SetLoaderErrorMsg(vloader::FailureMessage(frame));
            }
        } else {
            ZeltoTraceEx(L"[ CVLoader ] CVLoaderRetriever::LRS_ERROR 5555");
            MoveFrameToLocation(frame, image, data, true);
        }
        ZeltoTraceEx(L"[ CVLoader ] @@@ Result: Error - Download failure");
        return 0;
    }
    case LRS_NO_MEMORY:
        frame->SetLoaderErrorMsg(L"Err:Insufficient Memory");
        data->m_nState = FDS_ERROR_INSUFFICIENT_MEMORY;
        ZeltoTraceEx(L"[ CVLoader ] @@@ Result: Error - Insufficient Memory");
        return 0;
    default:
        break;
    }

    // Counts what came over the line, before the size check, so bytes refused below are included.
    m_nDownloadedBytes.fetch_add(receivedSize);
    const int location = instance->GetLocationID();
    const DWORD frameSize = frame->GetFrameSize(location);
    // The frame was swapped out and has no raw buffer, so the memory manager brings it back before
    // the bytes are stored.
    if (data->m_pSecondBuffer == nullptr && data->m_bSwappedOut != 0) {
        ZeltoTraceEx(L"[ CVLoader ] @@@ Result: Restore - Memory restore! DataBuf[%p] FrameBuf[%p] IsSwept[%d]",
                     data->m_pPixels, data->m_pSecondBuffer, data->m_bSwappedOut);
        m_pMemoryManager->Restore(data);
    }
    const ULONGLONG after = static_cast<ULONGLONG>(data->m_nRawFilled) + receivedSize;
    // The end position is tested against the buffer and, when the frame size is known, against
    // that too. A size of 0 sets no limit.
    if (data->m_pSecondBuffer == nullptr || after > data->m_nSecondBufferLength ||
        (frameSize != 0 && after > frameSize)) {
        ZeltoTraceEx(L"[ CVLoader ] @@@ Result: Error - Wrong size retrieved! - AccumDownloadedSize[%d] TotalSize[%d] "
                     L"DownloadedSize[%d] DownloadedOffset[%d] BufPointer[%p]",
                     static_cast<int>(data->m_nRawFilled), static_cast<int>(frameSize), static_cast<int>(receivedSize),
                     static_cast<int>(frame->GetDownloadedOffset()), data->m_pSecondBuffer);
        return 0;
    }
    // Bytes fetched in place already stand where they belong; only a separate buffer needs the
    // copy.
    if (received != data->m_pSecondBuffer + data->m_nRawFilled)
        std::memcpy(data->m_pSecondBuffer + data->m_nRawFilled, received, receivedSize);
    // The fill count and the downloaded offset advance by the same amount, so that the next range
    // continues both the buffer and the file without a gap.
    data->m_nRawFilled = static_cast<DWORD>(after);
    frame->SetDownloadedOffset(frame->GetDownloadedOffset() + receivedSize);

    const bool further = step + 1 < stepCount;
    DWORD total = frameSize;
    if (further && order->GetStep(step) != 1.0 &&
        CVLoadOrder::StepBytes(frameSize, order->GetStep(step)) != data->m_nRawFilled && order->GetStep(step) > 0.0) {
        // When a step before the last stored a different amount than the frame size calls for, the
        // total is worked out from the step: 30000 bytes at step 0.5 give 60000.
        total = static_cast<DWORD>(data->m_nRawFilled / order->GetStep(step));
        data->m_nRawSize = total;
    }
    if (total != 0) {
        // Multiplied in 64 bits, since 50000000 bytes times 100 no longer fits in 32. With 30000
        // of 60000 bytes the result is 50.
        const WORD percent = static_cast<WORD>(static_cast<ULONGLONG>(data->m_nRawFilled) * 100 / total);
        image->SetRetrievalPercent(percent);
        frame->SetProgressivePercent(percent);
    } else {
        // With no known size, what has arrived is taken as the whole frame, so it counts as fully
        // downloaded below.
        data->m_nRawSize = data->m_nRawFilled;
        total = data->m_nRawFilled;
        image->SetRetrievalPercent(100);
        frame->SetProgressivePercent(100);
    }
    const bool all = data->m_nRawFilled == total;
    // Two parallel tracks: a frame that was never decoded becomes partial or downloaded, and one
    // already shown in part becomes FDS_PARTIAL_MORE or FDS_DOWNLOADED_AFTER_PARTIAL. The second
    // track is what lets DecodeFrame decode it again.
    switch (data->m_nState) {
    case FDS_EMPTY:
    case FDS_PARTIAL:
        data->m_nState = all ? FDS_DOWNLOADED : FDS_PARTIAL;
        break;
    case FDS_PARTIAL_DECODED:
    case FDS_PARTIAL_MORE:
        data->m_nState = all ? FDS_DOWNLOADED_AFTER_PARTIAL : FDS_PARTIAL_MORE;
        break;
    default:
        break;
    }
    const int done = static_cast<int>(data->m_nRawFilled);
    if (!further) {
        ZeltoTraceEx(
            data->m_nState == FDS_DOWNLOADED || data->m_nState == FDS_DOWNLOADED_AFTER_PARTIAL
                ? L"[ CVLoader ] @@@ Result: Full Complete - URL[%s] DownloadedSize[%d] CurrSize/TotalSize[%d/%d]"
                : L"[ CVLoader ] @@@ Result: Progressive load Complete - URL[%s] DownloadedSize[%d] CurrSize/TotalSize[%d/%d]",
            url.GetString(), static_cast<int>(receivedSize), done, static_cast<int>(total));
    } else {
        ZeltoTraceEx(
            L"[ CVLoader ] @@@ Result: Progressive load incomplete - URL[%s] DownloadedSize[%d] CurrSize/TotalSize[%d/%d]",
            url.GetString(), static_cast<int>(receivedSize), done, static_cast<int>(total));
    }
    order->SetStepIndex(static_cast<WORD>(step));
    // The flag means that the order's last step is reached, which need not be the whole frame:
    // with a total of 100000 and a last step ending at 50000 it is set at 50000 bytes, while the
    // state is still partial.
    if ((data->m_nLoadFlags & FDF_COMPLETE) == 0 && stepCount > 0 &&
        CVLoadOrder::StepBytes(total, order->GetStep(stepCount - 1)) <= data->m_nRawFilled)
        data->m_nLoadFlags |= FDF_ALL_STEPS_DOWNLOADED;
    return 1;
}

// Fits the frame to the copy at the instance's new location. Expects NextLocationID to have moved
// the instance already.
void CVLoader::MoveFrameToLocation(CVDataFrameInfo* frame, CLImage* image, CLData* data, bool afterError)
{
    CVDataInstanceInfo* instance = frame->GetParentInstance();
    const int location = instance->GetLocationID();
    const DWORD size = frame->GetFrameSize(location);
    // Without a size for the new copy there is nothing to fit the buffers to, so they stay as they
    // are.
    if (size == 0) {
        ZeltoTraceEx(afterError ? L"[ CVLoader ] @@@ Result: Error - Download failure(%d, %d)"
                                : L"[ CVLoader ] @@@ Result: Error - File not found(%d, %d)",
                     0, location);
        return;
    }
    // A copy of equal size keeps its buffers, fill count and offset, so fetching goes on at the
    // new location where it stopped. A different size starts the frame over.
    if (data->m_nRawSize != size) {
        if (afterError)
            ZeltoTraceEx(L"[ CVLoader ] CVLoaderRetriever::LRS_ERROR 6666");
        // The old blocks are freed before the lengths change and the new ones allocated after, so
        // the allocation works with the new size.
        m_pMemoryManager->FreeFrameData(data);
        data->m_nFrameOffset = frame->GetFrameOffset(location);
        data->m_nRawSize = size;
        data->m_nSecondBufferLength = size;
        data->m_nRawFilled = 0;
        frame->SetDownloadedOffset(0);
        AllocateFrame(data, frame, image, 1);
    }
    // The header came from the copy just given up and its attributes were not taken yet, so it is
    // dropped and can be read again from the new place.
    if (image->GetDcmObject() != nullptr && instance->Identity().IsInfoUpdatedFromHeader() == 0)
        image->SetHeaderData(nullptr);
}

// Called before bytes are fetched and before they are decoded. On failure it sets the state and
// message itself, so a caller only has to return.
bool CVLoader::FillsFrameBlocks(CVDataFrameInfo* frame, CLData* data)
{
    if (m_pMemoryManager->MakeResident(data))
        return true;
    ZeltoTraceEx(L"[ CVLoader ] No memory for the pages of the frame's blocks");
    data->m_nState = FDS_ERROR_INSUFFICIENT_MEMORY;
    frame->SetLoaderErrorMsg(L"Err:Insufficient Memory");
    return false;
}

BYTE* CVLoader::AllocateFrame(CLData* data, CVDataFrameInfo* frame, CLImage* image, int foreground)
{
    // Native pixels are read once, straight into the block the views get.
    const bool asStored = frame != nullptr && data->m_pPixels == nullptr && data->m_pSecondBuffer == nullptr &&
                          CVDecompress::PixelsAsStored(frame->GetParentInstance(), image, data->m_nPixelLength);
    // Settled before the allocation, so that AllocFrameData gets the record with the choice
    // already made.
    data->m_bRawInPixels = asStored ? 1 : 0;
    return m_pMemoryManager->AllocFrameData(data, frame, foreground);
}

// DownloadWholeFile writes and ReparseWholeFile reads under this name, so both have to build it
// here. Key 7 gives 7.tmp; the folder is joined without a separator and has to end with one.
CString CVLoader::WholeFilePath(CLData* data) const
{
    CString folder = m_pMemoryManager->GetSwapFolder();
    CString name;
    name.Format(L"%d.tmp", data->m_nMemoryKey);
    return folder + name;
}

int CVLoader::DownloadWholeFile(CVDataFrameInfo* frame, CLData* data)
{
    CVDataInstanceInfo* instance = frame->GetParentInstance();
    // The copy lives in the memory manager's private folder, named by memory id.
    if (!m_pMemoryManager->PrepareSwapFolder() || data->m_nMemoryKey == 0)
        return 0;
    const CString target = WholeFilePath(data);
    const CString xmlLocation = instance->GetXMLFileLocation();
    // An instance with an XML file location is downloaded from there; the local copy further down
    // is for instances without one.
    if (!xmlLocation.IsEmpty()) {
        const CVLoaderRetriever* retriever = CVLoaderRetriever::GetRetriever();
        CVFileDownloader downloader;
        // The certificate file, port and timeout come from the retriever, so this download uses
        // the same connection settings as the frame ranges.
        downloader.SetCAFile(retriever->GetCAFile());
        downloader.SetSharePort(retriever->GetSharePort());
        downloader.SetTimeout(retriever->GetTimeoutMs());
        return downloader.Download(xmlLocation, instance->GetXMLLoginInfo(), target, 0, 0, 0) != 0 ? 1 : 0;
    }
    // A file of the medium has no archive location; its copy is the file itself.
    CString host;
    CString path;
    const int type = GetFilePath(instance, host, path);
    // A share or web file without an XML location cannot be copied whole this way, and the 0 ends
    // the mending with an error.
    if (type != kLocalFile && type != kLocalPath)
        return 0;
    return loaderframe::CopyLocalWholeFile(path, target) ? 1 : 0;
}

void CVLoader::PostFileOpenError()
{
    // The worker never shows a window itself: the main window shows the box on its thread.
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(loaderframe::kFileOpenErrorMessage, 0, 0);
}

// Takes the frame's bytes out of the whole-file copy and puts them at the start of the raw buffer
// in place of the broken ones. Needs the file that DownloadWholeFile left under the same memory
// key.
int CVLoader::ReparseWholeFile(CLImage* image, CLData* data)
{
    const CString path = WholeFilePath(data);
    // Opened only to learn whether the copy can be read, so that the user is told if not. It is
    // closed again before the parser opens the file.
    CFile probe;
    if (!probe.Open(path, CFile::modeRead | CFile::typeBinary)) {
        PostFileOpenError();
        return 0;
    }
    probe.Close();
    auto* app = static_cast<CDcmApp*>(CXQuenrrAdarov::GetGlobalObject(corbant::kGlobalDcmApp));
    CxDcmParser parser;
    // Stays 0 when no record matches, which is also the right index for a single-frame file.
    int frameIndex = 0;
    for (int f = 0; f < image->GetFrameDataCount(); ++f) {
        // The caller holds this frame's lock; the record's place in the store is its index.
        if (image->TryLockFrameData(f) == data) {
            frameIndex = f;
            image->UnlockFrameData(f);
            break;
        }
    }
    bool copied = false;
    if (app != nullptr && parser.Initialize(app, path, 1) == DTM_SUCCESS) {
        DWORD offset = 0;
        DWORD size = 0;
        // A fragment longer than the raw buffer would be written past it: the frame fails.
        if (parser.GetAFrameOffsetSize(frameIndex, offset, size) == DTM_SUCCESS && size > 0 &&
            data->m_pSecondBuffer != nullptr && size <= data->m_nSecondBufferLength &&
            m_pMemoryManager->MakeResident(data)) {
            BYTE* bytes = nullptr;
            const bool read = parser.GetAFrame(offset, size, bytes) == DTM_SUCCESS;
            // Takes ownership before the result is checked, so the bytes are freed even when the
            // read failed.
            const std::unique_ptr<BYTE[]> fragment(bytes); // the parser's copy is ours to free
            if (read && bytes != nullptr) {
                std::memcpy(data->m_pSecondBuffer, bytes, size);
                // Set, not added to: the fragment replaces what the earlier ranges had stored.
                data->m_nRawFilled = size;
                copied = true;
            }
        }
    }
    // The copy serves this one attempt, so it is deleted after a failure as well as after a
    // success.
    DeleteFile(path);
    return copied ? 1 : 0;
}
