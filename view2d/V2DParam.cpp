/*
 * Answers reads of one image's display state by packed parameter id and carries the entry point
 * for changes. A read unpacks the id, takes the parameter lock and is offered first to the
 * windowing, annotation and shutter sub-parameters, then to a chain of family methods in which an
 * empty optional means "not my id" and a number ends the search. A change runs under the same
 * lock, except for a few ids dispatched before it, and observers are told once the lock is gone.
 * In both directions 2 means handled, and for a change it is also the condition for the notice.
 */
#include "view2d/V2DParam.h"
#include "view2d/V2DParamLock.h"

#include "api/annotation/AnnotationParamIds.h"
#include "api/render2d/VParamAnnotate2D.h"
#include "api/config/VProperties.h"
#include "api/framework/MagicGlassParamIds.h"
#include "api/host/ObjectIds.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/ShutterParamIds.h"
#include "api/render2d/VParamShutter.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/host/IVPropertyManager.h"
#include "api/render2d/V2DParamWindowing.h"
#include "api/framework/WindowingParamIds.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/Property2DIds.h"
#include "view2d/V2DParamSet.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cstring>
#include <optional>

namespace v2dparam {

bool In(unsigned int id, std::initializer_list<unsigned int> ids)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Lists the ids whose reads belong to the windowing sub-parameter. A windowing id left out here is
// offered to the family methods instead and ends as 0 if none of them knows it.
bool IsWindowingGet(unsigned int id)
{
    using namespace corbant;
    return In(id, {kWindowPadding, kWindowPaddingValue, kWindowTable, kWindowWidth, kWindowCentre, kWindowTableSize,
                   kWindowMinimum, kWindowTableAddress, kWindowPresentationShape, kWindowHasVOI, kWindowDescription,
                   kWindowUseVOI, kWindowLUTFunction, kWindowLUTStrength});
}

// Reads only; the ids that change annotations have a list of their own, because commands such as
// removing or clearing have nothing to read back.
bool IsAnnotationGet(unsigned int id)
{
    using namespace corbant;
    return In(id, {kAnnotate2DElement, kAnnotate2DLastId, kAnnotate2DCount, kAnnotate2DElementAt, kAnnotate2DToolValue,
                   kAnnotate2DTorsiometerTemplate, kAnnotateShowCurve, kAnnotateLineEndPlain, kAnnotateLineEndStart,
                   kAnnotateLineEndEnd, kAnnotateLineEndBoth});
}

CVProperties* Properties2D()
{
    // The manager is looked up anew on each call and may be missing, so callers have to be ready
    // for null.
    auto* manager = static_cast<IVPropertyManager*>(GetHostViewerObject(corbant::kViewerPropertyManager));
    return manager != nullptr ? manager->GetProperties(L"2D") : nullptr;
}

int Property(UINT id, int fallback)
{
    int value = fallback;
    CVProperties* properties = Properties2D();
    // Only an answer of 2 counts as a value. On any other answer the fallback is returned rather
    // than the local variable, whatever the call may have left in it.
    if (properties == nullptr || properties->GetProperty(id, &value, nullptr) != 2)
        return fallback;
    return value;
}

// Nothing checks the type behind the pointer: the id alone decides it, so the caller's variable
// must be exactly of the type that the case for that id writes.
template <typename T>
T& As(void* pointer)
{
    return *static_cast<T*>(pointer);
}

// The lock for one GET or SET, given back on every way out.
using ParamLock = CV2DParamLock;

} // namespace v2dparam

CV2DParam::CV2DParam(int index) : CVParam2D(index) {}

// The base starts with index 0, so the component id is taken over separately before the state is
// assigned.
CV2DParam::CV2DParam(const CV2DParam& source) : CVParam2D(0)
{
    // The cast to the base reference selects the operator= written for this class. Plain
    // assignment from the source would pick the implicit copy assignment, which is deleted because
    // the std::atomic members cannot be copied.
    SetComponentID(const_cast<CV2DParam&>(source).GetComponentID());
    *this = static_cast<const CVParameter&>(source);
}

