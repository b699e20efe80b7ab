/*
 * Holds the images of one 2D view, the page of them that is visible and the display switches they
 * share, and answers parameter requests for all of these. A request carries a packed 64-bit id:
 * the set deals with its own values, then passes the id to the image named by its index and after
 * that to the add-on parameters. The set's lock guards its state but is let go for pixel loans,
 * refits and notices, because renderer threads ask the set while they hold an image's pixels. A
 * scroll moves m_startIndex, releases the old page, starts a new render sequence and tells each
 * visible cell.
 */
#include "view2d/V2DParamSet.h"
#include "api/framework/FunctionUnitValueIds.h"
#include "api/framework/MagicGlassParamIds.h"
#include "api/framework/Param2DIds.h"
#include "api/host/IVRelationManager.h"
#include "api/render3d/VSequenceRenderer.h"
#include "api/render2d/VWndFUToolBase.h"
#include "api/segmentation/VParamBasicSegment.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/CallerID.h"
#include "api/render3d/VDataUnit.h"

#include "api/config/OptionIds.h"
#include "api/config/VProperties.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IXSettingManager.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "api/render2d/FUToolCommandIds.h"
#include "base/Sleep.h"
#include "ui/UiThread.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/Property2DIds.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamLock.h"
#include "view2d/V2DPixelLoans.h"
#include "view2d/V2DSyncManager.h"
#include "view2d/V2DView.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <cwchar>
#include <iterator>
#include <limits>
#include <memory>

namespace v2dparamset {

constexpr int kNoIndex = -1;
// The pause after each scroll, which paces repeated scrolling.
constexpr unsigned int kScrollPauseMs = 20;

// The size of a step, for the greatest step that divides every step summed.
int StepOf(int distance)
{
    // The absolute value of the smallest int does not fit an int, so the largest int stands in for
    // it.
    return distance == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : std::abs(distance);
}

IVRelationManager* Relations()
{
    return static_cast<IVRelationManager*>(GetHostViewerObject(corbant::kViewerRelationManager));
}

// A missing relation manager also gives -1. Callers therefore test for relation >= 0 before they
// use the manager pointer, and that one test covers a null manager too.
int RelationOf(CV2DParamSet* set)
{
    IVRelationManager* relations = Relations();
    return relations != nullptr ? relations->GetFirstRelationID(set) : -1;
}

CVProperties* Properties2D()
{
    auto* manager = static_cast<IVPropertyManager*>(GetHostViewerObject(corbant::kViewerPropertyManager));
    return manager != nullptr ? manager->GetProperties(L"2D") : nullptr;
}

int ReadProperty(CVProperties* properties, UINT id, int fallback)
{
    // Only an answer of 2 counts as read. Otherwise the fallback is returned, even if the call has
    // changed the local value.
    int value = fallback;
    if (properties == nullptr || properties->GetProperty(id, &value, nullptr) != 2)
        return fallback;
    return value;
}

int ReadAutoGSPSApply()
{
    auto* settings = static_cast<IXSettingManager*>(GetHostObject(corbant::kGlobalSettingManager));
    if (settings == nullptr)
        return 0;
    IXMLDOMNodePtr node = settings->GetSettingNode(L"//viewer_config/General/GUI_Option");
    IXMLDOMNodePtr child = node ? SelectSingleNode(node, L"Auto_GSPS_apply") : IXMLDOMNodePtr();
    // A missing setting gives 0, and so does text that does not begin with a number.
    return child ? static_cast<int>(std::wcstol(static_cast<LPCWSTR>(GetNodeText(child)), nullptr, 10)) : 0;
}

bool IsShiftDelayEnabled()
{
    auto* info = static_cast<IXSystemInfo*>(GetHostObject(corbant::kGlobalSystemInfo));
    return info != nullptr && info->IsShiftDelayEnabled() != 0;
}

using SetLock = CV2DParamLock;

} // namespace v2dparamset

CV2DParamSet::CV2DParamSet(int argument)
    : CVParameter(0), m_pixelLoans(std::make_unique<CV2DPixelLoans>()),
      m_basicSegment(std::make_unique<CVParamBasicSegment>(0, argument))
{
    // Registering the segmentation parameter as an add-on is what lets Ask reach it when an image
    // does not answer.
    AddOnParam(m_basicSegment.get());
    if (CVProperties* properties = v2dparamset::Properties2D()) {
        m_annotationSwitch = v2dparamset::ReadProperty(properties, plimsor::kProp2DShowAnnotation, 1);
        m_overlaySwitch = v2dparamset::ReadProperty(properties, plimsor::kProp2DShowOverlay, 1);
        m_demographicSwitch = v2dparamset::ReadProperty(properties, plimsor::kProp2DShowDemographic, 1);
        m_scaleBarSwitch = v2dparamset::ReadProperty(properties, plimsor::kProp2DShowScaleBar, 1);
        m_zoomSwitch = v2dparamset::ReadProperty(properties, plimsor::kProp2DShowZoom, 1);
        m_windowingSwitch = v2dparamset::ReadProperty(properties, plimsor::kProp2DShowWindowing, 1);
        m_captureAnnotation = v2dparamset::ReadProperty(properties, plimsor::kProp2DCaptureAnnotation, 1);
        m_captureDemographic = v2dparamset::ReadProperty(properties, plimsor::kProp2DCaptureDemographic, 1);
        m_captureScaleBar = v2dparamset::ReadProperty(properties, plimsor::kProp2DCaptureScaleBar, 1);
        m_captureZoom = v2dparamset::ReadProperty(properties, plimsor::kProp2DCaptureZoom, 1);
        m_captureWindowing = v2dparamset::ReadProperty(properties, plimsor::kProp2DCaptureWindowing, 1);
    }
    m_autoGSPSApply = v2dparamset::ReadAutoGSPSApply();
}

CV2DParamSet::~CV2DParamSet()
{
    // Taken off the add-on list before the unique_ptr destroys it, so that the base class is not
    // left with a dangling pointer.
    RemoveAddOnParam(m_basicSegment.get());
}

CV2DParam* CV2DParamSet::GetImage(int index) const
{
    auto* self = const_cast<CV2DParamSet*>(this);
    // An index outside the set gives null instead of a fault. Scrolling and the page loops rely on
    // this to probe cells beyond the last image.
    if (index < 0 || index >= self->GetComponentCount())
        return nullptr;
    return dynamic_cast<CV2DParam*>(self->GetComponent(index));
}

int CV2DParamSet::GetImageCount() const
{
    return const_cast<CV2DParamSet*>(this)->GetComponentCount();
}

