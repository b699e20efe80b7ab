/*
 * Serves a thumbnail's state by numeric id: requests come in through GetParam and SetParam, which
 * sort them by the lock they need. Pixel requests go to the image methods, and the remaining ids
 * run in GetOwnValue or SetOwnValue under the parameter lock. An answer of 2 means handled, 0 not
 * handled or nothing to announce, and -1 failed or disabled. After a set that answers 2, the root
 * is notified once the lock is released, provided the thumbnail is enabled and lies in the visible
 * grid. Duplicate makes a copy that shares the buffers and refuses image requests, whereas
 * assignment copies the pixels.
 */
#include "viewer/thumbnail/VThumbnailParameter.h"

#include "api/framework/VDib.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "base/SystemError.h"
#include "viewer/thumbnail/VThumbnailGSPSInfo.h"
#include "viewer/thumbnail/VThumbnailParamSet.h"
#include "viewer/thumbnail/VThumbnailParamWindowing.h"
#include "viewer/thumbnail/VThumbnailRelation.h"

#include <cstring>
#include <new>

namespace thumbnailparameter {

int LastError()
{
    return static_cast<int>(GetLastError());
}

// Shortens the pointer to an int for the %d in the traces; in a 64-bit build the upper half is
// lost, so it identifies an object in the log but cannot be turned back into a pointer.
int ThisId(const void* self)
{
    return static_cast<int>(reinterpret_cast<std::intptr_t>(self));
}

} // namespace thumbnailparameter

CVThumbnailParameter::CVThumbnailParameter(int index, int sizeFactor)
    : CVParameter(index), m_windowing(std::make_unique<CVThumbnailParamWindowing>()), m_sizeFactor(sizeFactor)
{
    m_subjectType = kSubjectType;
}

CVThumbnailParameter::~CVThumbnailParameter()
{
    try {
        // A shared copy has nothing to clear by hand: its shared_ptr members give up their
        // references when the members are destroyed, and the buffers live on while another holder
        // remains.
        if (m_shared != 0)
            return;
        std::lock_guard<std::mutex> image(m_imageLock);
        ZeltoTraceEx(L"Lock - :~CVThumbnailParameter()\n");
        m_pixels.reset();
        m_supplemental.reset();
        m_overlay.reset();
        ZeltoTraceEx(L"Unlock - :~CVThumbnailParameter()\n");
    } catch (...) {
        ZeltoTraceEx(L"CVThumbnailParameter::~CVThumbnailParameter Failed, Error : %d, this : %d\r\n",
                     thumbnailparameter::LastError(), thumbnailparameter::ThisId(this));
    }
}

int CVThumbnailParameter::GetBytesPerPixel()
{
    std::lock_guard<std::mutex> image(m_imageLock);
    return m_bytesPerPixel;
}

CSize CVThumbnailParameter::GetImageSize()
{
    std::lock_guard<std::mutex> image(m_imageLock);
    return CSize(m_width, m_height);
}

// Null when the root leads to no data unit, so callers have to test the result.
CVDataUnit* CVThumbnailParameter::GetDataUnit()
{
    return CVThumbnailRelation::DataUnitOf(dynamic_cast<IVRelationEntity*>(GetRoot()));
}

// True when the index falls in the half-open range of cells on show: with first index 8 and 2 rows
// of 3 columns, 8 to 13 are inside and 14 is not. Without a thumbnail set as root it is false,
// which silences SetParam's notification.
bool CVThumbnailParameter::InsideGrid()
{
    auto* set = dynamic_cast<CVThumbnailParamSet*>(GetRoot());
    if (set == nullptr)
        return false;
    const int first = set->GetFirstIndex();
    const int index = GetIndex();
    return index >= first && index < first + set->GetRows() * set->GetColumns();
}

