/*
 * Draws, on a cell, the recorded paths of tomography frames that refer to the image shown there,
 * and scrolls the view to the frame whose path equals the source view's. Control enters through
 * Update, from two sides: scout events (state variable 2) refresh the local repositories and
 * selections, while changes of the view's own image or frame are passed back to the scout manager.
 * Draw works from those local records, which m_csLock guards, and asks the manager just for its
 * display switches. ReloadScoutInfo has to run first, on the source event, because it sets
 * m_bActive, without which Draw returns at once.
 */
#include "view2d/VUIOPTScoutLine.h"

#include "api/config/VProperties.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/IVScoutManager.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VSubject.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/LayoutQueryIds.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/instance/VOPTScoutInfo.h"
#include "api/instance/VOphthalmicFrameLocation.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DView.h"

namespace vuioptscoutline {

constexpr int kSubjectParameters = 12;
constexpr int kSubjectStateVariables = 13;
constexpr unsigned int kEventSource = 10135;
constexpr unsigned int kEventImage = 10136;
constexpr unsigned int kEventOPTImage = 10153;
constexpr unsigned int kEventOtherMonitor = 10154;
constexpr unsigned int kImageShown = 10002;
constexpr unsigned int kFrameShown = 31061;
constexpr UINT kFrameSyncMessage = 4026;
constexpr UINT kSyncMessage = 4024;
constexpr UINT kCrossOutlineColour = 10207;
constexpr COLORREF kGrey = 0x7F7F7F;
// COLORREF keeps red in its lowest byte, then green, then blue, so 0x00FFFF is full red plus full
// green: yellow, not cyan.
constexpr COLORREF kYellow = 0x00FFFF;
constexpr COLORREF kLabel = 0x7FFF7F;

IVScoutManager* Scouts()
{
    return static_cast<IVScoutManager*>(GetHostViewerObject(corbant::kViewerScoutManager));
}

IVRelationManager* Relations()
{
    return static_cast<IVRelationManager*>(GetHostViewerObject(corbant::kViewerRelationManager));
}

// An answer of 2 from GetProperty means the value was read. With any other answer the fallback is
// returned, even if the call had already written something into value.
int Property2D(UINT id, int fallback)
{
    auto* manager = static_cast<IVPropertyManager*>(GetHostViewerObject(corbant::kViewerPropertyManager));
    CVProperties* properties = manager != nullptr ? manager->GetProperties(L"2D") : nullptr;
    int value = fallback;
    if (properties == nullptr || properties->GetProperty(id, &value, nullptr) != 2)
        return fallback;
    return value;
}

// Works like Property2D for the view's parameters. Index -1 addresses a value of the whole view,
// such as the first image; an index from 0 up addresses the value of one image.
int ParamInt(CV2DParamSet* set, unsigned int id, int index, int fallback)
{
    int value = fallback;
    if (set == nullptr || set->GetParam(CVParamIDGen::GenID(L"2D", 0, id, index), &value, nullptr) != 2)
        return fallback;
    return value;
}

// Folds three cases into one null answer: no frame, no ophthalmic location, and an empty path. The
// pointer leads into the frame's own location object, so it must not be kept beyond the use of
// that frame.
const std::vector<POINT>* PathOf(const CVDataFrameInfo* frame)
{
    const CVOphthalmicFrameLocation* location = frame != nullptr ? frame->GetOphthalmicFrameLocation() : nullptr;
    return location != nullptr && !location->GetReferenceCoordinates().empty() ? &location->GetReferenceCoordinates()
                                                                               : nullptr;
}

bool HasRecords(const CVOPTScoutInfoRepository& repository)
{
    return repository.GetCount() > 0;
}

} // namespace vuioptscoutline

CVUIOPTScoutLine::CVUIOPTScoutLine() : CVUIComponent(0) {}

CVUIOPTScoutLine::~CVUIOPTScoutLine()
{
    const std::lock_guard<std::recursive_mutex> lock(m_csLock);
    m_repSource.RemoveAll();
    m_repOther.RemoveAll();
    m_mapMonitorSelection.clear();
}

int CVUIOPTScoutLine::Show(int show)
{
    m_visible = show;
    return 2;
}

CV2DView* CVUIOPTScoutLine::RootView()
{
    return dynamic_cast<CV2DView*>(GetRoot());
}

// A root that is no CV2DView counts as a layout that is not by the manager. Draw, the scout events
// and IsCellFrameReferenced all depend on this answer.
bool CVUIOPTScoutLine::LayoutByManager()
{
    CV2DView* root = RootView();
    return root != nullptr && root->State().IsLayoutByManager() != 0;
}