void CV2DParamSet::AppendImage(CV2DParam* image)
{
    if (image == nullptr)
        return;
    v2dparamset::SetLock lock(*this);
    // The set takes the image over; RebuildImages passes freshly made ones that have no other
    // owner.
    AddComponent(image);
}

int CV2DParamSet::GetSelectedCount() const
{
    int count = 0;
    for (int i = 0; i < GetImageCount(); ++i)
        if (CV2DParam* image = GetImage(i); image != nullptr && image->IsSelected())
            ++count;
    return count;
}

int CV2DParamSet::IsSelectedAt(int index) const
{
    CV2DParam* image = GetImage(index);
    return image != nullptr ? image->IsSelected() : 0;
}

int CV2DParamSet::IsVisibleIndex(int index) const
{
    // The end is exclusive: a start of 4 and a page of 4 cover 4 to 7. The index is not compared
    // with the number of images.
    return index >= m_startIndex && index < m_startIndex + GetPageSize() ? 1 : 0;
}

void CV2DParamSet::GetDisplayRecord(int record[12]) const
{
    // The caller's array must have room for all 12 values.
    std::copy(std::begin(m_hp2D), std::end(m_hp2D), record);
}

void CV2DParamSet::NotifyImage(unsigned int paramId, int index)
{
    Notify(CVParamIDGen::GenID(L"2D", 0, paramId, index));
}

CVDataUnit* CV2DParamSet::GetBoundDataUnit()
{
    IVRelationManager* relations = v2dparamset::Relations();
    const int relation = v2dparamset::RelationOf(this);
    return relation >= 0 ? dynamic_cast<CVDataUnit*>(relations->GetData(relation, 0)) : nullptr;
}

void CV2DParamSet::StartRenderSequence()
{
    IVRelationManager* relations = v2dparamset::Relations();
    const int relation = v2dparamset::RelationOf(this);
    IVEngine* engine = relation >= 0 ? relations->GetEngine(relation, 0) : nullptr;
    // The last index is inclusive, so a start of 4 and a page of 4 ask for 4 to 7. On a short last
    // page the range runs past the last image.
    if (auto* renderer = dynamic_cast<CVSequenceRenderer*>(engine))
        renderer->StartNewSequence(m_startIndex, m_startIndex + GetPageSize() - 1, 1);
}

void CV2DParamSet::TellToolWindow(int command, void* value, void* extra)
{
    IVRelationManager* relations = v2dparamset::Relations();
    const int relation = v2dparamset::RelationOf(this);
    CWnd* window = relation >= 0 ? relations->GetToolWnd(relation, 0) : nullptr;
    if (auto* tool = dynamic_cast<CVWndFUToolBase*>(window))
        tool->Process(command, value, extra);
}

int CV2DParamSet::NotifyVisiblePage()
{
    StartRenderSequence();
    // Cells beyond the last image are skipped, as the last page may be only partly filled.
    for (int i = m_startIndex; i < m_startIndex + GetPageSize(); ++i)
        if (GetImage(i) != nullptr)
            NotifyImage(1, i);
    if (const CVDataUnit* unit = GetBoundDataUnit())
        m_multiFrameUnit = FramesWithinImages(*unit);
    return 2;
}

int CV2DParamSet::UpdateAllPSToData()
{
    for (int i = 0; i < GetImageCount(); ++i)
        if (CV2DParam* image = GetImage(i))
            image->UpdatePSToData();
    return 2;
}

int CV2DParamSet::UpdateVisibleFromData()
{
    for (int i = 0; i < GetImageCount(); ++i) {
        CV2DParam* image = GetImage(i);
        if (image != nullptr && image->UpdateFromData() == 2 && i >= m_startIndex)
            NotifyImage(11, i);
    }
    return 2;
}

// Returns the address of the switch, so that GetOwn and SetOwn share one table and a new switch
// has to be added only here. Null means the id is not a switch.
int* CV2DParamSet::Switch(unsigned int id)
{
    switch (id) {
    case corbant::kView2DShowDemographic:
        return &m_demographicSwitch;
    case corbant::kView2DShowScaleBar:
        return &m_scaleBarSwitch;
    case corbant::kView2DShowOverlay:
        return &m_overlaySwitch;
    case corbant::kView2DShowZoom:
        return &m_zoomSwitch;
    case corbant::kView2DShowAnnotation:
        return &m_annotationSwitch;
    case corbant::kView2DShowWindowing:
        return &m_windowingSwitch;
    case corbant::kView2DCaptureDemographic:
        return &m_captureDemographic;
    case corbant::kView2DCaptureAnnotation:
        return &m_captureAnnotation;
    case corbant::kView2DShowScaleBarOnCapture:
        return &m_captureScaleBar;
    case corbant::kView2DCaptureZoom:
        return &m_captureZoom;
    case corbant::kView2DCaptureWindowing:
        return &m_captureWindowing;
    default:
        return nullptr;
    }
}

// A kind of -1 builds new images for the bound unit and chooses the first one to show; the other
// kinds refit the images already there. Kind 0 also applies the start image of the display record
// and reads the switches again.
int CV2DParamSet::Reset(int kind)
{
    CVProperties* properties = v2dparamset::Properties2D();
    // The images of another unit must not be refitted over this one: a unit bound since the
    // last rebuild gets its own image parameters first.
    if (kind >= 0 && GetBoundDataUnit() != m_pBuiltFor)
        Reset(-1);
    if (kind == -1) {
        m_frameMode = 0;
        TellToolWindow(corbant::kFUToolNewDataUnit, nullptr, nullptr);
        RebuildImages();
        CVDataUnit* unit = GetBoundDataUnit();
        const CVDataFrameInfo* current = unit != nullptr ? unit->GetFrameInfo(0u) : nullptr;
        const CVDataSeriesInfo* series = current != nullptr ? current->GetParentSeries() : nullptr;
        // Without a series there is no modality to choose a start by. The images have been rebuilt
        // by now, so only the start index is put back.
        if (series == nullptr) {
            m_startIndex = 0;
            return 0;
        }
        m_startIndex = ChooseStartIndex(GetImageCount(), series->GetModality());
        m_thickness = 1;
        m_selectionAnchor = 0;
        TellToolWindow(corbant::kFUToolPresetBox, nullptr, nullptr);
    } else {
        // A start of -1 in the display record means none is given, and the current page stays.
        if (kind == 0 && m_hp2D[7] != -1)
            m_startIndex = ClampStartIndex(m_hp2D[7], GetImageCount());
        StartRenderSequence();
        FetchSequenceSharedValues();
        ResetImages(kind);
        if (kind == 0) {
            if (CVDataUnit* unit = GetBoundDataUnit()) {
                m_multiFrameUnit = FramesWithinImages(*unit);
                unit->RequestPreLoading(0, GetPageSize());
            }
        }
        // Each switch is its own fallback here, so a property that cannot be read leaves the
        // current setting alone.
        if (kind == 0 && properties != nullptr) {
            m_annotationSwitch =
                v2dparamset::ReadProperty(properties, plimsor::kProp2DShowAnnotation, m_annotationSwitch);
            m_overlaySwitch = v2dparamset::ReadProperty(properties, plimsor::kProp2DShowOverlay, m_overlaySwitch);
            m_demographicSwitch =
                v2dparamset::ReadProperty(properties, plimsor::kProp2DShowDemographic, m_demographicSwitch);
            m_scaleBarSwitch = v2dparamset::ReadProperty(properties, plimsor::kProp2DShowScaleBar, m_scaleBarSwitch);
            m_zoomSwitch = v2dparamset::ReadProperty(properties, plimsor::kProp2DShowZoom, m_zoomSwitch);
            m_windowingSwitch = v2dparamset::ReadProperty(properties, plimsor::kProp2DShowWindowing, m_windowingSwitch);
        }
    }
    // This comes after the properties are read, so that a 0 in the display record wins over the
    // overlay property. Other values do not turn the overlay on here.
    if ((kind == -1 || kind == 0) && m_hp2D[11] == 0)
        m_overlaySwitch = 0;
    return 2;
}

