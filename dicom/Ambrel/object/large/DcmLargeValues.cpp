/*
 * Moves large values between the toolkit and callback functions, piece by piece or frame by frame.
 * Where the caller gives a function, the toolkit gets it together with the caller's own user data;
 * otherwise it gets an adapter and a DataWrapper, through which the adapter finds the object and
 * calls its handler. Frame reading always goes through a wrapper: ReceiveToSplitter feeds the
 * pieces to the cursor form of GetValueEx, which keeps a GetValueExContext between pieces and
 * passes frames to DispatchFrame. Wrappers and contexts made here are locals, so callbacks may use
 * them only while the toolkit call that received them is running.
 */
#include "Ambrel/object/large/DcmLargeValues.h"

#include "Ambrel/DataWrapper.h"
#include "Ambrel/DcmObjectCommon.h"
#include "Ambrel/GetValueExContext.h"
#include "Ambrel/SetValueExContext.h"
#include "Ambrel/object/numbers/DcmNumberValues.h"
#include "base/FileMapping.h"
#include "dicomkit/McKit.h"

namespace {

constexpr unsigned long kNumberOfFrames = 0x00280008;
constexpr unsigned long kPixelData = 0x7FE00010;
// The frame size GetValueEx gives the splitter for tags other than pixel data, where no image
// dimensions are read.
constexpr int kOtherFrameSize = 196608;

// Any handler result other than success becomes the one status MC_CANNOT_COMPLY, so a handler's
// particular reason does not reach the toolkit.
MC_STATUS ToStatus(DCMRESULT result)
{
    return result == DCM_SUCCESS ? MC_NORMAL_COMPLETION : MC_CANNOT_COMPLY;
}

// Adapters from the toolkit's functions to the object's handlers.
MC_STATUS SupplyToHandler(int, unsigned long tag, int isFirst, void* userInfo, int* dataSize, void** dataBuffer,
                          int* isLast)
{
    auto* w = static_cast<DataWrapper*>(userInfo);
    // The handler writes an unsigned long while the toolkit expects an int, so a local stands
    // between them. It starts at 0, so a handler that leaves it alone supplies no bytes.
    unsigned long size = 0;
    const DCMRESULT result = w->pObject->OnSetValue(tag, w->pUserData, &size, dataBuffer, isFirst, isLast);
    *dataSize = static_cast<int>(size);
    return ToStatus(result);
}

MC_STATUS ReceiveToHandler(int, unsigned long tag, void* userInfo, int dataSize, void* dataBuffer, int isFirst,
                           int isLast)
{
    auto* w = static_cast<DataWrapper*>(userInfo);
    return ToStatus(
        w->pObject->OnGetValue(tag, w->pUserData, static_cast<unsigned long>(dataSize), dataBuffer, isFirst, isLast));
}

MC_STATUS SupplyEncapsulatedToHandler(int, unsigned long tag, int isFirst, void* userInfo, int* dataSize,
                                      void** dataBuffer, int* isLast)
{
    auto* w = static_cast<DataWrapper*>(userInfo);
    unsigned long size = 0;
    const DCMRESULT result = w->pObject->OnSetEncapsulatedValue(tag, w->pUserData, &size, dataBuffer, isFirst, isLast);
    *dataSize = static_cast<int>(size);
    return ToStatus(result);
}

MC_STATUS ReceiveEncapsulatedToHandler(int, unsigned long tag, void* userInfo, int dataSize, void* dataBuffer,
                                       int isFirst, int isLast)
{
    auto* w = static_cast<DataWrapper*>(userInfo);
    return ToStatus(w->pObject->OnGetEncapsulatedValue(tag, w->pUserData, static_cast<unsigned long>(dataSize),
                                                       dataBuffer, isFirst, isLast));
}

// Frame events of the tag form: the caller's frame function, or the tag-form handler
// (which does not receive the offset-table event).
DCMRESULT DispatchFrame(int frame, int length, void* data, int begin, int end, void* userData)
{
    auto* w = static_cast<DataWrapper*>(userData);
    if (w->pfnFrame != nullptr)
        return w->pfnFrame(w->pObject->GetId(), w->nTag, w->pUserData, frame, length, data, begin, end);
    // The offset-table event is recognised by all four values being 0 and is answered with
    // success. An empty frame 0 with begin or end set, such as (0, 0, 1, 1), still reaches the
    // handler.
    if (frame == 0 && length == 0 && begin == 0 && end == 0)
        return DCM_SUCCESS;
    return w->pObject->OnGetValueEx(w->nTag, w->pUserData, frame, static_cast<unsigned long>(length), data, begin, end);
}

MC_STATUS ReceiveToSplitter(int, unsigned long, void* userInfo, int dataSize, void* dataBuffer, int isFirst, int isLast)
{
    auto* w = static_cast<DataWrapper*>(userInfo);
    // Ownership of the splitter goes out through the raw cursor and comes back by reset below.
    // GetValueEx puts the cursor into a unique_ptr of its own, so keeping it in pContext during
    // the call would give it two owners and delete it twice.
    void* cursor = w->pContext.release();
    const DCMRESULT result =
        w->pObject->GetValueEx(&cursor, dataSize, dataBuffer, isFirst, isLast, w->nFrameSize, w, DispatchFrame);
    w->pContext.reset(static_cast<GetValueExContext*>(cursor));
    return ToStatus(result);
}

} // namespace