// Answers 2 even when there is no image yet, with out->pixels null, so the asker must test the
// pointer as well. A shared copy or a null out gives 0 and leaves out untouched; a failed
// allocation gives -1.
int CVThumbnailParameter::CopyImage(_THUMBNAIL_IMAGE* out)
{
    if (m_shared != 0 || out == nullptr)
        return 0;
    // Held over both the geometry and the memcpy, so that the byte count belongs to the buffer
    // being copied.
    std::lock_guard<std::mutex> image(m_imageLock);
    out->bytesPerPixel = m_bytesPerPixel;
    out->width = m_width;
    out->height = m_height;
    out->pixels = nullptr;
    if (m_pixels == nullptr)
        return 2;
    // Each factor is widened before multiplying, so the product is not computed in int.
    const size_t bytes = static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * static_cast<size_t>(m_bytesPerPixel);
    // The copy is the asker's, freed with delete[].
    out->pixels = new (std::nothrow) BYTE[bytes];
    if (out->pixels == nullptr) {
        ZeltoTraceEx(L"CVThumbnailParameter::GetParam Failed, Error : %d, this : %d\r\n", thumbnailparameter::LastError(),
                     thumbnailparameter::ThisId(this));
        m_error = 1;
        return -1;
    }
    std::memcpy(out->pixels, m_pixels.get(), bytes);
    return 2;
}

// After an answer of 2 the caller must release, even if the pixels are null; after 0 no lock was
// taken and there is nothing to release. The release has to come from the same thread, as
// std::mutex requires, and that thread must not ask for an image copy in between, because
// CopyImage waits for the same lock.
int CVThumbnailParameter::LendImage(_THUMBNAIL_IMAGE* out)
{
    if (m_shared != 0 || out == nullptr)
        return 0;
    // Stays taken until the caller sets kImageRelease.
    m_imageLock.lock();
    ZeltoTraceEx(L"Lock - MV_IMAGE_POINTER_GET\n");
    out->bytesPerPixel = m_bytesPerPixel;
    out->pixels = m_pixels.get();
    out->width = m_width;
    out->height = m_height;
    return 2;
}

// A buffer that is already held, such as one borrowed through LendImage, is not reset: a second
// owner for the same pointer would free it while m_pixels still refers to it. The geometry must
// describe the handed buffer, because CopyImage works out its byte count from these three fields.
int CVThumbnailParameter::TakeImage(_THUMBNAIL_IMAGE* in)
{
    if (m_shared != 0 || in == nullptr)
        return 0;
    std::lock_guard<std::mutex> image(m_imageLock);
    ZeltoTraceEx(L"Lock - MV_CHANGE_IMAGE\n");
    // The handed buffer (delete[]) is ours from now on.
    if (in->pixels != m_pixels.get())
        m_pixels.reset(in->pixels);
    m_bytesPerPixel = in->bytesPerPixel;
    m_width = in->width;
    m_height = in->height;
    ZeltoTraceEx(L"Unlock - MV_CHANGE_IMAGE\n");
    return 2;
}

// A disabled thumbnail answers -1 to every id. Otherwise the answer comes from CopyImage,
// LendImage or GetOwnValue, and an exception in the last becomes -1.
int CVThumbnailParameter::GetParam(std::uint64_t id, void* value, void* extra)
{
    const unsigned int param = CVParamIDGen::FetchID(id);
    if (m_enabled == 0)
        return -1;
    // The image ids take the image lock with the parameter lock given up.
    if (param == kImageCopy)
        return CopyImage(static_cast<_THUMBNAIL_IMAGE*>(value));
    if (param == kImagePointer)
        return LendImage(static_cast<_THUMBNAIL_IMAGE*>(value));
    LockParam();
    int answer = 0;
    // Nothing may leave this block by exception, or the UnlockParam below would be skipped.
    try {
        answer = GetOwnValue(param, value, extra);
    } catch (...) {
        answer = -1;
    }
    UnlockParam();
    return answer;
}