int CV2DParamSet::FramesWithinImages(const CVDataUnit& unit)
{
    return unit.IsDataMultiFrame() != 0 && unit.IsFolded() != 0 ? 1 : 0;
}

void CV2DParamSet::RebuildImages()
{
    // The old images are collected under the lock but destroyed after it is released. Their
    // destruction waits for lent pixels, and a borrower may need the set's lock before it can
    // return them.
    std::vector<std::unique_ptr<CVComposite>> old;
    {
        v2dparamset::SetLock lock(*this);
        // From the back: taking the first each time would move every later one down.
        while (GetComponentCount() > 0)
            old.emplace_back(GetNRemoveAtComponent(GetComponentCount() - 1));
        for (std::unique_ptr<CV2DParam>& saved : m_savedParams)
            old.emplace_back(std::move(saved));
        m_savedParams.clear();
        CVDataUnit* unit = GetBoundDataUnit();
        // Recorded even when it is null. Reset compares the bound unit with this value to see
        // whether the images are out of date.
        m_pBuiltFor = unit;
        for (int i = 0; unit != nullptr && i < unit->GetNumOfInstance(); ++i)
            AppendImage(new CV2DParam(i));
    }
    DiscardImages(std::move(old));
}

void CV2DParamSet::DiscardImages(std::vector<std::unique_ptr<CVComposite>> images)
{
    for (std::unique_ptr<CVComposite>& image : images) {
        // An image may go only when its pixels are back; a renderer still reading them would
        // otherwise lose the buffer under its hands.
        m_pixelLoans->WaitUntilReturned(dynamic_cast<const CV2DParam*>(image.get()));
        image.reset();
    }
}

// Gives back the raw images of one page, with one caller record for each cell that holds an image.
// It is false only when no data unit is bound; a page without images is still a success.
bool CV2DParamSet::ReleasePage(int start, bool flush, bool clearSelection)
{
    CVDataUnit* unit = GetBoundDataUnit();
    if (unit == nullptr)
        return false;
    const int relation = v2dparamset::RelationOf(this);
    std::vector<_CALLERID> callers;
    for (int p = 0; p < GetPageSize(); ++p) {
        CV2DParam* image = GetImage(start + p);
        if (image == nullptr)
            continue;
        if (flush)
            image->FlushImage();
        _CALLERID caller;
        caller.row = image->GetComponentID();
        // The frame index matters only in frame mode; otherwise column 0 stands for the whole
        // image.
        caller.column = m_frameMode != 0 ? image->GetFrameIndex() : 0;
        caller.viewId = p;
        caller.imageIndex = start + p;
        caller.relationId = relation;
        callers.push_back(caller);
        if (clearSelection)
            image->SetSelected(0);
    }
    // Sent as one batch after the loop, once the images have been flushed if that was asked for.
    if (!callers.empty())
        unit->ReleaseRawImage(callers.data(), static_cast<int>(callers.size()));
    return true;
}

void CV2DParamSet::ResetImages(int kind)
{
    for (int i = 0; i < GetImageCount(); ++i)
        if (CV2DParam* image = GetImage(i))
            image->Reset(IsVisibleIndex(i) ? 7 : 6, kind);
}

int CV2DParamSet::Refresh()
{
    IVRelationManager* relations = v2dparamset::Relations();
    const int relation = v2dparamset::RelationOf(this);
    if (auto* view = dynamic_cast<CV2DView*>(relation >= 0 ? relations->GetView(relation, 0) : nullptr)) {
        // The cells are marked invalid before the redraw is asked for, so that the redraw finds
        // them out of date.
        view->InvalidateCells(-1, 0);
        view->Geometry().ReDrawView(-1);
    }
    for (int i = m_startIndex; i < m_startIndex + GetPageSize(); ++i)
        if (CV2DParam* image = GetImage(i))
            image->Refresh(CVParamIDGen::GenID(L"2D", 0, corbant::kImage2DNewImage, i));
    return 2;
}

// An id without an index, or with one outside the set, names no image and gives -1; the add-on
// parameters are not asked in that case.
int CV2DParamSet::Delegate(std::uint64_t id, void* value, void* extra, bool set)
{
    const int index = CVParamIDGen::FetchParamIndex(id);
    CV2DParam* image = index == v2dparamset::kNoIndex ? nullptr : GetImage(index);
    return image != nullptr ? Ask(*image, id, value, extra, set) : -1;
}

int CV2DParamSet::Ask(CV2DParam& image, std::uint64_t id, void* value, void* extra, bool set)
{
    int answer = set ? image.SetParam(id, value, extra) : image.GetParam(id, value, extra);
    // Any answer below 2 counts as not taken, and the add-ons are tried in order until one takes
    // the request. If the image answers 0 and the first add-on 2, the loop ends there; if none
    // takes it, the last answer is returned.
    for (int i = 0; answer < 2 && i < GetAddOnParamCount(); ++i) {
        IVParameter* addOn = GetAddOnParam(i);
        answer = set ? addOn->SetParam(id, value, extra) : addOn->GetParam(id, value, extra);
    }
    return answer;
}