CV2DParamSet* CVUIOPTScoutLine::ParamSet()
{
    CV2DView* root = RootView();
    return root != nullptr ? root->Geometry().GetRelatedParamSet() : nullptr;
}

// The relation manager is asked first; the unit bound to the parameter set serves when it names
// none. The result can still be null, so callers test it.
CVDataUnit* CVUIOPTScoutLine::DataUnit()
{
    IVRelationManager* relations = vuioptscoutline::Relations();
    auto* root = dynamic_cast<CVView*>(GetRoot());
    if (relations != nullptr && root != nullptr)
        if (auto* unit = dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)))
            return unit;
    CV2DParamSet* set = ParamSet();
    return set != nullptr ? set->GetBoundDataUnit() : nullptr;
}

// The parent's component id counts as a cell number only if that parent has a parent itself. A
// cell whose parent is the root therefore gets 0 and shows the view's first image.
int CVUIOPTScoutLine::CellNumber()
{
    auto* view = dynamic_cast<CVView*>(GetParent());
    return view != nullptr && view->GetParent() != nullptr ? view->GetComponentID() : 0;
}

CVDataFrameInfo* CVUIOPTScoutLine::FrameAt(CVDataUnit* unit, CV2DParamSet* set, int index)
{
    // A negative index has to be refused before the cast below: -1 would turn into 4294967295 as
    // an unsigned index.
    if (unit == nullptr || set == nullptr || index < 0)
        return nullptr;
    // In frame mode the index names a multi-frame image and a second parameter, stored per image,
    // names the frame within it. Otherwise the index alone selects the frame.
    if (vuioptscoutline::ParamInt(set, corbant::kView2DFrameMode, index, 0) != 0)
        return unit->GetFrameInfo(index, vuioptscoutline::ParamInt(set, corbant::kImage2DFrameIndex, index, 0));
    return unit->GetFrameInfo(static_cast<unsigned int>(index));
}

CVDataFrameInfo* CVUIOPTScoutLine::GetCellFrame()
{
    // The cell's image is the view's first image plus the cell number: with first image 8, cell 3
    // shows image 11.
    CV2DParamSet* set = ParamSet();
    return FrameAt(DataUnit(), set, vuioptscoutline::ParamInt(set, corbant::kView2DFirstImage, -1, 0) + CellNumber());
}

CVDataFrameInfo* CVUIOPTScoutLine::GetSourceFrame()
{
    // The source view's frame: the image the scout manager reports for its source unit.
    IVScoutManager* scouts = vuioptscoutline::Scouts();
    int index = -1;
    CVDataUnit* source = scouts != nullptr ? scouts->GetSourceImage(&index) : nullptr;
    if (source == nullptr || index < 0)
        return nullptr;
    return source->GetFrameInfo(static_cast<unsigned int>(index));
}

// Tells whether a stored record refers to the image in this cell, so that events redraw just the
// cells they concern. The source's records are looked up first; those of the other monitors count
// only while the focus image switch is 0, the same condition Draw applies to them.
int CVUIOPTScoutLine::IsCellFrameReferenced()
{
    CVDataFrameInfo* frame = LayoutByManager() ? GetCellFrame() : nullptr;
    CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    IVScoutManager* scouts = vuioptscoutline::Scouts();
    if (instance == nullptr)
        return 0;
    const CString sop = instance->GetSOPInstanceUID();
    // Frame indices start at 0 while the records are looked up by frame numbers starting at 1, so
    // frame index 0 is looked up as number 1.
    const int number = frame->GetFrameIndex() + 1;
    const std::lock_guard<std::recursive_mutex> lock(m_csLock);
    if (m_repSource.Lookup(instance->ViewState().GetFrameOfReferenceUID(), sop.GetString(), number) != nullptr)
        return 1;
    if (scouts != nullptr && scouts->GetFocusImage() == 0 &&
        m_repOther.Lookup(instance->ViewState().GetFrameOfReferenceUID(), sop.GetString(), number) != nullptr)
        return 1;
    return 0;
}

// Compares point by point in the stored order. The path (0,0), (10,5) therefore differs from
// (10,5), (0,0), although both cover the same line. Two empty paths do not count as equal, so
// frames without coordinates never match each other.
int CVUIOPTScoutLine::SameReferenceCoordinates(const std::vector<POINT>* first, const std::vector<POINT>* second)
{
    if (first == nullptr || second == nullptr || first->empty() || first->size() != second->size())
        return 0;
    for (size_t i = 0; i < first->size(); ++i)
        if ((*first)[i].x != (*second)[i].x || (*first)[i].y != (*second)[i].y)
            return 0;
    return 1;
}