CV2DParam::~CV2DParam() = default;

// Null when the root is not a parameter set, so each use has to test the result before asking the
// set anything.
CV2DParamSet* CV2DParam::ParamSet()
{
    return dynamic_cast<CV2DParamSet*>(GetRoot());
}

int CV2DParam::Property2D(UINT id, int fallback)
{
    return v2dparam::Property(id, fallback);
}

// Counts as off when the settings or the property are missing. A shutter change asks this to
// decide whether the fit area follows the new shape.
int CV2DParam::Get2DPropertyFitToShutter()
{
    return v2dparam::Property(plimsor::kProp2DFitToShutter, 0);
}

int CV2DParam::Get2DPropertyVOIOnOff()
{
    return v2dparam::Property(plimsor::kProp2DVOIOnOff, 0);
}

void CV2DParam::SetImageGeometry(int width, int height, int bytesPerPixel)
{
    m_width = width;
    m_height = height;
    m_bytesPerPixel = bytesPerPixel;
    // The area starts again as the whole image, so bounds left by a previous image of another size
    // do not survive. Right and bottom are one past the last pixel.
    m_shutterBounds = RECT{0, 0, width, height};
}

void CV2DParam::SetImageKey(const CString& sopInstanceUID, int frame)
{
    m_sopInstanceUID = sopInstanceUID;
    m_frameIndex = frame;
}

bool CV2DParam::HasImageKey(const CString& sopInstanceUID, int frame) const
{
    // A set reordering its images asks this of every image for every place: compared in place.
    return frame == m_frameIndex && m_sopInstanceUID == sopInstanceUID;
}

CString CV2DParam::GetSOPInstanceUID() const
{
    return m_sopInstanceUID.Get();
}

void CV2DParam::UpdateElapsedTime()
{
    // Stores the reading, so that a GET of the elapsed time returns the value of the last update
    // and not a running clock. A SET of the same id overwrites it.
    m_held7 = m_timer.GetElapsedTime(0);
}

// Level 0 means no filter and gives an empty text, whatever the type. Type 5 at level 2 gives "F :
// Sharpen(MID)".
CString CV2DParam::FilterText() const
{
    if (m_filterLevel == 0)
        return CString();
    CString text = m_filterType == 5 ? L"F : Sharpen" : m_filterType == 1 ? L"F : Averaging" : L"F : Unknown";
    static const wchar_t* const kLevels[] = {L"", L"(LOW)", L"(MID)", L"(HIGH)"};
    // The range test guards the table of four entries: a level can be stored directly without
    // being limited to 0 to 3, and then only the filter's name is shown.
    if (m_filterLevel >= 1 && m_filterLevel <= 3)
        text += kLevels[m_filterLevel];
    return text;
}

int CV2DParam::DisplayFrameRate()
{
    const CVDataFrameInfo* frame = GetFrameRecord(GetDataUnit());
    const CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    if (instance == nullptr)
        return 0;
    if (instance->Attributes().GetDisplayFrameRate() > 0)
        return instance->Attributes().GetDisplayFrameRate();
    // The frame time is text in milliseconds; text that is not a number parses as 0 and so yields
    // no rate.
    const double frameTime = std::wcstod(instance->Attributes().GetFrameTime().GetString(), nullptr);
    const double rate = frameTime > 0.0 && std::isfinite(frameTime) ? 1000.0 / frameTime : 0.0;
    // The fraction is cut off and only rates from 1 up to, but not including, 1000 count. A frame
    // time of 40 gives 25, 33.3 gives 30, while 2000 (half a frame a second) and 1 (exactly 1000)
    // both give 0.
    return rate >= 1.0 && rate < 1000.0 ? static_cast<int>(rate) : 0;
}