// With handled true the answer is final. With handled false the value has been written where the
// set knows it, but the request still goes on to the image. GetParam has ruled out a null value
// before this call.
int CV2DParamSet::GetOwn(std::uint64_t id, void* value, void* extra, bool& handled)
{
    handled = true;
    auto* out = static_cast<int*>(value);
    const unsigned int param = CVParamIDGen::FetchID(id);
    if (int* sw = Switch(param)) {
        *out = *sw;
        return 2;
    }
    switch (param) {
    case corbant::kImage2DSelected: {
        CV2DParam* image = GetImage(CVParamIDGen::FetchParamIndex(id));
        *out = image != nullptr ? image->IsSelected() : -1;
        return 2;
    }
    case corbant::kView2DFrameMode:
        *out = m_frameMode;
        return 2;
    case corbant::kView2DFirstImage:
        *out = m_startIndex;
        return 2;
    case corbant::kView2DPages:
        // Read out as B, then A, while kView2DPageLayout takes A first. A caller that passes the
        // pair on has to swap it.
        out[0] = m_pageB;
        out[1] = m_pageA;
        return 2;
    case corbant::kView2DSelectedCount:
        *out = GetSelectedCount();
        return 2;
    default:
        break;
    }
    // The values that still go on to the image named by the id.
    handled = false;
    switch (param) {
    case corbant::kView2DThickness:
        *out = m_thickness;
        break;
    case corbant::kView2DMultiFrameUnit:
        *out = m_multiFrameUnit;
        break;
    // The result is relative to 200: a property of 230 and an offset of 10 give 40. If the
    // property cannot be read, only the offset is left.
    case corbant::kGlassSize: {
        *out = m_glassSizeOffset +
               v2dparamset::ReadProperty(v2dparamset::Properties2D(), corbant::kOptionMagicGlassSize, 200) - 200;
        break;
    }
    case corbant::kGlassMagnification: {
        // The property is a factor and the result is in hundredths above 2.0: a factor of 2.5 and
        // an offset of 10 give 10 + 250 - 200 = 60.
        double zoomOffset = 2.0;
        if (CVProperties* properties = v2dparamset::Properties2D())
            properties->GetProperty(corbant::kOptionMagicGlassZoom, &zoomOffset, nullptr);
        *out = static_cast<int>(m_glassZoomOffset + zoomOffset * 100 - 200);
        break;
    }
    case corbant::kView2DPair:
        out[0] = m_pairA;
        out[1] = m_pairB;
        break;
    case corbant::kView2DVectors:
        // The caller's buffer must hold six doubles, the first vector followed by the second.
        std::copy(std::begin(m_vectorA), std::end(m_vectorA), static_cast<double*>(value));
        std::copy(std::begin(m_vectorB), std::end(m_vectorB), static_cast<double*>(value) + 3);
        break;
    case corbant::kView2DInstanceUseVOI:
    case corbant::kView2DInstanceHasVOI:
    case corbant::kView2DInstanceWindowing:
        return WindowingOfInstance(param, value, extra);
    case corbant::kView2DStartImageMissing:
        *out = m_startImageMissing;
        break;
    default:
        return 0;
    }
    return 2;
}

int CV2DParamSet::GetParam(std::uint64_t id, void* value, void* extra)
{
    if (value == nullptr)
        return -1;
    // The pixels, their copy and the segmentation mask are taken under the image's own locks,
    // which a render thread holds while its band threads ask the set: never waited for under
    // the set's lock.
    if (const unsigned int param = CVParamIDGen::FetchID(id);
        param == corbant::kImage2DPixelsLock || param == corbant::kImage2DPixels || param == corbant::kImage2DByteMask)
        return LendPixels(id, value, extra);
    // Images read the view rectangle while they fit under their own lock, and a renderer may
    // hold the set's lock while it waits for such an image: this read takes only its own lock.
    if (CVParamIDGen::FetchID(id) == corbant::kView2DViewRect) {
        const std::lock_guard<std::mutex> view(m_viewLock);
        *static_cast<RECT*>(value) = m_view;
        return 2;
    }
    v2dparamset::SetLock lock(*this);
    bool handled = false;
    const int own = GetOwn(id, value, extra, handled);
    if (handled)
        return own;
    const int delegated = Delegate(id, value, extra, false);
    // The image writes to the same buffer after the set, so its value wins when it answers 2. If
    // it does not, the set's own answer of 2 still stands.
    return own == 2 && delegated != 2 ? own : delegated;
}

int CV2DParamSet::LendPixels(std::uint64_t id, void* value, void* extra)
{
    const int index = CVParamIDGen::FetchParamIndex(id);
    CV2DParam* image = nullptr;
    {
        v2dparamset::SetLock lock(*this);
        image = index == v2dparamset::kNoIndex ? nullptr : GetImage(index);
        if (image == nullptr)
            return -1;
        // The loan is entered while the set's lock still protects the image. From then on
        // DiscardImages waits for it, so the pointer stays good after the lock is released.
        m_pixelLoans->Lend(image, index);
    }
    // Asked without the set's lock, because this call can block until another thread returns the
    // pixels.
    const int answer = image->GetParam(id, value, extra);
    // A copy keeps no lock, and an image without a mask lends none: neither takes a release.
    const unsigned int param = CVParamIDGen::FetchID(id);
    if (answer >= 2 && (param == corbant::kImage2DPixels ||
                        (param == corbant::kImage2DByteMask && *static_cast<unsigned char**>(value) == nullptr)))
        m_pixelLoans->Return(image, index);
    if (answer >= 2)
        return answer;
    // Refused without taking the pixel lock: the add-on parameters may still answer.
    m_pixelLoans->Return(image, index);
    v2dparamset::SetLock lock(*this);
    return Delegate(id, value, extra, false);
}

int CV2DParamSet::ReturnPixels(CV2DParam& image, std::uint64_t id, void* value, void* extra)
{
    // The image must be released before the loan is struck off: once it is, a waiting
    // DiscardImages may destroy the image.
    const int answer = Ask(image, id, value, extra, true);
    m_pixelLoans->Return(&image, CVParamIDGen::FetchParamIndex(id));
    return answer;
}