// Runs with the parameter lock held by GetParam. The id decides what value points to: an int for
// the ids that use put, otherwise a double, CString, CVDib or another type, so a wrong pairing
// overwrites the caller's memory. For the ids answered here a null value still gives 2.
int CVThumbnailParameter::GetOwnValue(unsigned int id, void* value, void* extra)
{
    const auto put = [value](int v) {
        if (value != nullptr)
            *static_cast<int*>(value) = v;
        return 2;
    };
    switch (id) {
    case kFitZoom:
        if (value != nullptr)
            *static_cast<double*>(value) = m_fitZoom;
        return 2;
    case kAspect:
        if (value != nullptr) {
            static_cast<double*>(value)[0] = 1.0;
            static_cast<double*>(value)[1] = GetRowAspect();
        }
        return 2;
    case kEnabled: return put(m_enabled);
    case kState: return put(m_state);
    case kFrameSlotGet: return put(m_frameSlot);
    // Answers 2 even when there is no bitmap or it has a zero dimension; the caller's CVDib is
    // then left as it was.
    case kBitmap:
        if (value != nullptr && m_dib && m_dib->GetDimensions().cx != 0 && m_dib->GetDimensions().cy != 0)
            *static_cast<CVDib*>(value) = *m_dib;
        return 2;
    case kFirstIndex: return put(0);
    case kFlip: return put(m_flip);
    case kRotation: return put(m_rotation);
    case kErrorImage: return put(m_error);
    case kColorFlip: return put(m_colorFlip);
    case kHidden: return put(m_hidden);
    // The windowing object keeps these values, so the request is passed on with its id unchanged.
    case CVThumbnailParamWindowing::kPaddingFlag:
    case CVThumbnailParamWindowing::kPaddingRange:
    case CVThumbnailParamWindowing::kTable:
    case CVThumbnailParamWindowing::kWidth:
    case CVThumbnailParamWindowing::kCentre:
    case CVThumbnailParamWindowing::kTableSize:
        return m_windowing->GetParam(id, value, extra);
    case kPhotometric: return put(m_photometric);
    // Hands out the raw pointer without a copy: the parameter keeps ownership, so the caller must
    // not free it. With no overlay nothing is written, so the caller should set its pointer to
    // null beforehand.
    case kOverlayImage:
        if (value != nullptr && m_overlay != nullptr)
            *static_cast<BYTE**>(value) = m_overlay.get();
        return 2;
    case kSupplementalPalette:
        if (value != nullptr && m_supplemental != nullptr)
            *static_cast<BYTE**>(value) = m_supplemental.get();
        return 2;
    case kImageRect:
        if (value != nullptr)
            std::memcpy(value, m_imageRect, sizeof(m_imageRect));
        return 2;
    case kPair:
        if (value != nullptr)
            std::memcpy(value, m_pair, sizeof(m_pair));
        return 2;
    case kKeyObject: return put(m_keyObject);
    case kImageKind: return put(m_imageKind);
    case kLoadingMark:
        if (value != nullptr)
            *static_cast<std::intptr_t*>(value) = m_loadingMark;
        return 2;
    case kViewedMark: return put(m_viewedMark);
    case kViewLabel:
        if (value != nullptr)
            *static_cast<CString*>(value) = m_viewLabel;
        return 2;
    case kRowOrder: return put(m_rowOrder);
    default:
        return 0;
    }
}

int CVThumbnailParameter::SetParam(std::uint64_t id, void* value, void* extra)
{
    const unsigned int param = CVParamIDGen::FetchID(id);
    // Ends the loan begun by LendImage. It comes before any locking and does not look at
    // m_enabled, so a borrower can release even if the thumbnail was disabled meanwhile.
    if (param == kImageRelease) {
        ZeltoTraceEx(L"Unlock - MV_IMAGE_POINTER_GET\n");
        m_imageLock.unlock();
        return 2;
    }
    int answer = 0;
    bool notify = true;
    try {
        // A ready image needs only the image lock, so it goes in without the parameter lock.
        if (param == kReadyImage) {
            answer = TakeImage(static_cast<_THUMBNAIL_IMAGE*>(value));
        } else {
            LockParam();
            try {
                answer = SetOwnValue(id, value, extra, notify);
            } catch (...) {
                // The lock is given up here before the exception travels on, since the outer
                // handler only traces and answers -1.
                UnlockParam();
                throw;
            }
            UnlockParam();
        }
    } catch (...) {
        ZeltoTraceEx(L"CVThumbnailParameter::SetParam Failed, Error : %d, ParamID: %d, this : %d\r\n",
                     thumbnailparameter::LastError(), static_cast<int>(param), thumbnailparameter::ThisId(this));
        return -1;
    }
    // Runs with both locks released, so an observer can call GetParam from its notification. An
    // unchanged value answers 0 in store and causes no redraw.
    if (notify && m_enabled != 0 && answer == 2 && InsideGrid()) {
        try {
            if (auto* root = dynamic_cast<CVSubject*>(GetRoot()))
                root->Notify(id);
        } catch (...) {
            ZeltoTraceEx(L"CVThumbnailParameter::SetParam Notify Failed, Error : %d, ParamID: %d, this : %d\r\n",
                         thumbnailparameter::LastError(), static_cast<int>(param), thumbnailparameter::ThisId(this));
            return -1;
        }
    }
    return answer;
}