int CV2DParam::GetParam(std::uint64_t id, void* value, void* extra)
{
    // An image that is not valid answers -1 to every read, the read of the valid flag included,
    // and leaves the caller's variable untouched.
    if (m_valid == 0)
        return -1;
    const unsigned int param = CVParamIDGen::FetchID(id);
    // The overlay plane is let through without a destination because its case writes nothing.
    // Every case after this point may therefore use value without testing it.
    if (value == nullptr && param != corbant::kImage2DOverlayPlane)
        return 0;
    // These ids have to branch off before the scoped lock below, since a buffer handed out in
    // place stays in use after this call returns.
    if (param == corbant::kImage2DPixels || param == corbant::kImage2DPixelsLock || param == corbant::kImage2DByteMask)
        return GetPixels(param, value, extra);
    v2dparam::ParamLock lock(*this);
    return GetOwn(param, id, value, extra);
}

// Expects the parameter lock to be held. Both forms of the id are needed: the plain one selects
// the branch, the packed one is passed on to the sub-parameters, which take it as their own
// GetParam does.
int CV2DParam::GetOwn(unsigned int id, std::uint64_t packed, void* value, void* extra)
{
    if (v2dparam::IsWindowingGet(id))
        return m_windowing->GetParam(packed, value, extra);
    if (v2dparam::IsAnnotationGet(id))
        return GetAnnotate()->GetParam(packed, value, extra);
    if (v2dparam::In(id, {corbant::kShutterEllipse, corbant::kShutterRectangle, corbant::kShutterPolyline}))
        return GetShutter()->GetParam(packed, value, extra);
    // An optional holding 0 is still an answer: a point conversion without its input point returns
    // 0 here and the later families are not asked.
    if (const std::optional<int> result = GetGeometry(id, value, extra))
        return *result;
    if (const std::optional<int> result = GetSliceMatrix(id, value))
        return *result;
    if (const std::optional<int> result = GetFrameState(id, value, extra))
        return *result;
    if (const std::optional<int> result = GetDisplay(id, value, extra))
        return *result;
    return 0;
}

// Zoom, pan, turns, spacing, the point conversions and the glass.
std::optional<int> CV2DParam::GetGeometry(unsigned int id, void* value, void* extra)
{
    using v2dparam::As;
    switch (id) {
    case corbant::kImage2DZoom:
        As<double>(value) = m_zoom;
        return 2;
    case corbant::kImage2DPan:
        static_cast<int*>(value)[0] = m_panX;
        static_cast<int*>(value)[1] = m_panY;
        return 2;
    case corbant::kImage2DOldViewRect:
        std::memcpy(value, m_rect, sizeof m_rect);
        return 2;
    case corbant::kGlassPicture:
        // Without a picture the caller's bitmap and position stay as they were, yet the answer is
        // 2, so the result alone does not tell whether a bitmap was written.
        if (m_dib2.GetDimensions().cx != 0) {
            As<CVDib>(value) = m_dib2;
            if (extra != nullptr) {
                static_cast<int*>(extra)[0] = m_dib2Pair2[0];
                static_cast<int*>(extra)[1] = m_dib2Pair2[1];
            }
        }
        return 2;
    case corbant::kImage2DFlip:
        As<int>(value) = m_mirror;
        return 2;
    case corbant::kImage2DRotation:
        As<int>(value) = m_rotation;
        return 2;
    case corbant::kImage2DGlassCentre:
        static_cast<int*>(value)[0] = m_dib2Pair1[0];
        static_cast<int*>(value)[1] = m_dib2Pair1[1];
        return 2;
    case corbant::kGlassPosition:
        static_cast<int*>(value)[0] = m_dib2Pair2[0];
        static_cast<int*>(value)[1] = m_dib2Pair2[1];
        return 2;
    case corbant::kImage2DPixelSpacing:
        static_cast<double*>(value)[0] = m_spacingX;
        static_cast<double*>(value)[1] = m_spacingY;
        return 2;
    case corbant::kImage2DAspect:
        static_cast<double*>(value)[0] = m_aspectX;
        static_cast<double*>(value)[1] = m_aspectY;
        return 2;
    case corbant::kImage2DViewToImage:
    case corbant::kImage2DImageToView: {
        // The input point comes in through extra as three doubles and the converted one goes out
        // through value, also as three doubles.
        if (extra == nullptr)
            return 0;
        const auto* in = static_cast<const double*>(extra);
        const CVPoint3D<double> point(in[0], in[1], in[2]);
        const CVPoint3D<double> out =
            id == corbant::kImage2DViewToImage ? ConvertView2Image(point) : ConvertImage2View(point);
        static_cast<double*>(value)[0] = out.x;
        static_cast<double*>(value)[1] = out.y;
        static_cast<double*>(value)[2] = out.z;
        return 2;
    }
    case corbant::kImage2DDisplayArea:
        As<RECT>(value) = m_displayedArea;
        return 2;
    case corbant::kImage2DPlainPoint:
        As<POINT>(value) = m_plainPoint31021;
        return 2;
    case corbant::kImage2DImagePoint:
        static_cast<int*>(value)[0] = m_held5[0];
        static_cast<int*>(value)[1] = m_held5[1];
        return 2;
    default:
        return std::nullopt;
    }
}