void CVUIOPTScoutLine::ReloadScoutInfo()
{
    IVScoutManager* scouts = vuioptscoutline::Scouts();
    const std::lock_guard<std::recursive_mutex> lock(m_csLock);
    // Everything is emptied before the manager is consulted. Without a manager, a source unit or
    // its repository, no records of an earlier source can remain and m_bActive stays 0.
    m_repSource.RemoveAll();
    m_repOther.RemoveAll();
    m_mapMonitorSelection.clear();
    m_strSourceSOPInstanceUID.Empty();
    m_nSourceFrameNumber = 0;
    m_bActive = 0;
    if (scouts == nullptr)
        return;
    CVOPTScoutInfoRepository* source = scouts->GetSourceOPTRepository();
    if (scouts->GetSourceUnit() != nullptr && source != nullptr) {
        _SCOUT_CURRENT_INSTANCE current;
        // The selected image and frame are stored apart from the records: a later change of image
        // replaces just these two values and leaves the repository as it is.
        scouts->GetSourceSelection(&current);
        m_strSourceSOPInstanceUID = current.sopInstanceUID;
        m_nSourceFrameNumber = current.frameNo;
        m_repSource = *source;
    }
    CVOPTScoutInfoRepository* other = scouts->GetOtherOPTRepository();
    if (scouts->GetFocusImage() == 0 && other != nullptr) {
        if (IVScoutManager::FrameSelectionMap* selections = scouts->GetMonitorSelectionMap())
            m_mapMonitorSelection = *selections;
        m_repOther = *other;
    }
    // Has to come after both repositories are filled, since it is derived from them. Records on
    // either side are enough to let Draw run.
    m_bActive = vuioptscoutline::HasRecords(m_repSource) || vuioptscoutline::HasRecords(m_repOther) ? 1 : 0;
}

// Leaves the last selected pen in the device context, so the caller must put its own pen back. A
// path of n points gives n - 1 segments.
void CVUIOPTScoutLine::DrawPath(CDC* dc, CV2DParam& image, const CVOPTScoutInfo& record, CPen* pen, CPen* shadow)
{
    const CVOphthalmicFrameLocation& location = record.GetOPTFrameLocation();
    const IMAGE_ORIENTATION orientation = location.GetImageOrientation();
    const std::vector<POINT>& points = location.GetReferenceCoordinates();
    if ((orientation != IMAGE_ORIENTATION_LINEAR && orientation != IMAGE_ORIENTATION_NONLINEAR) || points.size() < 2)
        return;
    // Points are converted to view pixels before the shadow's offset is added, so the shadow lies
    // one pixel right and below at any zoom. The converted end of a segment serves as the start of
    // the next, which keeps the path joined.
    CPoint previous = image.ConvertImage2View(CPoint(points[0].x, points[0].y));
    for (size_t i = 1; i < points.size(); ++i) {
        const CPoint current = image.ConvertImage2View(CPoint(points[i].x, points[i].y));
        dc->SelectObject(shadow);
        dc->MoveTo(previous.x + 1, previous.y + 1);
        dc->LineTo(current.x + 1, current.y + 1);
        dc->SelectObject(pen);
        dc->MoveTo(previous.x, previous.y);
        dc->LineTo(current.x, current.y);
        previous = current;
    }
}