// Runs under the set's lock and therefore sends no notices itself. It collects their ids in told,
// and SetParam sends them after the lock is released. The handled flag works as in GetOwn.
int CV2DParamSet::SetOwn(std::uint64_t id, void* value, void* extra, bool& handled, std::vector<std::uint64_t>& told)
{
    handled = true;
    const unsigned int param = CVParamIDGen::FetchID(id);
    const int* in = static_cast<const int*>(value);
    if (int* sw = Switch(param)) {
        if (in != nullptr)
            *sw = *in;
        return 2;
    }
    switch (param) {
    case corbant::kView2DPageLayout: {
        if (in == nullptr)
            return 0;
        v2dparamset::SetLock lock(*this);
        const int* start = static_cast<const int*>(extra);
        // The old page goes back before the layout changes, because ReleasePage walks as many
        // cells as the page has now. An extra of -1, or none, means the current start.
        ReleasePage(start != nullptr && *start != -1 ? *start : m_startIndex, false, false);
        // At least one row and one column remain, since other methods divide by the page size.
        m_pageA = std::max(1, in[0]);
        m_pageB = std::max(1, in[1]);
        // With a single cell the selection follows the shown image, and the others lose theirs.
        if (m_pageA == 1 && m_pageB == 1) {
            for (int i = 0; i < GetImageCount(); ++i)
                GetImage(i)->SetSelected(i == m_startIndex ? 1 : 0);
        }
        return 2;
    }
    case corbant::kView2DSelectAll:
        if (in == nullptr)
            return 0;
        for (int i = 0; i < GetImageCount(); ++i)
            GetImage(i)->SetSelected(*in);
        return 2;
    case corbant::kView2DScroll:
    case corbant::kView2DSyncedScroll:
        // A scroll that names an image is not the set's own: it leaves this switch unhandled and
        // goes on to that image.
        if (CVParamIDGen::FetchParamIndex(id) != v2dparamset::kNoIndex)
            break;
        return Scroll(id, value, extra);
    case corbant::kView2DFirstImage:
        if (in == nullptr)
            return 0;
        // The inner limit keeps the upper bound at 0 for an empty set; std::clamp is undefined
        // when the upper bound lies below the lower.
        m_startIndex = std::clamp(*in, 0, std::max(0, GetImageCount() - 1));
        return 2;
    case corbant::kView2DAppendImage:
        if (value == nullptr)
            return 0;
        AppendImage(static_cast<CV2DParam*>(value));
        return 2;
    case corbant::kView2DSelectRange: {
        if (in == nullptr)
            return 0;
        // The range may run either way from the anchor: with an anchor of 5, a value of 2 selects
        // 2 to 5.
        const int low = std::min(m_selectionAnchor, *in);
        const int high = std::max(m_selectionAnchor, *in);
        for (int i = 0; i < GetImageCount(); ++i)
            GetImage(i)->SetSelected(i >= low && i <= high ? 1 : 0);
        return 2;
    }
    case corbant::kView2DReorder: {
        // The images change places first, so that the new render sequence asks for what now stands
        // on the visible page.
        const int answer = ReorderParams(m_dataOrder);
        StartRenderSequence();
        for (int i = m_startIndex; i < m_startIndex + GetPageSize(); ++i)
            if (GetImage(i) != nullptr)
                told.push_back(CVParamIDGen::GenID(L"2D", 0, corbant::kView2DReorder, i));
        return answer == 2 ? 2 : answer;
    }
    case corbant::kView2DMultiFrameUnit:
    case corbant::kView2DMultiFrameUnitToo:
        if (in == nullptr)
            return 0;
        m_multiFrameUnit = *in;
        told.push_back(id);
        return 2;
    case 11:
        StartRenderSequence();
        for (int i = m_startIndex; i < m_startIndex + GetPageSize(); ++i)
            if (GetImage(i) != nullptr)
                told.push_back(CVParamIDGen::GenID(L"2D", 0, 11, i));
        return 2;
    default:
        break;
    }
    handled = false;
    switch (param) {
    case corbant::kView2DInvertSelection:
        for (int i = 0; i < GetImageCount(); ++i)
            GetImage(i)->SetSelected(GetImage(i)->IsSelected() != 0 ? 0 : 1);
        return 2;
    case corbant::kImage2DSelected:
        // Only the anchor for a later range selection is kept here, and deselecting does not move
        // it. The answer 0 lets the image record its own selection through Delegate.
        if (in != nullptr && *in != 0)
            m_selectionAnchor = CVParamIDGen::FetchParamIndex(id);
        return 0;
    case corbant::kView2DCopyCell: {
        if (in == nullptr)
            return 0;
        // Both numbers are cells of the visible page, target first: with a start of 8, the pair 0
        // and 2 copies image 10 to image 8.
        CV2DParam* target = GetImage(m_startIndex + in[0]);
        CV2DParam* source = GetImage(m_startIndex + in[1]);
        if (target == nullptr || source == nullptr)
            return 0;
        target->CopyParam(source);
        // Set back to true because the copy is complete; SetParam would otherwise pass the id on
        // to an image as well.
        handled = true;
        return 2;
    }
    case corbant::kView2DVectors:
        if (value != nullptr) {
            const auto* vectors = static_cast<const double*>(value);
            std::copy(vectors, vectors + 3, m_vectorA);
            std::copy(vectors + 3, vectors + 6, m_vectorB);
        }
        return 2;
    case corbant::kView2DPair:
        if (in != nullptr) {
            m_pairA = in[0];
            m_pairB = in[1];
        }
        return 2;
    case corbant::kUnitDisplayProperty:
        if (in != nullptr) {
            // The display record is always 12 values long. Entry 11 sets the overlay switch at
            // once, and a 0 in entry 10 withdraws the mark for a missing start image.
            std::copy(in, in + 12, m_hp2D);
            if (m_hp2D[10] == 0)
                m_startImageMissing = 0;
            m_overlaySwitch = m_hp2D[11] != 0 ? 1 : 0;
        }
        return 2;
    case corbant::kUnitSequenceMode:
        if (in != nullptr)
            m_sequenceMode = *in;
        return 2;
    default:
        return 0;
    }
}

// Stores the rectangle under its own small lock and starts the refit. SetParam calls it without
// the set's lock, and the view lock is released before any image is touched, since the images read
// the rectangle back while they fit.
int CV2DParamSet::SetViewRect(std::uint64_t id, void* value, void* extra, bool& handled)
{
    handled = true;
    const int index = CVParamIDGen::FetchParamIndex(id);
    const RECT* rect = static_cast<const RECT*>(value);
    if (CVParamIDGen::FetchID(id) == 10115) {
        // An empty rectangle is refused with handled still true, so it does not reach an image
        // either.
        if (rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top)
            return 0;
        {
            const std::lock_guard<std::mutex> view(m_viewLock);
            m_view = *rect;
        }
        if (index != v2dparamset::kNoIndex) {
            handled = false;
            return 0;
        }
        // The images hear of the new rectangle before the reset that refits them to it.
        for (int i = 0; i < GetImageCount(); ++i)
            GetImage(i)->SetParam(corbant::kImage2DViewRectChanged, value, extra);
        Reset(1);
        return 2;
    }
    if (rect == nullptr)
        return 0;
    {
        const std::lock_guard<std::mutex> view(m_viewLock);
        m_view = *rect;
    }
    // The refit happens only if extra points to a nonzero value: all images when the id names
    // none, otherwise just the one named. The id still goes on to that image afterwards.
    if (extra != nullptr && *static_cast<const int*>(extra) != 0) {
        if (index == v2dparamset::kNoIndex)
            Reset(1);
        else if (CV2DParam* image = GetImage(index))
            image->Reset(IsVisibleIndex(index) ? 7 : 6, 1);
    }
    handled = false;
    return 2;
}