// The image and frame shown, its bitmap and its loading and timing state.
std::optional<int> CV2DParam::GetFrameState(unsigned int id, void* value, void* extra)
{
    using v2dparam::As;
    switch (id) {
    case corbant::kImage2DRendered:
    case corbant::kImage2DRenderedToo:
        // The id's distance from the first one is the index, so the two ids must stay consecutive
        // numbers to remain within the two flags.
        As<int>(value) = m_displayFlags[id - corbant::kImage2DRendered];
        return 2;
    case corbant::kImage2DElapsedTime:
        As<double>(value) = m_held7;
        return 2;
    case corbant::kImage2DValid:
        As<int>(value) = m_valid;
        return 2;
    case corbant::kImage2DSelected:
        As<int>(value) = m_selected;
        return 2;
    case corbant::kImage2DSliceIndex:
        As<int>(value) = m_sliceIndex;
        return 2;
    case corbant::kImage2DFrameIndex:
        As<int>(value) = m_frameIndex;
        return 2;
    case corbant::kImage2DFrameCount:
        As<int>(value) = m_frameCount;
        return 2;
    case corbant::kImage2DBitmap: {
        const CSize size = m_dib.GetDimensions();
        // An empty bitmap is not copied out, so the caller keeps whatever bitmap it passed in.
        if (size.cx != 0 && size.cy != 0)
            As<CVDib>(value) = m_dib;
        return 2;
    }
    case corbant::kImage2DReady:
        As<int>(value) = m_imageReady;
        return 2;
    case corbant::kImage2DProgress: {
        // 100 (nothing left to load) unless the frame is still loading progressively.
        const CVDataFrameInfo* frame = GetFrameRecord(GetDataUnit());
        const int loaded = frame != nullptr ? frame->GetProgressiveLoadingValue() : -1;
        As<int>(value) = loaded >= 0 && loaded < 100 ? loaded : 100;
        return 2;
    }
    case corbant::kImage2DDeleted:
        As<int>(value) = m_deleted;
        return 2;
    case corbant::kImage2DHide:
        As<int>(value) = m_hidden;
        return 2;
    case corbant::kImage2DPlainValue:
        As<int>(value) = m_plainValue10804;
        return 2;
    case corbant::kImage2DPlainInt:
        As<int>(value) = m_held6;
        return 2;
    case corbant::kImage2DKeyObject: {
        // From the records as they stand: a key-object copy's state comes with the series, not
        // from a toggle, and other parameters may have changed it since.
        CVDataFrameInfo* frame = GetFrameRecord(GetDataUnit());
        CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
        // The state of a single-frame instance is kept on the instance, that of a multi-frame one
        // on each frame. The frame is known to be there once the instance is.
        As<int>(value) = instance == nullptr            ? 0
                         : instance->GetFrameCount() < 2 ? instance->GetKOState()
                                                         : frame->GetKOState();
        return 2;
    }
    case corbant::kImage2DFrameRate:
        As<int>(value) = DisplayFrameRate();
        return 2;
    case corbant::kImage2DMeasuredRate:
        As<float>(value) = m_held10;
        return 0;
    default:
        return std::nullopt;
    }
}