// Paints from least to most important, later lines covering earlier ones: grey for all records,
// yellow for the frames selected on other monitors, then the source's current frame. Answers 0 if
// nothing was painted and 2 otherwise; the label is painted even if no record refers to this
// image.
int CVUIOPTScoutLine::Draw(CDC* dc)
{
    using namespace vuioptscoutline;
    IVScoutManager* scouts = Scouts();
    CV2DParamSet* set = ParamSet();
    if (dc == nullptr || !LayoutByManager() || m_bActive == 0 || scouts == nullptr || scouts->GetScoutLine() == 0 ||
        set == nullptr)
        return 0;
    // The same sum as in GetCellFrame, so that the image used for the conversion and the frame
    // used for the lookup belong together.
    const int index = ParamInt(set, corbant::kView2DFirstImage, -1, 0) + CellNumber();
    CV2DParam* image = set->GetImage(index);
    CVDataFrameInfo* frame = GetCellFrame();
    CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    if (image == nullptr || instance == nullptr)
        return 0;
    const CString frameOfReference = instance->ViewState().GetFrameOfReferenceUID();
    const CString sop = instance->GetSOPInstanceUID();
    const int number = frame->GetFrameIndex() + 1;
    CPen grey(PS_DOT, 1, kGrey);
    CPen cross(PS_SOLID, 2, static_cast<COLORREF>(Property2D(kCrossOutlineColour, 255)));
    CPen yellow(PS_DOT, 1, kYellow);
    CPen shadow(PS_DOT, 1, RGB(0, 0, 0));
    // The pens are local objects, and GDI must not have a pen selected when it is destroyed. The
    // previous pen is kept here and selected again before the method ends.
    CPen* previousPen = dc->SelectObject(&grey);
    // Transparent mode leaves the gaps of the dotted pens and the ground of the label unpainted,
    // so the image stays visible through them.
    const int previousMode = dc->SetBkMode(TRANSPARENT);
    {
        const std::lock_guard<std::recursive_mutex> lock(m_csLock);
        // Looks up the entry for this frame of reference, image and frame number, and draws each
        // record in it. Images no record refers to have no entry and draw nothing.
        const auto all = [&](const CVOPTScoutInfoRepository& repository) {
            if (const auto* frames = repository.Lookup(frameOfReference, sop, number))
                for (const CVOPTScoutInfo* record : frames->GetAllScoutInfo())
                    if (record != nullptr)
                        DrawPath(dc, *image, *record, &grey, &shadow);
        };
        if (scouts->GetAllLines() != 0 && HasRecords(m_repSource))
            all(m_repSource);
        if (scouts->GetFocusImage() == 0 && HasRecords(m_repOther)) {
            if (scouts->GetAllLines() != 0)
                all(m_repOther);
            // The selection of a monitor narrows the lookup to one record. A monitor whose
            // selected frame does not refer to this image adds no line.
            for (const auto& [monitor, selection] : m_mapMonitorSelection)
                if (const CVOPTScoutInfo* record =
                        m_repOther.Lookup(frameOfReference, sop, number, selection.sopInstanceUID, selection.frameNo))
                    DrawPath(dc, *image, *record, &yellow, &shadow);
        }
        // Does not depend on the switch for all lines: with that switch off, this is the one path
        // of the source that is drawn.
        if (const CVOPTScoutInfo* record =
                m_repSource.Lookup(frameOfReference, sop, number, m_strSourceSOPInstanceUID, m_nSourceFrameNumber))
            DrawPath(dc, *image, *record, &cross, &shadow);
    }
    auto* view = dynamic_cast<CVUIComponent*>(GetParent());
    CRect rect = view != nullptr ? view->GetPosition() : GetPosition();
    const COLORREF previousText = dc->SetTextColor(kLabel);
    dc->DrawText(CString(L"Scout"), &rect, DT_CENTER);
    dc->SetTextColor(previousText);
    dc->SetBkMode(previousMode);
    dc->SelectObject(previousPen);
    return 2;
}