// Runs under the parameter lock. The answer decides about notification: 2 lets SetParam announce
// the change, while 0 keeps it quiet even where a value was stored, as for flip, rotation, hidden
// and the pair. notify starts as true and only store changes it.
int CVThumbnailParameter::SetOwnValue(std::uint64_t id, void* value, void* extra, bool& notify)
{
    const unsigned int param = CVParamIDGen::FetchID(id);
    const int* number = static_cast<const int*>(value);
    // With m_frameSlot at -1, setting 5 stores it and answers 2; setting 5 again answers 0. A null
    // value changes nothing.
    const auto store = [&](int& field, bool tell) {
        if (number == nullptr || *number == field)
            return 0;
        field = *number;
        notify = tell;
        return 2;
    };
    // The id carries the index of the thumbnail it is meant for; only the new image and error
    // image cases insist that it is this one.
    const bool mine = CVParamIDGen::FetchParamIndex(id) == GetIndex();
    switch (param) {
    case kFitZoom:
        if (value != nullptr)
            m_fitZoom = *static_cast<double*>(value);
        return 2;
    case kViewport:
        DoFit();
        return 2;
    case kEnabled: return store(m_enabled, false);
    case kState: return store(m_state, false);
    case kFrameSlot: return store(m_frameSlot, true);
    case kBitmap:
        // Builds a CVDib of its own, so the caller's object stays the caller's.
        if (value != nullptr)
            m_dib = std::make_unique<CVDib>(*static_cast<CVDib*>(value));
        return 2;
    case kNewImage:
        if (!mine || value == nullptr || m_shared != 0)
            return 0;
        // extra, if given, must point to at least two ints, the second being the frame; without it
        // frame 0 is used. The result is ignored: a failed conversion sets m_error and still
        // answers 2, so the grid is notified and can show the error.
        ProcessNewImg(static_cast<CLImage*>(value), extra != nullptr ? static_cast<int*>(extra)[1] : 0);
        return 2;
    // Stores nothing; the answer of 2 is enough to make SetParam notify.
    case kRedrawAfter: return 2;
    case kFlip:
        if (number != nullptr)
            m_flip = *number;
        return 0;
    case kRotation:
        if (number != nullptr)
            m_rotation = *number;
        return 0;
    case kErrorImage:
        if (!mine)
            return 0;
        // Set whatever value holds; a later successful ProcessNewImg clears it.
        m_error = 1;
        return 2;
    case kHidden:
        if (number != nullptr)
            m_hidden = *number;
        return 0;
    case CVThumbnailParamWindowing::kInvert:
    case CVThumbnailParamWindowing::kWidth:
    case CVThumbnailParamWindowing::kCentre:
    case CVThumbnailParamWindowing::kWindow:
        return m_windowing->SetParam(id, value, extra);
    case kPair:
        if (number != nullptr) {
            m_pair[0] = number[0];
            m_pair[1] = number[1];
        }
        return 0;
    case kKeyObject:
        // Null clears the mark here, unlike the cases above where null keeps the old value.
        m_keyObject = number != nullptr ? *number : 0;
        return 2;
    case kLoadingMark: {
        const std::intptr_t mark = value != nullptr ? *static_cast<std::intptr_t*>(value) : 0;
        m_loadingMark = mark;
        // With a series UID in extra, the mark survives only if this thumbnail's instance belongs
        // to that series. A missing unit, instance or series clears it as well.
        if (extra != nullptr) {
            CVDataUnit* unit = GetDataUnit();
            CVDataInstanceInfo* instance = unit != nullptr ? unit->GetInstanceInfo(static_cast<unsigned int>(GetIndex())) : nullptr;
            CVDataSeriesInfo* series = instance != nullptr ? instance->GetParentSeries() : nullptr;
            if (series == nullptr || series->GetSeriesUID(1, -1) != *static_cast<CString*>(extra))
                m_loadingMark = 0;
        }
        return 2;
    }
    case kViewedMark:
        m_viewedMark = number != nullptr ? *number : 0;
        return 2;
    default:
        return 0;
    }
}

// Forgets the frame slot, key object and label but keeps pixels, windowing and geometry. The
// emptied label matters later: ProcessNewImg builds a label only when there is none. The
// notification follows the unlock, and its failure is traced without changing the answer.
int CVThumbnailParameter::Reset(int notify)
{
    LockParam();
    m_frameSlot = -1;
    m_keyObject = 0;
    m_viewLabel.Empty();
    UnlockParam();
    if (notify != 0) {
        try {
            if (auto* root = dynamic_cast<CVSubject*>(GetRoot()))
                root->Notify(CVParamIDGen::GenID(L"THUMBNAIL", 0, 0, -1));
        } catch (...) {
            ZeltoTraceEx(L"CVThumbnailParameter::Reset Notify Failed, Error : %d, this : %d\r\n",
                         thumbnailparameter::LastError(), thumbnailparameter::ThisId(this));
        }
    }
    return 2;
}