// Colours, windowing marks, presentation states, shutter mask, filter and overlays.
std::optional<int> CV2DParam::GetDisplay(unsigned int id, void* value, void* extra)
{
    using v2dparam::As;
    switch (id) {
    case corbant::kImage2DColourTable:
        // The caller's buffer must have room for kPaletteBytes.
        std::memcpy(value, Palette(), kPaletteBytes);
        return 2;
    case corbant::kImage2DColourTableOn:
        As<int>(value) = m_palettePresent;
        return 2;
    case corbant::kImage2DColourTableName:
        As<CString>(value) = m_text2;
        return 2;
    case corbant::kImage2DColourRowOrder:
        As<int>(value) = m_pixelKind;
        return 2;
    case corbant::kImage2DInvertFlag:
        As<int>(value) = m_inverse;
        return 2;
    case corbant::kImage2DWindowingChanged:
        As<int>(value) = m_windowingChanged;
        return 2;
    case corbant::kImage2DLinkedStateCount:
        As<int>(value) = LinkedPresentationStates(nullptr);
        return 2;
    case corbant::kImage2DHasShutterMask:
        // True if either source of a mask exists. Callers can ask this before fetching the mask,
        // because the fetch leaves the buffer as it was when there is neither.
        As<int>(value) = m_gspsShutter || BitmapShutter() != nullptr ? 1 : 0;
        return 2;
    case corbant::kImage2DShutterMask:
        FillShutterMask(static_cast<unsigned char*>(value));
        return 2;
    case corbant::kImage2DStateFlag: {
        const CVDataInstanceInfo* instance = ShownInstance();
        As<int>(value) = instance != nullptr && instance->GetGSPSflag() != 0 ? 1 : 0;
        return 2;
    }
    case corbant::kImage2DRegions:
        return CopyDICOMShutters(static_cast<std::vector<std::unique_ptr<_DICOM_SHUTTER>>*>(value));
    case corbant::kImage2DShutterGrey:
        As<unsigned char>(value) = static_cast<unsigned char>(m_gspsByte);
        return 2;
    case corbant::kImage2DOverlayPlane:
        return 2;
    case corbant::kImage2DFilterType:
        As<int>(value) = m_filterType;
        return 2;
    case corbant::kImage2DFilterStrength:
        As<int>(value) = m_filterLevel;
        return 2;
    case corbant::kImage2DFilterText:
        As<CString>(value) = FilterText();
        return 2;
    case corbant::kImage2DStateOverlay:
        As<int>(value) = m_colourFlip;
        return 2;
    case corbant::kImage2DRGBBuffer:
        // Hands out the address while the parameter keeps ownership; the caller must not free it.
        // It is null when there is no buffer.
        As<unsigned char*>(value) = m_overlay.get();
        return 2;
    case corbant::kImage2DDSAMask:
        As<int>(value) = m_mask.pixels ? 1 : 0;
        return 2;
    case corbant::kImage2DVOICount:
        As<int>(value) = 0;
        return 2;
    default:
        return std::nullopt;
    }
}

CVDataInstanceInfo* CV2DParam::ShownInstance()
{
    CVDataFrameInfo* frame = GetFrameRecord(GetDataUnit());
    return frame != nullptr ? frame->GetParentInstance() : nullptr;
}

const _DICOM_SHUTTER* CV2DParam::BitmapShutter()
{
    const CVDataInstanceInfo* instance = ShownInstance();
    if (instance == nullptr)
        return nullptr;
    // The first usable entry wins. An entry of shape 3 whose bitmap is empty is passed over, so a
    // caller may rely on finding data.
    for (const auto& shutter : instance->GetDICOMShutters())
        if (shutter != nullptr && shutter->shape == 3 && !shutter->bitmap.empty())
            return shutter.get();
    return nullptr;
}