int CV2DParamSet::SetParam(std::uint64_t id, void* value, void* extra)
{
    const unsigned int param = CVParamIDGen::FetchID(id);
    // Pixels lent through the set go back to the image that lent them, even after a rebuild;
    // others by index as before.
    if (param == corbant::kImage2DPixelsRelease || param == corbant::kImage2DByteMaskRelease) {
        if (CV2DParam* lent = m_pixelLoans->Find(CVParamIDGen::FetchParamIndex(id)))
            return ReturnPixels(*lent, id, value, extra);
    }
    // The commands on several images run outside the set's lock: each image tells the
    // observers of its change.
    bool handled = false;
    const int command = SetCommand(id, value, extra, handled);
    if (handled)
        return command;
    int own = 0;
    // A refit reaches the renderer, which may wait for the set while it holds an image's
    // pixels: the set's lock is not held meanwhile.
    if (param == 10115 || param == 10104) {
        own = SetViewRect(id, value, extra, handled);
        if (handled)
            return own;
        const int delegated = Delegate(id, value, extra, true);
        return own == 2 && delegated != 2 ? own : delegated;
    }
    std::vector<std::uint64_t> told;
    {
        v2dparamset::SetLock lock(*this);
        // The lock covers only the set's own state; the collected notices and the image's share of
        // the work follow outside this block.
        own = SetOwn(id, value, extra, handled, told);
    }
    // A renderer told may wait for an image's pixels, held by a render thread that asks the
    // set meanwhile: not under the set's lock.
    for (const std::uint64_t notice : told)
        Notify(notice);
    if (handled)
        return own;
    // The image tells the set's observers of its change: not while the set's lock is held.
    // Images are added and removed on this (the user-interface) thread only.
    const int delegated = Delegate(id, value, extra, true);
    return own == 2 && delegated != 2 ? own : delegated;
}

void CV2DParamSet::SplitModalities(const CString& text, std::vector<CString>& items)
{
    // Items are appended without trimming. "CT,MR" gives two, "CT,,MR" gives an empty one in
    // between, and a comma at the very end adds nothing.
    int start = 0;
    while (start < text.GetLength()) {
        const int comma = text.Find(L',', start);
        if (comma < 0) {
            items.push_back(text.Mid(start));
            return;
        }
        items.push_back(text.Mid(start, comma - start));
        start = comma + 1;
    }
}

// Answers 2 for the last image, 1 for the middle, 0 for an empty modality and -1 for one in
// neither list. A modality in both lists counts as last. ChooseStartIndex treats 0 and -1 alike.
int CV2DParamSet::GetStartPositionForModality(const CString& modality) const
{
    if (modality.IsEmpty())
        return 0;
    if (std::find(m_startLast.begin(), m_startLast.end(), modality) != m_startLast.end())
        return 2;
    if (std::find(m_startMiddle.begin(), m_startMiddle.end(), modality) != m_startMiddle.end())
        return 1;
    return -1;
}

int CV2DParamSet::ChooseStartIndex(int images, const CString& modality)
{
    const int mode = m_hp2D[5];
    int start = m_hp2D[7];
    const int page = GetPageSize();
    // The start of a page just before the middle: 40 images with 4 to a page give (10 / 2 - 1) * 4
    // = 16. With fewer than two full pages the result is negative, and ClampStartIndex turns it
    // into 0.
    const int middle = ((images / page) / 2 - 1) * m_pageA * m_pageB;
    // The modality decides in mode 100, and in a lower mode when no start is given. Mode 1 with a
    // start uses entry 6 of the record, and any other mode keeps the start it was given.
    if (mode == 100 || (mode < 100 && start == -1)) {
        // In another sequence mode the properties are not read, and the lists gathered earlier
        // stay in use.
        if (m_sequenceMode == 0) {
            CVProperties* properties = v2dparamset::Properties2D();
            CString middleList;
            CString lastList;
            if (properties != nullptr) {
                properties->GetProperty(plimsor::kProp2DPageMiddleList, &middleList, nullptr);
                properties->GetProperty(plimsor::kProp2DPageLastList, &lastList, nullptr);
            }
            SplitModalities(middleList, m_startMiddle);
            SplitModalities(lastList, m_startLast);
        }
        const int position = GetStartPositionForModality(modality);
        start = position == 2 ? images - 1 : (position == 1 ? middle : 0);
    } else if (mode == 1) {
        start = m_hp2D[6] == 2 ? images - 1 : (m_hp2D[6] == 1 ? middle : 0);
    }
    return ClampStartIndex(start, images);
}

// Brings the start into the set: 40 of 30 images gives 29, and an empty set gives 0. If entry 10
// of the record is 1, such a start is also marked as missing. A start of -1 means none was asked
// for and leaves the mark as it was.
int CV2DParamSet::ClampStartIndex(int start, int images)
{
    if (start == -1)
        return 0;
    m_startImageMissing = m_hp2D[10] == 1 && (start < 0 || start >= images) ? 1 : 0;
    start = std::min(start, images - 1);
    return start < 0 ? 0 : start;
}

// Looks for the image by its instance number, taken from extra, and asks it under the matching
// windowing id. The type behind value depends on param: a CString for 31129, an int for the
// fallback of the others.
int CV2DParamSet::WindowingOfInstance(unsigned int param, void* value, void* extra)
{
    const unsigned int windowingId = param == 31127 ? 31112 : (param == 31128 ? 31110 : 31111);
    const int instance = extra != nullptr ? *static_cast<int*>(extra) : -1;
    for (int i = 0; i < GetImageCount(); ++i) {
        CV2DParam* image = GetImage(i);
        if (image->GetInstanceIndex() == instance) {
            image->GetParam(CVParamIDGen::GenID(L"2D", 0, windowingId, i), value, nullptr);
            return 2;
        }
    }
    // No image has this instance: the caller still gets an answer of 2 and a defined, empty value.
    if (param == 31129)
        *static_cast<CString*>(value) = CString();
    else
        *static_cast<int*>(value) = 0;
    return 2;
}