// The caller owns the returned object. It has index 0 and shares the pixel, overlay and palette
// buffers by reference count; since new frames replace a buffer instead of writing into it, the
// copy keeps showing the image it was made from. m_dib, m_gsps, m_pair, m_hidden and the loading
// and viewed marks stay at their defaults.
IVParameter* CVThumbnailParameter::Duplicate()
{
    LockParam();
    auto* copy = new CVThumbnailParameter(0, m_sizeFactor);
    // Makes CopyImage, LendImage, TakeImage and the new image request refuse on the copy.
    copy->m_shared = 1;
    copy->m_windowing.reset(static_cast<CVThumbnailParamWindowing*>(m_windowing->Duplicate()));
    copy->m_enabled = m_enabled;
    copy->m_error = m_error;
    copy->m_state = m_state;
    copy->m_frameSlot = m_frameSlot;
    copy->m_colorFlip = m_colorFlip;
    copy->m_rotation = m_rotation;
    copy->m_flip = m_flip;
    std::memcpy(copy->m_imageRect, m_imageRect, sizeof(m_imageRect));
    copy->m_keyObject = m_keyObject;
    copy->m_photometric = m_photometric;
    copy->m_imageKind = m_imageKind;
    copy->m_fitZoom = m_fitZoom;
    copy->m_viewLabel = m_viewLabel;
    copy->m_pixelMin = m_pixelMin;
    copy->m_pixelMax = m_pixelMax;
    copy->m_supplemental = m_supplemental;
    copy->m_overlay = m_overlay;
    // Released before the image lock is requested, which keeps the rule that no thread waits for
    // that lock while holding this one.
    UnlockParam();
    std::lock_guard<std::mutex> image(m_imageLock);
    copy->m_pixels = m_pixels;
    copy->m_bytesPerPixel = m_bytesPerPixel;
    copy->m_width = m_width;
    copy->m_height = m_height;
    return copy;
}

CVParameter& CVThumbnailParameter::operator=(const CVParameter& source)
{
    // The const is cast away because CopyImage takes a lock and so is not a const method. A source
    // of another type, or the object itself, changes nothing.
    auto* other = const_cast<CVThumbnailParameter*>(dynamic_cast<const CVThumbnailParameter*>(&source));
    if (other == nullptr || other == this)
        return *this;
    try {
        m_enabled = other->m_enabled;
        m_rotation = other->m_rotation;
        m_flip = other->m_flip;
        m_colorFlip = other->m_colorFlip;
        m_photometric = other->m_photometric;
        m_imageKind = other->m_imageKind;
        m_fitZoom = other->m_fitZoom;
        m_keyObject = other->m_keyObject;
        m_viewLabel = other->m_viewLabel;
        std::memcpy(m_imageRect, other->m_imageRect, sizeof(m_imageRect));
        if (m_shared == 0) {
            _THUMBNAIL_IMAGE copy;
            // CopyImage has released the source's image lock on return, so the two image locks are
            // held one after the other and crosswise assignments cannot block each other. A shared
            // source answers 0, and this object then keeps its own image.
            if (other->CopyImage(&copy) == 2) {
                std::lock_guard<std::mutex> image(m_imageLock);
                ZeltoTraceEx(L"Lock - :operator=()\n");
                m_pixels.reset(copy.pixels);
                m_bytesPerPixel = copy.bytesPerPixel;
                m_width = copy.width;
                m_height = copy.height;
                ZeltoTraceEx(L"Unlock - :operator=()\n");
            }
        }
        // The cast selects the virtual operator= that takes a CVParameter instead of a memberwise
        // assignment of the windowing class.
        static_cast<CVParameter&>(*m_windowing) = *other->m_windowing;
        m_sizeFactor = other->m_sizeFactor;
    } catch (...) {
        ZeltoTraceEx(L"CVThumbnailParameter::operator= Failed, Error : %d, this : %d\r\n",
                     thumbnailparameter::LastError(), thumbnailparameter::ThisId(this));
    }
    return *this;
}