// The presentation state's mask with the image's own bitmap shutter laid over it, clipped to
// the image; one byte a pixel, set where masked.
void CV2DParam::FillShutterMask(unsigned char* mask)
{
    if (mask == nullptr || m_width <= 0 || m_height <= 0)
        return;
    // Widened before multiplying, as the product can exceed an int: 50000 by 50000 is
    // 2,500,000,000 bytes. The caller's buffer must hold that many.
    const size_t pixels = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    if (m_gspsShutter)
        std::memcpy(mask, m_gspsShutter.get(), pixels);
    const _DICOM_SHUTTER* bitmap = BitmapShutter();
    if (bitmap == nullptr)
        return;
    // The bitmap shutter is only ORed in, so without a presentation-state mask beneath it the
    // buffer has to be cleared first or its old contents would show as masked pixels.
    if (!m_gspsShutter)
        std::memset(mask, 0, pixels);
    OrBitmapShutter(*bitmap, mask, m_width, m_height);
}

// Copies of the image's circles, rectangles and polygons, their corners in view coordinates;
// the bitmap takes the mask path instead.
int CV2DParam::CopyDICOMShutters(std::vector<std::unique_ptr<_DICOM_SHUTTER>>* out)
{
    const CVDataInstanceInfo* instance = ShownInstance();
    if (out == nullptr || instance == nullptr)
        return 0;
    for (const auto& shutter : instance->GetDICOMShutters()) {
        if (shutter == nullptr || shutter->shape < 0 || shutter->shape > 2)
            continue;
        auto copy = std::make_unique<_DICOM_SHUTTER>();
        copy->shape = shutter->shape;
        // The two corners are converted separately and not put in order afterwards, so a reader of
        // the copy should not count on left being smaller than right.
        const CPoint first = ConvertImage2View(CPoint(shutter->left, shutter->top));
        const CPoint second = ConvertImage2View(CPoint(shutter->right, shutter->bottom));
        copy->left = first.x;
        copy->top = first.y;
        copy->right = second.x;
        copy->bottom = second.y;
        // Vertices are a flat list of x and y in turn. The bound drops a last number without a
        // partner: seven numbers give three points.
        for (size_t i = 0; i + 1 < shutter->vertices.size(); i += 2) {
            const CPoint vertex = ConvertImage2View(CPoint(shutter->vertices[i], shutter->vertices[i + 1]));
            copy->vertices.push_back(vertex.x);
            copy->vertices.push_back(vertex.y);
        }
        // Copies are appended to what the list already holds, and the list owns them. The records
        // themselves are not altered by the conversion.
        out->push_back(std::move(copy));
    }
    return 2;
}

// Unlike a read, a change is accepted while the image is not valid; otherwise the valid flag could
// not be switched on through here.
int CV2DParam::SetParam(std::uint64_t id, void* value, void* extra)
{
    const unsigned int param = CVParamIDGen::FetchID(id);
    std::uint64_t notifyId = id;
    int result = 0;
    // These four ids return directly, before the scoped lock, so they neither pass through SetOwn
    // nor reach the notice at the end.
    if (param == corbant::kImage2DViewRectChanged)
        return ViewRectChanged(static_cast<const RECT*>(value), static_cast<const int*>(extra));
    if (param == corbant::kImage2DPixelsRelease)
        return ReleasePixels();
    if (param == corbant::kImage2DByteMaskRelease)
        return ReleaseByteMask();
    if (param == corbant::kImage2DDSAMask)
        return SetSubtractionMask(static_cast<const int*>(value), static_cast<const int*>(extra));
    {
        v2dparam::ParamLock lock(*this);
        // The handler may replace notifyId to have observers told under another id, or set it to 0
        // to have them told nothing.
        result = SetOwn(param, id, value, extra, notifyId);
    }
    if (notifyId == 0)
        return result;
    // Told after the lock is given back, and only for an image on the page.
    CV2DParamSet* set = ParamSet();
    // Validity is read after the change, and a handler's answer of 0 suppresses the notice even if
    // it stored a value. Several cases use that to store quietly.
    if (result == 2 && m_valid != 0 && set != nullptr && set->IsVisibleIndex(GetComponentID()))
        set->Notify(notifyId);
    return result;
}