// The children in the data unit's order; the key of each position is its SOP instance UID and
// frame. A child that matches no position is deleted, and a position that no child matches
// gets a new image parameter.
int CV2DParamSet::ReorderParams(const std::vector<ImageKey>& order)
{
    // An empty order is refused before anything is detached, so the set keeps its images.
    if (order.empty())
        return -1;
    // The old children not found again go with the vector.
    std::vector<std::unique_ptr<CV2DParam>> detached;
    // Taken from the front so that the old order is kept, which the test for the last one below
    // depends on.
    while (GetComponentCount() > 0)
        detached.emplace_back(dynamic_cast<CV2DParam*>(GetNRemoveAtComponent(0)));
    for (size_t i = 0; i < order.size(); ++i) {
        const auto match = std::find_if(detached.begin(), detached.end(), [&](const std::unique_ptr<CV2DParam>& image) {
            return image != nullptr && image->HasImageKey(order[i].sopInstanceUID, order[i].frame);
        });
        // Matches leave the vector, so last means last of those remaining. Old images A, B, C
        // ordered as C, A, B set up C and later B again, but not A. The test of made has to come
        // first in the next statement, because std::next must not be applied to the end.
        const bool made = match == detached.end();
        // An image found last among the old children is set up again from its data unit, as a
        // new one is; the views have always had that and the screens show it.
        const bool setUpAgain = made || std::next(match) == detached.end();
        std::unique_ptr<CV2DParam> image;
        if (!made) {
            image = std::move(*match);
            detached.erase(match);
        } else {
            image = std::make_unique<CV2DParam>(static_cast<int>(i));
            image->SetImageKey(order[i].sopInstanceUID, order[i].frame);
        }
        // The component number must equal the position, as notices and render requests name an
        // image by it.
        image->SetComponentID(static_cast<int>(i));
        CV2DParam* added = image.get();
        AddComponent(image.release()); // the set owns its children
        if (setUpAgain)
            added->Reset(6, 0);
    }
    return 2;
}

// Answers 2 when the step was taken within the shown image, and 0 when the scroll should move
// through the images instead.
int CV2DParamSet::StepFrames(int distance, int wrap, int count, int page)
{
    CV2DParam* shown = GetImage(m_startIndex);
    if (m_frameMode == 0 || page != 1 || shown == nullptr || shown->GetFrameCount() < 2 || distance == 0)
        return 0;
    // A multi-frame image shown as one image pages through its own frames; past its first or
    // last frame the next image of the set is shown, or with a single image the frames wrap.
    const int frames = shown->GetFrameCount();
    // With 10 frames and frame 8 shown, a distance of 3 wants 11. In a set of several images that
    // leaves it to the next image; a lone image wraps to frame 1, or stops at 9 without wrapping.
    // Going back, -1 wraps to 9, which is why the count is added before the second remainder.
    const long long wanted = static_cast<long long>(shown->GetFrameIndex()) + distance;
    int frame = static_cast<int>(std::clamp<long long>(wanted, 0, frames - 1));
    if (wanted < 0 || wanted >= frames) {
        if (count > 1)
            return 0;
        if (wrap != 0)
            frame = static_cast<int>(((wanted % frames) + frames) % frames);
    }
    const std::uint64_t goTo = CVParamIDGen::GenID(L"2D", 0, corbant::kImage2DGoToFrame, m_startIndex);
    // The image tells the set's observers: not under the set's lock.
    UnlockParam();
    shown->SetParam(goTo, &frame, nullptr);
    LockParam();
    return 2;
}

// Expects the set's lock to be held exactly once, as SetParam holds it. The lock is recursive, so
// with a deeper hold the unlocks in here and in TakeScroll would not let other threads in.
int CV2DParamSet::Scroll(std::uint64_t id, void* value, void* extra)
{
    if (value == nullptr)
        return 0;
    m_startImageMissing = 0;
    const bool shiftDelay = v2dparamset::IsShiftDelayEnabled();
    // While TakeScroll waits for the previous image with the lock open, further scrolls are
    // dropped and answered as done.
    if (m_notWaiting == 0 && shiftDelay)
        return 2;
    const int distance = *static_cast<int*>(value);
    const int quiet = extra != nullptr ? *static_cast<unsigned char*>(extra) : 0;
    const int wrap = v2dparamset::ReadProperty(v2dparamset::Properties2D(), plimsor::kProp2DScrollWrap, 1);
    if (const int stepped = StepFrames(distance, wrap, GetImageCount(), GetPageSize()); stepped != 0)
        return stepped;
    // After a scroll asked for by the user's wheel or keys (or passed on from a synchronised
    // view), the pause lets the message loop run, so the notches and keys that come meanwhile
    // land here: they are summed into one scroll taken after the pause, and the pane is
    // painted in between instead of every step queueing behind the one before. A scroll that
    // the program itself asks for (a cine, a page jump) pauses without letting input in, as
    // its caller may be in the middle of a change.
    if (m_inputPause) {
        AddPendingScroll(id, quiet, distance);
        return 2;
    }
    const bool letInputIn = m_inputScroll || CVParamIDGen::FetchID(id) == corbant::kView2DSyncedScroll;
    // The first scroll runs at once with its own distance; only those that arrive during a pause
    // are summed.
    PendingScroll next{id, quiet, distance, v2dparamset::StepOf(distance)};
    for (;;) {
        if (!TakeScroll(next.id, next.distance, next.quiet, shiftDelay))
            break;
        // Paces repeated scrolling.
        UnlockParam();
        if (letInputIn) {
            m_inputPause = true;
            PauseWhileUiRuns(v2dparamset::kScrollPauseMs);
            m_inputPause = false;
        } else {
            Sleep(v2dparamset::kScrollPauseMs);
        }
        LockParam();
        // Each pause may have added entries through the m_inputPause branch above. One is taken
        // per round, and the loop ends when a pause brings none.
        if (m_pendingScrolls.empty())
            break;
        next = m_pendingScrolls.front();
        m_pendingScrolls.erase(m_pendingScrolls.begin());
        // Worked out only now, because the reachable distance depends on where the scrolls before
        // it have left the start index.
        next.distance = ReachableDistance(next);
    }
    // Needed after TakeScroll has given up, so that scrolls still waiting are not carried over
    // into a later call.
    m_pendingScrolls.clear();
    return 2;
}

// Marks scrolls as user input for as long as the object lives. The earlier state is kept and put
// back, so a nested one does not end the mark of the outer one. A null set is accepted.
CV2DParamSet::InputScroll::InputScroll(CV2DParamSet* set) : m_set(set), m_was(set != nullptr && set->m_inputScroll)
{
    if (m_set != nullptr)
        m_set->m_inputScroll = true;
}

CV2DParamSet::InputScroll::~InputScroll()
{
    if (m_set != nullptr)
        m_set->m_inputScroll = m_was;
}