// Looks in the own unit for the first frame with the same reference path as the source's frame,
// and posts the distance to it. An answer of 0 means the cell stays where it is, and the callers
// then decide about a redraw.
int CVUIOPTScoutLine::SyncToSourceFrame()
{
    using namespace vuioptscoutline;
    IVScoutManager* scouts = Scouts();
    CVDataUnit* own = DataUnit();
    CVDataUnit* source = scouts != nullptr ? scouts->GetSourceUnit() : nullptr;
    CV2DView* root = RootView();
    CV2DParamSet* set = ParamSet();
    // The source view must not follow itself, which own == source rules out.
    if (own == nullptr || source == nullptr || own == source || root == nullptr || set == nullptr)
        return 0;
    auto* holder = dynamic_cast<CVView*>(GetParent());
    // While the cell or the whole view plays a cine, it is left alone; a move would interfere with
    // the running playback.
    if ((holder != nullptr && holder->GetCinePlayStatus() != 0) || root->GetCinePlayStatus() != 0)
        return 0;
    const int start = ParamInt(set, corbant::kView2DFirstImage, -1, 0);
    CVDataFrameInfo* mine = FrameAt(own, set, start + CellNumber());
    CVDataFrameInfo* theirs = GetSourceFrame();
    const std::vector<POINT>* path = PathOf(theirs);
    CVDataInstanceInfo* theirInstance = theirs != nullptr ? theirs->GetParentInstance() : nullptr;
    if (mine == nullptr || theirs == nullptr || mine == theirs || path == nullptr || theirInstance == nullptr)
        return 0;
    // Paths are compared within one study only: other studies' coordinates are another
    // examination's.
    if (own->GetBaseStudy() != source->GetBaseStudy())
        return 0;
    // Equal coordinates mean the same place only within one frame of reference, so candidates with
    // a different UID are passed over before their paths are compared.
    const CString frameOfReference = theirInstance->ViewState().GetFrameOfReferenceUID();
    const bool folded = own->IsFolded() != 0;
    int found = -1;
    int foundFrame = 0;
    for (unsigned int k = 0; k < static_cast<unsigned int>(own->GetNumOfInstance()) && found < 0; ++k) {
        // A folded unit shows each multi-frame image frame by frame: its frames are searched.
        if (folded) {
            CVDataInstanceInfo* instance = own->GetInstanceInfo(k);
            if (instance == nullptr || frameOfReference != instance->ViewState().GetFrameOfReferenceUID())
                continue;
            for (int n = 0; n < instance->GetFrameCount() && found < 0; ++n)
                if (SameReferenceCoordinates(PathOf(instance->GetFrameInfo(n)), path) != 0) {
                    // For a folded unit the match takes two numbers, the image and the frame
                    // within it. For other units k alone identifies the frame and foundFrame stays
                    // 0.
                    found = static_cast<int>(k);
                    foundFrame = n;
                }
            continue;
        }
        CVDataFrameInfo* frame = own->GetFrameInfo(k);
        CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
        if (instance != nullptr && frameOfReference == instance->ViewState().GetFrameOfReferenceUID() &&
            SameReferenceCoordinates(PathOf(frame), path) != 0)
            found = static_cast<int>(k);
    }
    if (found < 0)
        return 0;
    IVRelationManager* relations = Relations();
    CVWnd* window = relations != nullptr ? relations->GetWnd(root, 0) : nullptr;
    // PostMessage returns without waiting, so the view moves later, when its window handles the
    // message. The distance counts from the view's first image, not from this cell: found 14 with
    // first image 10 sends 4, and found 7 sends -3.
    if (window != nullptr && window->GetSafeHwnd() != nullptr) {
        if (folded) {
            window->PostMessage(kFrameSyncMessage, static_cast<WPARAM>(found - start), static_cast<LPARAM>(foundFrame));
        } else {
            const std::uint64_t packed = CVParamIDGen::GenID(L"2D", 0, kImageShown, -1);
            window->PostMessage(kSyncMessage, static_cast<WPARAM>(static_cast<std::uint32_t>(packed)),
                                static_cast<LPARAM>(found - start));
        }
    }
    return 2;
}

// A hidden window or one without a handle is skipped. Otherwise the whole client area is marked
// for painting, since a path may run anywhere in the cell.
void CVUIOPTScoutLine::InvalidateRoot()
{
    IVRelationManager* relations = vuioptscoutline::Relations();
    CV2DView* root = RootView();
    CVWnd* window = relations != nullptr && root != nullptr ? relations->GetWnd(root, 0) : nullptr;
    if (window != nullptr && window->GetSafeHwnd() != nullptr && window->IsWindowVisible())
        window->Invalidate(TRUE);
}