// The user data and the function are switched together: SupplyToHandler casts its user data to
// DataWrapper, while a caller's function expects the caller's own pointer. Mixing the two would
// make one side read the wrong type.
DCMRESULT DcmLargeValues::SetValue(unsigned long tag, void* userData, MC_VALUE_SUPPLY_FUNC supply)
{
    DataWrapper wrapper(userData, &m_object.Owner());
    return m_object.Report(MC_Set_Value_From_Function(m_object.Id(), tag, supply ? userData : &wrapper,
                                                      supply ? supply : SupplyToHandler));
}

DCMRESULT DcmLargeValues::SetFromFunction(const DcmAttributeName& name, void* userData, MC_VALUE_SUPPLY_FUNC supply)
{
    if (!name.creator)
        return SetValue(name.tag, userData, supply);
    DataWrapper wrapper(userData, &m_object.Owner());
    // The temporary CStringA with the creator's name lives until the end of this full expression,
    // which covers the toolkit call.
    return m_object.Report(MC_Set_pValue_From_Function(m_object.Id(), CStringA(*name.creator), name.group, name.element,
                                                       supply ? userData : &wrapper,
                                                       supply ? supply : SupplyToHandler));
}

DCMRESULT DcmLargeValues::GetValue(unsigned long tag, void* userData, MC_VALUE_RECEIVE_FUNC receive)
{
    DataWrapper wrapper(userData, &m_object.Owner());
    return m_object.Report(MC_Get_Value_To_Function(m_object.Id(), tag, receive ? userData : &wrapper,
                                                    receive ? receive : ReceiveToHandler));
}

DCMRESULT DcmLargeValues::GetToFunction(const DcmAttributeName& name, void* userData, MC_VALUE_RECEIVE_FUNC receive)
{
    if (!name.creator)
        return GetValue(name.tag, userData, receive);
    DataWrapper wrapper(userData, &m_object.Owner());
    return m_object.Report(MC_Get_pValue_To_Function(m_object.Id(), CStringA(*name.creator), name.group, name.element,
                                                     receive ? userData : &wrapper,
                                                     receive ? receive : ReceiveToHandler));
}

DCMRESULT DcmLargeValues::SetEncapsulatedValue(unsigned long tag, void* userData, MC_VALUE_SUPPLY_FUNC supply)
{
    DataWrapper wrapper(userData, &m_object.Owner());
    return m_object.Report(MC_Set_Encapsulated_Value_From_Function(m_object.Id(), tag, supply ? userData : &wrapper,
                                                                   supply ? supply : SupplyEncapsulatedToHandler));
}

DCMRESULT DcmLargeValues::SetNextEncapsulatedValue(unsigned long tag, void* userData, MC_VALUE_SUPPLY_FUNC supply)
{
    DataWrapper wrapper(userData, &m_object.Owner());
    return m_object.Report(MC_Set_Next_Encapsulated_Value_From_Function(
        m_object.Id(), tag, supply ? userData : &wrapper, supply ? supply : SupplyEncapsulatedToHandler));
}

DCMRESULT DcmLargeValues::CloseEncapsulatedValue(unsigned long tag)
{
    return m_object.Report(MC_Close_Encapsulated_Value(m_object.Id(), tag));
}

DCMRESULT DcmLargeValues::GetEncapsulatedValue(unsigned long tag, void* userData, MC_VALUE_RECEIVE_FUNC receive)
{
    DataWrapper wrapper(userData, &m_object.Owner());
    return m_object.Report(MC_Get_Encapsulated_Value_To_Function(m_object.Id(), tag, receive ? userData : &wrapper,
                                                                 receive ? receive : ReceiveEncapsulatedToHandler));
}

DCMRESULT DcmLargeValues::GetNextEncapsulatedValue(unsigned long tag, void* userData, MC_VALUE_RECEIVE_FUNC receive)
{
    return GetEncapsulatedValue(tag, userData, receive);
}

// The context takes the two array pointers, not copies, so the arrays and the frames they point to
// must stay valid until this returns. The toolkit fetches the data through
// SetValueExContext::Supply.
DCMRESULT DcmLargeValues::SetValueEx(unsigned long tag, int frames, int* frameSizes, void** frameAddresses)
{
    SetValueExContext context;
    context.nFrames = frames;
    context.pFrameSizes = frameSizes;
    context.ppFrameAddresses = frameAddresses;
    return m_object.Report(MC_Set_Value_From_Function(m_object.Id(), tag, &context, SetValueExContext::Supply));
}