void CV2DParamSet::AddPendingScroll(std::uint64_t id, int quiet, int distance)
{
    // Steps of one kind (the user's, or one passed on by a synchronised view) add up; the sum
    // saturates rather than wrapping round.
    for (PendingScroll& pending : m_pendingScrolls) {
        // Scrolls merge only if both the kind and the quiet flag agree, since these decide on
        // notices and on passing the scroll on. Distances of 4 and 6 become 10 with a common step
        // of 2.
        if (CVParamIDGen::FetchID(pending.id) == CVParamIDGen::FetchID(id) && pending.quiet == quiet) {
            const long long sum = static_cast<long long>(pending.distance) + distance;
            pending.distance = static_cast<int>(std::clamp<long long>(sum, -0x7fffffff, 0x7fffffff));
            pending.step = std::gcd(pending.step, v2dparamset::StepOf(distance));
            return;
        }
    }
    m_pendingScrolls.push_back(PendingScroll{id, quiet, distance, v2dparamset::StepOf(distance)});
}

int CV2DParamSet::ReachableDistance(const PendingScroll& pending)
{
    // Without wrapping, a scroll past the end does not move; the steps taken one by one would
    // have gone on to the last image their step reaches, so the summed scroll goes there too.
    const int wrap = v2dparamset::ReadProperty(v2dparamset::Properties2D(), plimsor::kProp2DScrollWrap, 1);
    // With 20 images, a start of 10 and three steps of 4, the target 22 lies outside. There is
    // room for 9, and 9 / 4 * 4 = 8 leads to image 18, where single steps would have stopped too.
    // A step of 0 is caught here, before the division.
    const long long target = static_cast<long long>(m_startIndex) + pending.distance;
    if (wrap != 0 || pending.distance <= 0 || pending.step <= 0 || target < GetImageCount())
        return pending.distance;
    const int room = std::max(0, GetImageCount() - 1 - m_startIndex);
    return room / pending.step * pending.step;
}

// Carries out one scroll. It is entered and left with the set's lock held, but opens it wherever a
// renderer or observer may need the set. It is false only when the data unit is gone, and the
// start index has moved by then.
bool CV2DParamSet::TakeScroll(std::uint64_t id, int distance, int quiet, bool shiftDelay)
{
    const int wrap = v2dparamset::ReadProperty(v2dparamset::Properties2D(), plimsor::kProp2DScrollWrap, 1);
    const int count = GetImageCount();
    const int page = GetPageSize();
    // With the shift delay the previous first image is given time to be shown.
    if (shiftDelay && GetImage(m_lastShiftFirst) != nullptr) {
        // The wait is limited to 50 polls of 10 ms, about half a second, so an image that is never
        // rendered cannot stop the scrolling. The lock is open during each sleep so that the
        // render threads can get on.
        m_notWaiting = 0;
        CV2DParam* previous = GetImage(m_lastShiftFirst);
        for (int poll = 0; poll < 50; ++poll) {
            int shown = 0;
            previous->GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kImage2DRendered, m_lastShiftFirst), &shown,
                               nullptr);
            ZeltoTraceEx(L"Sleep(%d, %d) \n", m_lastShiftFirst, shown);
            if (shown != 0)
                break;
            UnlockParam();
            Sleep(10);
            LockParam();
        }
        m_notWaiting = 1;
    }
    int move = distance;
    // The target does not exist. Forward, the scroll wraps to the first image or stays put.
    // Backward from 0, with 10 images, a page of 4 and a distance of -4, it wraps to 9 / 4 * 4 =
    // 8, the start of the last page. From image 2 the same distance goes to 0. The distance is
    // tested for 0 before it is used as a divisor.
    if (GetImage(m_startIndex + distance) == nullptr) {
        if (distance > 0)
            move = wrap != 0 ? -m_startIndex : 0;
        else if (m_startIndex + distance == 0 || (distance != 0 && page % distance + m_startIndex == 0))
            move = wrap != 0 ? ((count - 1) / page) * page - m_startIndex : 0;
        else
            move = -m_startIndex;
    }
    if (move != 0) {
        const int oldStart = m_startIndex;
        m_startIndex += move;
        // No image right behind the new page means the end is in view: with 10 images and a page
        // of 4, this holds from a start of 6.
        if (GetImage(m_startIndex + page) == nullptr) {
            // The renderers told wait for their threads, which may ask the set meanwhile.
            UnlockParam();
            NotifyImage(corbant::kView2DLastPageReached, 0);
            LockParam();
        }
        // With one cell the selection moves along with the image: it is cleared on the old page
        // and set on the new one. A quiet scroll leaves it alone.
        const bool singleCell = quiet == 0 && page == 1;
        ZeltoTraceEx(L"[CV2DParamSet] Try to Request Canceled\n");
        // The flush waits for a renderer still reading the old page, which may ask the set
        // for more: not under the set's lock.
        UnlockParam();
        // Needs the saved start, as m_startIndex already points to the new page.
        const bool released = ReleasePage(oldStart, true, singleCell);
        LockParam();
        if (!released)
            return false;
        ZeltoTraceEx(L"[CV2DParamSet]        Request Canceled\n");
        StartRenderSequence();
        ZeltoTraceEx(L"[CV2DParamSet] Notify MV_SHIFT_COMPONENT\n");
        for (int p = 0; p < page; ++p) {
            const int index = m_startIndex + p;
            CV2DParam* image = GetImage(index);
            if (image == nullptr)
                continue;
            if (singleCell)
                image->SetSelected(1);
            // Observers get the scroll's own id, repacked with the image's index and the cell it
            // now fills, so that each cell can be updated by itself.
            std::uint64_t packed = id;
            CVParamIDGen::SetParamID(packed, CVParamIDGen::FetchID(id), index);
            CVParamIDGen::SetViewID(packed, p);
            if (p == 0 && shiftDelay) {
                ZeltoTraceEx(L"Shift(%d, %d) \n", m_lastShiftFirst, m_startIndex);
                // Remembered as the image that the next delayed scroll waits for.
                m_lastShiftFirst = m_startIndex;
            }
            UnlockParam();
            Notify(packed);
            LockParam();
        }
        ZeltoTraceEx(L"[CV2DParamSet] MV_TITLE_PAGE_DISPLAY\n");
        int pagePair[2] = {m_pageA, m_pageB};
        UnlockParam();
        TellToolWindow(corbant::kFUToolPageOfImage, &m_startIndex, pagePair);
        LockParam();
    }
    // This also runs when the view itself did not move. Synchronised views receive the distance
    // asked for and not the corrected move, so they work out their own ends. Only id 10002 is
    // passed on, under the synced id, and quiet scrolls stay in this view.
    if (quiet == 0 && CVParamIDGen::FetchID(id) == 10002) {
        UnlockParam();
        int passed = distance;
        CV2DSyncManager::Instance().SyncAction(CVParamIDGen::GenID(L"2D", 0, corbant::kView2DSyncedScroll, -1), 0,
                                               &passed, this);
        LockParam();
    }
    return true;
}