// State variable 2 holds a packed id, from which FetchID takes the event number. The answer is 2
// in one case only: after a change of source, when the cell did not have to move and its image is
// referenced. The other events invalidate the window themselves and answer 0.
int CVUIOPTScoutLine::OnScoutEvent(IVScoutManager* scouts)
{
    using namespace vuioptscoutline;
    auto* states = static_cast<CVStateVariablesManager*>(GetHostViewerObject(corbant::kViewerStateVariablesManager));
    unsigned int event = 0;
    if (states != nullptr)
        states->GetParam(2, &event, nullptr);
    switch (CVParamIDGen::FetchID(event)) {
    case kEventSource:
        if (!LayoutByManager()) {
            const std::lock_guard<std::recursive_mutex> lock(m_csLock);
            m_repSource.RemoveAll();
            m_repOther.RemoveAll();
            return 0;
        }
        // The records must be reloaded before the next two calls: IsCellFrameReferenced searches
        // the repositories filled here.
        ReloadScoutInfo();
        if (SyncToSourceFrame() == 2)
            return 0;
        return IsCellFrameReferenced() != 0 ? 2 : 0;
    case kEventImage:
    case kEventOPTImage: {
        if (!LayoutByManager())
            return 0;
        {
            // A change of image within the same source keeps the repositories and replaces the
            // selection. The current monitor's entry in the map is updated too, but not for a
            // negative index, which names no monitor.
            _SCOUT_CURRENT_INSTANCE current;
            scouts->GetSourceSelection(&current);
            const std::lock_guard<std::recursive_mutex> lock(m_csLock);
            m_strSourceSOPInstanceUID = current.sopInstanceUID;
            m_nSourceFrameNumber = current.frameNo;
            const int monitor = scouts->GetCurrentMonitorIndex();
            if (monitor >= 0)
                m_mapMonitorSelection[monitor] = {monitor, current.sopInstanceUID, current.frameNo};
        }
        // If the cell was told to move, no repaint is requested here. Otherwise the window is
        // repainted if the image is referenced, because the highlighted path has changed.
        if (SyncToSourceFrame() != 2 && IsCellFrameReferenced() != 0)
            InvalidateRoot();
        return 0;
    }
    case kEventOtherMonitor: {
        // Touches the entry of the notifying monitor alone; the source's selection and the records
        // stay as they are.
        const int monitor = scouts->GetNotifyingMonitor();
        _VM_SCOUT_FRAME_SEL_INFO selection;
        if (!LayoutByManager() || monitor < 0 || scouts->GetMonitorSelection(monitor, &selection) == 0)
            return 0;
        {
            const std::lock_guard<std::recursive_mutex> lock(m_csLock);
            m_mapMonitorSelection[monitor] = selection;
        }
        if (IsCellFrameReferenced() != 0)
            InvalidateRoot();
        return 0;
    }
    default:
        return 0;
    }
}

// Scout events go to OnScoutEvent; changes of the shown image or frame are reported to the
// manager. The report answers 0, as it changes nothing that this cell draws.
int CVUIOPTScoutLine::Update(CVSubject* subject, std::uint64_t packedId)
{
    using namespace vuioptscoutline;
    IVScoutManager* scouts = Scouts();
    if (subject == nullptr || DataUnit() == nullptr || Relations() == nullptr || scouts == nullptr)
        return 0;
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    const int kind = subject->GetSubjectType();
    if (kind == kSubjectStateVariables && id == 2)
        return OnScoutEvent(scouts);
    if (kind != kSubjectParameters || (id != kImageShown && id != kFrameShown))
        return 0;
    CVDataUnit* own = DataUnit();
    const bool isSource = scouts->GetSourceUnit() == own;
    CVDataFrameInfo* frame = GetCellFrame();
    CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    _SCOUT_CURRENT_INSTANCE shown;
    if (instance != nullptr) {
        shown.sopInstanceUID = instance->GetSOPInstanceUID();
        shown.frameNo = frame->GetFrameIndex() + 1;
    }
    if (!LayoutByManager()) {
        // Outside a layout by the manager, just the source view reports, and only for a changed
        // frame while the scout state is on.
        if (id == kFrameShown && scouts->GetScoutState() != 0 && isSource)
            scouts->SetSourceSelection(&shown, 1);
        return 0;
    }
    if (id == kImageShown && isSource)
        return 0;
    bool relevant = false;
    {
        const std::lock_guard<std::recursive_mutex> lock(m_csLock);
        // A view that is not the source reports only if the other monitors' records are in use.
        // The lock is released before the manager is called below.
        relevant = (isSource && HasRecords(m_repSource)) || (scouts->GetFocusImage() == 0 && HasRecords(m_repOther));
    }
    if (!relevant)
        return 0;
    if (isSource) {
        scouts->SetSourceSelection(&shown, 1);
        return 0;
    }
    // Stays -1 if there is no layout manager or window, and then no selection is reported. The
    // window handle goes in through the pointer that is passed along with the query.
    int monitor = -1;
    IVLayoutManager* layout = static_cast<IVLayoutManager*>(GetHostViewerObject(corbant::kViewerLayoutManager));
    IVRelationManager* relations = Relations();
    CVWnd* window = relations != nullptr ? relations->GetWnd(RootView(), 0) : nullptr;
    if (layout != nullptr && window != nullptr) {
        HWND handle = window->GetSafeHwnd();
        layout->GetValue(corbant::kQueryVirtualMonitorOfWindow, &monitor, &handle);
    }
    if (monitor >= 0) {
        const _VM_SCOUT_FRAME_SEL_INFO selection{monitor, shown.sopInstanceUID, shown.frameNo};
        scouts->SetMonitorSelection(&selection, 1);
    }
    return 0;
}