DCMRESULT DcmLargeValues::SetValueExForFileMap(unsigned long tag, int frames, int* frameSizes, void** frameAddresses,
                                               const CString& mappingName)
{
    HANDLE mapping = OpenFileMapping(FILE_MAP_READ, FALSE, mappingName);
    // No toolkit call has been made at this point, so the object's status stays as it was and the
    // result alone tells of the failure.
    if (mapping == nullptr)
        return DCM_FAILURE;
    SetValueExContext context;
    context.nFrames = frames;
    context.pFrameSizes = frameSizes;
    context.ppFrameAddresses = frameAddresses;
    context.bFileMap = true;
    context.hMapping = mapping;
    // One empty view slot per frame. A count of 0 or less gives an empty list; without the test,
    // -1 would turn into an enormous size_t.
    context.views.assign(frames > 0 ? static_cast<size_t>(frames) : 0, nullptr);
    const DCMRESULT result =
        m_object.Report(MC_Set_Value_From_Function(m_object.Id(), tag, &context, SetValueExContext::Supply));
    // The views and the mapping are released only after the toolkit call, as Supply works on them
    // during it. The result is held in a local so that this cleanup runs on success and failure
    // alike.
    context.UnmapAll();
    CloseHandle(mapping);
    return result;
}

DCMRESULT DcmLargeValues::GetValueEx(unsigned long tag, void* userData, DCMGETVALUEEXPROC frameProc)
{
    DataWrapper wrapper(userData, &m_object.Owner());
    wrapper.pfnFrame = frameProc;
    wrapper.nTag = tag;
    if (tag == kPixelData) {
        int bits = 0, samples = 0, columns = 0, rows = 0;
        // The four reads below go through Report and would overwrite the object's status, so it is
        // kept and put back after them.
        const MC_STATUS kept = m_object.Status();
        DcmNumberValues numbers(m_object);
        numbers.GetValue(0x00280100, &bits);
        numbers.GetValue(0x00280002, &samples);
        numbers.GetValue(0x00280011, &columns);
        numbers.GetValue(0x00280010, &rows);
        m_object.Restore(kept);
        // Bytes of one uncompressed frame. With 12 bits, 1 sample, 512 columns and 512 rows this
        // is 2 * 1 * 512 * 512 = 524288; with 8 bits and 3 samples it is 1 * 3 * 512 * 512 =
        // 786432. A factor still at its initial 0 makes the size 0.
        wrapper.nFrameSize = (bits > 8 ? 2 : 1) * samples * columns * rows;
    } else {
        wrapper.nFrameSize = kOtherFrameSize;
    }
    return m_object.Report(MC_Get_Value_To_Function(m_object.Id(), tag, &wrapper, ReceiveToSplitter));
}

DCMRESULT DcmLargeValues::GetValueEx(void** cursor, int length, void* data, int isFirst, int isLast,
                                     int nativeFrameSize, void* userData, DCMFRAMEPROC frameProc)
{
    // Without a cursor there is nowhere to keep the splitter between calls, so a null cursor is
    // accepted only when the whole value arrives in one piece.
    if (cursor == nullptr && !(isFirst && isLast))
        return DCM_FAILURE;
    // Takes the splitter over from the caller for the length of this call. The early return below
    // happens only when it is null, so nothing is lost there.
    std::unique_ptr<GetValueExContext> context(cursor ? static_cast<GetValueExContext*>(*cursor) : nullptr);
    // The object whose Number of Frames counts is the one in the user data's record.
    // Read only for encapsulated data with an empty offset table.
    auto numberOfFrames = [this, userData]() {
        CDcmObjectCommon* owner = userData ? static_cast<DataWrapper*>(userData)->pObject : &m_object.Owner();
        return owner->Large().NumberOfFrames();
    };
    // Without a frame function the events go to the object's own OnGetValueEx, in the form that
    // takes the user data last.
    auto event = [&](int frame, int len, void* bytes, int begin, int end) {
        return frameProc
                   ? frameProc(frame, len, bytes, begin, end, userData)
                   : m_object.Owner().OnGetValueEx(frame, static_cast<unsigned long>(len), bytes, begin, end, userData);
    };
    // A later piece needs the state left by the earlier ones and cannot be split without it.
    if (!isFirst && context == nullptr)
        return DCM_FAILURE;
    const DCMRESULT result = SplitValuePiece(context, length, data, isFirst, isLast, nativeFrameSize, numberOfFrames,
                                             frameProc != nullptr, event);
    // This runs after a failed split too, so the cursor holds whatever splitter is left, or null.
    // With no cursor, the unique_ptr frees it on return.
    if (cursor != nullptr)
        *cursor = context.release(); // the caller keeps the splitter between pieces
    return result;
}


int DcmLargeValues::NumberOfFrames()
{
    int frames = 1;
    const MC_STATUS kept = m_object.Status();
    // The result is checked instead of trusting the initial 1, because a failed read might have
    // changed the variable. The status is then restored, so a missing attribute does not show as
    // an error of the object.
    if (DcmNumberValues(m_object).GetValue(kNumberOfFrames, &frames) != DCM_SUCCESS)
        frames = 1;
    m_object.Restore(kept);
    return frames;
}
