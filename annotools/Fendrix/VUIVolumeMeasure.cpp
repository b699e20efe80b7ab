/*
 * Runs the non-drawing side of a tool that measures three diameters on 2D images and turns them
 * into a volume. Window points are converted to image points through the view's parameters,
 * measured in cm, and stored in the viewer-wide manager under its current id. The volume is then
 * worked out from the record read back from that manager, so each length has to be stored before
 * it is computed. Key, double-click and state-change handlers remove measurements or switch the
 * manager on and off. Line, font and box settings go to the settings XML and then to the manager.
 */
#include "Fendrix/VUIVolumeMeasure.h"

#include "Fendrix/AnnotateMenuIds.h"
#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VDlgAnnotateProperty.h"
#include "Fendrix/VROICellData.h"
#include "Fendrix/VRegionCalManager.h"
#include "Fendrix/VUIAnnotatePopupMenu.h"
#include "Ylvane/HostObjectIds.h"
#include "api/config/VProperties.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/ActionGroupIds.h"
#include "api/framework/IVParameter.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VStateVariables.h"
#include "api/framework/VSubject.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/IVVolumeMeasureManager.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VMeasureCalculator.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "ui/Menu.h"
#include "ui/PopupMenu.h"
#include "ui/User.h"

namespace vuivolumemeasure {

constexpr unsigned int kMenuId = 1096;
// The virtual-key code of the Delete key, compared with the key that KeyDown receives.
constexpr unsigned int kDeleteKey = 46;
// The id of the "OPTION" property that lets a double click on a measurement remove it; DClick
// takes it as off when it cannot be read.
constexpr unsigned int kDoubleClickDeletes = 12022;

// Marks a point that has no position yet. Reset puts it in all stored points, and UnsetLine in
// both window ends of one diameter.
const CVPoint3D<double> kUnset(-1, -1, -1);

IVRelationManager* Relations()
{
    return static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
}

// The state variables are found by the view's state name, so views with the same name get the same
// lookup. Null when there is no manager or no view.
CVStateVariables* GroupOf(CVView* view)
{
    auto* states = static_cast<CVStateVariablesManager*>(GetViewerObjectUI1(corbant::kViewerStateVariablesManager));
    return states != nullptr && view != nullptr ? states->GetStateVariable(view->GetStateName()) : nullptr;
}

// True when the view's current action group and the tool within it both match. Parameter 1 yields
// the pair in one call, and a result other than 2 counts as no match, so a failed read cannot pass
// as an active tool.
bool ToolIs(CVView* view, unsigned int group, unsigned int tool)
{
    CVStateVariables* states = GroupOf(view);
    unsigned int current = 0;
    unsigned int state = 0;
    if (states == nullptr || states->GetParam(1, &current, &state) != 2)
        return false;
    return current == group && state == tool;
}

// The menu of a finished measurement; the built-in table stands in where no resource holds it.
HMENU LoadVolumeMenu()
{
    if (HMENU loaded = ::LoadMenuW(GetFendrixInstance(), MAKEINTRESOURCEW(kMenuId)))
        return loaded;
    // The popup hangs under a bar because ShowContextMenu takes submenu 0 of whatever it gets, so
    // the table must have that nesting. Destroying the bar destroys the popup with it; the caller
    // owns the returned handle.
    HMENU bar = ::CreateMenu();
    HMENU popup = ::CreatePopupMenu();
    ::AppendMenuW(popup, MF_STRING, annotatemenu::kVolumeShowDialog, L"Show Dialog");
    ::AppendMenuW(popup, MF_STRING, annotatemenu::kVolumeDelete, L"Delete");
    ::AppendMenuW(popup, MF_STRING, annotatemenu::kVolumeDeleteAll, L"Delete All");
    ::AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(popup, MF_STRING, annotatemenu::kVolumeProperties, L"Properties...");
    ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), L"");
    return bar;
}

// Writes one axis as value, points and image key. A value of 4.2 with points (10, 20) and (30, 40)
// gives "4.2000 at 10.000 20.000 30.000 40.000 on " and the key, or "-" for an empty key. The
// caller passes 2 points for a diameter and 1 for the volume, whose single point is the box
// position.
CString AxisTrace(const _VOLUME_MEASURE_AXIS& axis, int points)
{
    CString text;
    text.Format(L"%.4f at", axis.value);
    for (int i = 0; i < points; ++i) {
        CString point;
        point.Format(L" %.3f %.3f", axis.points[i].x, axis.points[i].y);
        text += point;
    }
    return text + L" on " + (axis.instanceKey.IsEmpty() ? CString(L"-") : axis.instanceKey);
}

} // namespace vuivolumemeasure

void CVUIVolumeMeasure::TraceRecord(const _VOLUME_MEASURE& m)
{
    using vuivolumemeasure::AxisTrace;
    // The GetString pointers refer to temporaries that live until the end of this full statement,
    // so the call must stay one expression.
    ZeltoTraceEx(L"[CVUIVolumeMeasure] %s mode %d | L %s | H %s | W %s | volume %s | study %s\n", m.id.GetString(),
                 m.mode, AxisTrace(m.length, 2).GetString(), AxisTrace(m.height, 2).GetString(),
                 AxisTrace(m.width, 2).GetString(), AxisTrace(m.volume, 1).GetString(), m.studyKey.GetString());
}

namespace vuivolumemeasure {

// Returns the named child, creating it when absent. A new node is also registered with the setting
// manager under its parent's name. The result is null when appending fails, and SaveXML tests for
// that.
IXMLDOMNodePtr ChildOrAppended(IXSettingManager* settings, const IXMLDOMNodePtr& parent, LPCWSTR parentName,
                               LPCWSTR name)
{
    IXMLDOMNodePtr node = SelectSingleNode(parent, name);
    if (node)
        return node;
    node = AppendChildElement(parent, name, CString(), 0);
    if (node)
        settings->SetSettingNode(parentName, name, node);
    return node;
}

} // namespace vuivolumemeasure

CVUIVolumeMeasure::CVUIVolumeMeasure(CVView* view) : CVUIComponent(0), m_view(view)
{
    // Sets all points to the unset mark and the status to 0. Inside a constructor this runs this
    // class's Reset, even when a derived object is being built.
    Reset();
}

// Defined here and not in the header, because the header only forward-declares CVRegionCalManager
// and unique_ptr needs the complete type to delete it.
CVUIVolumeMeasure::~CVUIVolumeMeasure() = default;

// ---- links ----

IVVolumeMeasureManager* CVUIVolumeMeasure::Manager() const
{
    // Looked up again at each use and not cached; the result can be null, and callers test it.
    return static_cast<IVVolumeMeasureManager*>(GetViewerObjectUI1(corbant::kViewerVolumeMeasureManager));
}

CVView* CVUIVolumeMeasure::RootView()
{
    return dynamic_cast<CVView*>(GetRoot());
}

CVWnd* CVUIVolumeMeasure::ViewWindow()
{
    IVRelationManager* relations = vuivolumemeasure::Relations();
    CVView* root = RootView();
    return relations != nullptr && root != nullptr ? relations->GetWnd(root, 0) : nullptr;
}

// Gives the view's parameter set and, through imageIndex, the index of the image in the tool's
// cell. With a first shown image of 12 and a parent component id of 3 the index is 15. Without a
// relation manager, root view or parameter set the result is null and the index -1.
IVParameter* CVUIVolumeMeasure::Parameters(int& imageIndex)
{
    IVRelationManager* relations = vuivolumemeasure::Relations();
    CVView* root = RootView();
    IVParameter* params = relations != nullptr && root != nullptr ? relations->GetParamSet(root, 0) : nullptr;
    imageIndex = -1;
    if (params == nullptr)
        return nullptr;
    CString unit;
    root->GetFUName(unit);
    int first = 0;
    params->GetParam(CVParamIDGen::GenID(unit, root->GetFUIndex(), corbant::kView2DFirstImage, -1), &first, nullptr);
    // The cell the tool sits in (its parent) counts from the view's first shown image.
    imageIndex = first + (GetParent() != nullptr ? GetParent()->GetComponentID() : 0);
    return params;
}

// Shared body of both point conversions. The parameter id carries the image index, so the
// conversion belongs to the image in this tool's cell. The input goes in through the last argument
// of GetParam and the result comes back through the middle one. A unit other than "2D" gives (0,
// 0, 0), which is a valid-looking position and not the unset mark.
CVPoint3D<double> CVUIVolumeMeasure::Convert(unsigned int param, const CVPoint3D<double>& point)
{
    int index = -1;
    IVParameter* params = Parameters(index);
    CString unit;
    if (params == nullptr || RootView() == nullptr)
        return CVPoint3D<double>(0, 0, 0);
    RootView()->GetFUName(unit);
    if (unit != L"2D")
        return CVPoint3D<double>(0, 0, 0);
    double in[3] = {point.x, point.y, point.z};
    double out[3] = {0, 0, 0};
    params->GetParam(CVParamIDGen::GenID(CString(), 0, param, index), out, in);
    return CVPoint3D<double>(out[0], out[1], out[2]);
}

// Takes a window point and returns an image point; VP2IP is the reverse. Go by the parameter
// constant when choosing between the two.
CVPoint3D<double> CVUIVolumeMeasure::IP2VP(const CVPoint3D<double>& point)
{
    return Convert(corbant::kImage2DViewToImage, point);
}

CVPoint3D<double> CVUIVolumeMeasure::VP2IP(const CVPoint3D<double>& point)
{
    return Convert(corbant::kImage2DImageToView, point);
}

// Parameters is called here just for the image index; when the view has no parameters the cell
// lookup gets -1. The series and instance getters below work the same way.
CString CVUIVolumeMeasure::GetStudyKey()
{
    int index = -1;
    Parameters(index);
    return CVROICellData(RootView(), index).StudyKey();
}

CString CVUIVolumeMeasure::GetSeriesKey()
{
    int index = -1;
    Parameters(index);
    return CVROICellData(RootView(), index).SeriesKey();
}

CString CVUIVolumeMeasure::GetInstanceKey()
{
    int index = -1;
    Parameters(index);
    return CVROICellData(RootView(), index).InstanceKey();
}

// Takes the UID from the shown instance's parent series, a second source beside GetSeriesKey;
// UpdateCursor treats the cell as having no series only when both are empty.
CString CVUIVolumeMeasure::GetModifiedSeriesUID()
{
    int index = -1;
    Parameters(index);
    CVDataInstanceInfo* instance = CVROICellData(RootView(), index).Instance();
    CVDataSeriesInfo* series = instance != nullptr ? instance->GetParentSeries() : nullptr;
    return series != nullptr ? series->GetSeriesUID(0, -1) : CString();
}

CString CVUIVolumeMeasure::GetInstanceUID()
{
    int index = -1;
    Parameters(index);
    CVDataInstanceInfo* instance = CVROICellData(RootView(), index).Instance();
    return instance != nullptr ? instance->GetSOPInstanceUID() : CString();
}

void CVUIVolumeMeasure::ReDrawView()
{
    if (CVView* root = RootView())
        root->ReDrawView(-1);
}

// ---- states ----

int CVUIVolumeMeasure::IsValidToolState()
{
    return vuivolumemeasure::ToolIs(RootView(), kToolGroup, kVolumeTool) ? 2 : 0;
}

// Tells whether the pointer tool is active, which UpdateCursor requires before it shows a handle
// cursor.
int CVUIVolumeMeasure::IsSelectStatus()
{
    // The view the tool was made for, or the one it was added to.
    CVView* view = m_view != nullptr ? dynamic_cast<CVView*>(m_view->GetRoot()) : RootView();
    return vuivolumemeasure::ToolIs(view, corbant::kActionGroupView, corbant::kViewToolPointer) ? 1 : 0;
}

int CVUIVolumeMeasure::IsEnableFromProperty()
{
    CVView* root = RootView();
    // The show-annotation parameter counts in the "2D" state only; elsewhere, or without a root
    // view, the tool stays enabled. In 2D a missing parameter set disables it, and the flag starts
    // at 1 in case the read leaves it alone.
    if (root == nullptr || root->GetStateName() != L"2D")
        return 1;
    int index = -1;
    IVParameter* params = Parameters(index);
    if (params == nullptr)
        return 0;
    int shown = 1;
    params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kView2DShowAnnotation, -1), &shown, nullptr);
    return shown;
}

// Leaves value untouched when the manager or the option set is missing, so the caller must set its
// default first, as DClick does with 0.
void CVUIVolumeMeasure::ReadOption(unsigned int id, int& value)
{
    auto* properties = static_cast<IVPropertyManager*>(GetViewerObjectUI1(corbant::kViewerPropertyManager));
    CVProperties* options = properties != nullptr ? properties->GetProperties(L"OPTION") : nullptr;
    if (options != nullptr)
        options->GetProperty(id, &value, nullptr);
}

void CVUIVolumeMeasure::UpdateCursor()
{
    CVView* root = RootView();
    CVWnd* window = ViewWindow();
    if (root == nullptr || window == nullptr)
        return;
    // Tested before the tool state, so a cell without a series gets this cursor even while the
    // volume tool is active.
    if (GetSeriesKey().IsEmpty() && GetModifiedSeriesUID().IsEmpty()) {
        window->ChangeMouseCursor(336, GetFendrixInstance());
        return;
    }
    IVVolumeMeasureManager* manager = Manager();
    if (manager == nullptr)
        return;
    if (IsValidToolState() != 0) {
        root->SetCursorFlag(1);
        // With the volume tool active, the cursor depends on whether the manager's measurement
        // panel is showing.
        window->ChangeMouseCursor(manager->IsShowVolumeMeasureDlg() != 0 ? 1072 : 30019, GetFendrixInstance());
        return;
    }
    // Handle cursors apply only in status 0 or 4 and with a hit under the mouse. The cursor itself
    // changes only under the pointer tool, with one shape for the value box and another for the
    // line ends.
    if (m_hitCode != 0 && (m_status == 0 || m_status == 4)) {
        root->SetCursorFlag(1);
        if (IsSelectStatus() != 0)
            window->ChangeMouseCursor(m_hitCode == kHitBox ? 319 : 317, GetFendrixInstance());
    }
}

// ---- ultrasound regions ----

int CVUIVolumeMeasure::InitializeUSCalibration()
{
    // Builds the region list for the shown image and returns 1, or returns 0 when the data, the
    // "US" modality or the calibration records are lacking. A return of 0 leaves m_regions as it
    // was.
    int index = -1;
    IVParameter* params = Parameters(index);
    IVRelationManager* relations = vuivolumemeasure::Relations();
    CVView* root = RootView();
    auto* unit =
        relations != nullptr && root != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)) : nullptr;
    if (params == nullptr || unit == nullptr || index < 0)
        return 0;
    CVDataInstanceInfo* instance = CVROICellData(root, index).Instance();
    CVDataSeriesInfo* series = unit->GetVolumeSeriesInfo();
    // The data unit's own series comes first; the shown instance's parent stands in when the unit
    // has none.
    if (series == nullptr && instance != nullptr)
        series = instance->GetParentSeries();
    if (series == nullptr || series->GetModality() != L"US")
        return 0;
    if (instance == nullptr || instance->GetRegionCalCount() == 0)
        return 0;
    // The callback turns image points into window points, since GetCaliInfo looks regions up by a
    // window position. It captures this tool, so the list must not outlive it.
    m_regions = std::make_unique<CVRegionCalManager>([this](const CVPoint3D<double>& point) { return VP2IP(point); });
    for (int i = 0; i < instance->GetRegionCalCount(); ++i)
        if (const _REGION_CALIBRATION* record = instance->GetRegionCalInfo(i))
            m_regions->Add(*record);
    return 1;
}

void CVUIVolumeMeasure::SetRegions(std::unique_ptr<CVRegionCalManager> regions)
{
    m_regions = std::move(regions);
}

int CVUIVolumeMeasure::GetCaliInfo(POINT point)
{
    // Cleared before the lookup, so a point outside all regions leaves no units or scales from an
    // earlier one.
    m_unitX.Empty();
    m_unitY.Empty();
    m_scaleX = m_scaleY = 0.0F;
    m_regionRect.SetRectEmpty();
    const CRegionCal* region = m_regions != nullptr ? m_regions->GetRegionAt(point) : nullptr;
    if (region == nullptr)
        return 0;
    m_unitX = CVRegionCalManager::GetUnitString(region->unitX);
    m_scaleX = region->deltaX;
    // The Y unit and scale are filled only when they differ in unit from X. An empty m_unitY with
    // a scale of 0 therefore means that Y has the same unit as X, not that Y is uncalibrated.
    if (region->unitX != region->unitY) {
        m_unitY = CVRegionCalManager::GetUnitString(region->unitY);
        m_scaleY = region->deltaY;
    }
    m_regionRect = CRect(region->windowRect[0], region->windowRect[1], region->windowRect[2], region->windowRect[3]);
    return 1;
}

// ---- values ----

double CVUIVolumeMeasure::CalculateVolumeValue(const _VOLUME_MEASURE& record, int mode)
{
    // With L 4, H 3 and W 2 cm, mode 0 gives 4 * 3 * 2 * 0.52 = 12.48 cc, mode 1 gives 4 * 2 * 2 *
    // 0.52 = 8.32 using W twice in place of H, and mode 2 gives 24 * 0.71 = 17.04. The factor 0.52
    // is pi / 6 rounded. A length still at 0 makes the volume 0, except H in mode 1.
    const double l = record.length.value;
    const double h = record.height.value;
    const double w = record.width.value;
    switch (mode) {
    case 0:
        return l * h * w * 0.52;
    case 1:
        return l * w * w * 0.52;
    case 2:
        return l * h * w * 0.71;
    default:
        return 0.0;
    }
}

bool CVUIVolumeMeasure::GetMeasureValue(const CVPoint3D<double> points[2], int inImage, double& length)
{
    auto* calculator = static_cast<CVMeasureCalculator*>(GetViewerObjectUI1(corbant::kViewerMeasureCalculator));
    CVView* root = RootView();
    // Zeroed first, so a caller that ignores a false result reads 0 and not a stale length.
    length = 0.0;
    if (calculator == nullptr || root == nullptr)
        return false;
    CVPoint3D<double> image[2] = {points[0], points[1]};
    // The calculator is given image points, so window points are converted first; passing image
    // points with inImage 0 would convert them twice.
    if (inImage == 0) {
        image[0] = IP2VP(points[0]);
        image[1] = IP2VP(points[1]);
    }
    double measured = 0.0;
    const int result = calculator->MeasureLine(static_cast<unsigned int>(root->GetRelationID()),
                                               GetParent() != nullptr ? GetParent()->GetComponentID() : 0, image,
                                               &measured, m_calibrated);
    // A failed measurement is no length: it must not be shown or stored as 0 cm.
    if (result == 0)
        return false;
    // Calibrated lengths are multiplied by the region's X scale: 200 at 0.02 gives 4 cm. Otherwise
    // the result is taken as millimetres, so 42 becomes 4.2 cm.
    length = m_calibrated != 0 ? measured * m_scaleX : measured * 0.1;
    return true;
}

// Lines are numbered L 0, H 1, W 2, and any other number yields the width, so callers check the
// range first.
const _VOLUME_MEASURE_AXIS& CVUIVolumeMeasure::Axis(const _VOLUME_MEASURE& record, int line) const
{
    return line == 0 ? record.length : (line == 1 ? record.height : record.width);
}

_VOLUME_MEASURE_AXIS& CVUIVolumeMeasure::Axis(_VOLUME_MEASURE& record, int line)
{
    return line == 0 ? record.length : (line == 1 ? record.height : record.width);
}

// Sends one part of the current measurement to the manager: 0 to 2 for L, H and W, 3 for the
// volume. The record holds just that part besides its keys and mode, and the part number tells the
// manager which one is meant. Returns -1 without a manager or series key, and 2 both when stored
// and when no measurement is current.
int CVUIVolumeMeasure::AddVolumeMeasurePoint(int part)
{
    IVVolumeMeasureManager* manager = Manager();
    if (manager == nullptr)
        return -1;
    const CString id = manager->GetCurID();
    if (id.IsEmpty())
        return 2;
    _VOLUME_MEASURE record;
    record.id = id;
    record.mode = m_formulaMode;
    record.studyKey = GetStudyKey();
    record.seriesKey = GetSeriesKey();
    if (record.seriesKey.IsEmpty())
        return -1;
    const CString instance = GetInstanceKey();
    // Values are kept L, W, H.
    static constexpr int kValueOfLine[3] = {0, 2, 1};
    if (part >= 0 && part <= 2) {
        _VOLUME_MEASURE_AXIS& axis = Axis(record, part);
        axis.instanceKey = instance;
        axis.value = m_values[kValueOfLine[part]];
        // Image points are stored, not window points, so the line keeps its place on the image.
        // They must be up to date in m_imagePoints before this call.
        axis.points[0] = m_imagePoints[part * 2];
        axis.points[1] = m_imagePoints[part * 2 + 1];
    } else if (part == 3) {
        record.volume.instanceKey = instance;
        record.volume.value = m_values[3];
        record.volume.points[0] = m_textImage;
    }
    manager->SetVolumeMeasureValue(&record, part);
    return 2;
}

// Clears just the window ends; the image points of the line stay.
void CVUIVolumeMeasure::UnsetLine(int line)
{
    m_viewPoints[line * 2] = m_viewPoints[line * 2 + 1] = vuivolumemeasure::kUnset;
}

// Called when an end has been placed. It measures the line that the status says is complete,
// stores it, and recomputes the volume when the status calls for that. measured turns false only
// when the length could not be measured; nothing is stored then and the line is unset.
void CVUIVolumeMeasure::UpdateMeasureValue(int line, int mode, bool& measured)
{
    measured = true;
    IVVolumeMeasureManager* manager = Manager();
    if (manager == nullptr)
        return;
    m_currentId = manager->GetCurID();
    const CString study = GetStudyKey();
    const CString series = GetSeriesKey();
    static constexpr int kValueOfLine[3] = {0, 2, 1};
    const int st = m_status;
    // Each diameter has two completing statuses, the second being 7 higher: L 7 and 14, H 9 and
    // 16, W 11 and 18. Mode 1 uses no H, so its statuses measure nothing there. A line number that
    // does not fit the status is skipped as well.
    const bool ends[3] = {st == 7 || st == 14, mode != 1 && (st == 9 || st == 16), st == 11 || st == 18};
    if (line >= 0 && line <= 2 && ends[line]) {
        double length = 0.0;
        const CVPoint3D<double> points[2] = {m_viewPoints[line * 2], m_viewPoints[line * 2 + 1]};
        measured = GetMeasureValue(points, 0, length);
        if (!measured) {
            UnsetLine(line);
            return;
        }
        m_values[kValueOfLine[line]] = length;
        manager->SetVolumeValueToDlg(length, line);
        AddVolumeMeasurePoint(line);
        // W keeps its window ends for now, because the text anchor below is taken from its second
        // end; it is unset after that.
        if (line != 2)
            UnsetLine(line);
    }
    // Statuses 7 and 9 stop here, as later diameters are still to be drawn. 11 completes the set,
    // while 14, 16 and 18 recompute an existing volume from one new length and the two stored
    // ones.
    if (st != 11 && st != 14 && st != 16 && st != 18)
        return;
    _VOLUME_MEASURE record;
    // Reads back the record, which must already include the length stored above; reading it
    // earlier would compute the volume from the old value.
    if (manager->GetCurrentVolumeMeasure(study, series, m_currentId, record) == 0)
        return;
    m_values[3] = CalculateVolumeValue(record, mode);
    manager->SetVolumeValueToDlg(m_values[3], 3);
    // After W the value box goes to W's second end, and after L or H it keeps the stored image
    // position, converted to the window. In both cases m_textImage is derived from the anchor, and
    // AddVolumeMeasurePoint sends it for part 3.
    const bool fromW = st == 11 || st == 18;
    m_textAnchor =
        fromW ? CVPoint3D<double>(m_viewPoints[kWEnd].x, m_viewPoints[kWEnd].y, 0) : VP2IP(record.volume.points[0]);
    m_textWork = m_textAnchor;
    m_textImage = IP2VP(m_textAnchor);
    if (fromW) {
        AddVolumeMeasurePoint(3);
    } else {
        // A redrawn L or H leaves the box where it was, on its image.
        record.volume.value = m_values[3];
        manager->SetVolumeMeasureValue(&record, 3);
    }
    UnsetLine(2);
    // Read again so that the trace shows the volume and box position just stored and not the copy
    // fetched before them.
    if (manager->GetCurrentVolumeMeasure(study, series, m_currentId, record) != 0)
        TraceRecord(record);
}

// ---- the appearance ----

void CVUIVolumeMeasure::GetProperties(_ANNOTATE_PROPERTY_LINE* line, _ANNOTATE_PROPERTY_FONT* font,
                                      _ANNOTATE_PROPERTY_FILL* fill, _ANNOTATE_PROPERTY_TEXTBOX* box)
{
    // Refreshes the members from the manager, so an appearance changed elsewhere is picked up;
    // without a manager the tool's last values are returned. Each pointer may be null.
    if (IVVolumeMeasureManager* manager = Manager())
        manager->GetProperties2(&m_line, &m_font, &m_fill, &m_box);
    // Marks the fill as not applicable to this tool; none of its other fields are written.
    if (fill != nullptr)
        fill->applicable = 0;
    if (line != nullptr)
        *line = m_line;
    if (font != nullptr)
        *font = m_font;
    if (box != nullptr)
        *box = m_box;
}

void CVUIVolumeMeasure::SetProperties(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                                      const _ANNOTATE_PROPERTY_FILL* /*fill*/, const _ANNOTATE_PROPERTY_TEXTBOX* box)
{
    // A null pointer leaves that part of the appearance as it is. The fill argument is ignored.
    if (line != nullptr)
        m_line = *line;
    if (font != nullptr)
        m_font = *font;
    if (box != nullptr)
        m_box = *box;
    SaveXML();
    ReDrawView();
}

CString CVUIVolumeMeasure::FormatLineSetting(const _ANNOTATE_PROPERTY_LINE& line)
{
    // Colour 255, style 0 and width 2 give "255/0/2".
    CString text;
    text.Format(L"%d/%d/%d", line.colour, line.style, line.width);
    return text;
}

CString CVUIVolumeMeasure::FormatFontSetting(const _ANNOTATE_PROPERTY_FONT& font)
{
    CString text;
    text.Format(L"%d/%d/%s/%d/%d", font.colour, font.size, font.faceName.GetString(), font.bold, font.italic);
    return text;
}

CString CVUIVolumeMeasure::FormatBoxSetting(const _ANNOTATE_PROPERTY_TEXTBOX& box)
{
    CString text;
    text.Format(L"%d/%d/%d/%d/%d/%d", box.boxShown, box.noFill, box.backgroundColour, box.backgroundColourSet,
                box.borderColour, box.borderColourSet);
    return text;
}

// Writes the appearance under viewer_config / Annotate_Setting / VolumeMeasure, creating the two
// lower nodes when absent. It gives up silently when the root or either node cannot be had.
void CVUIVolumeMeasure::SaveXML()
{
    auto* settings = static_cast<IXSettingManager*>(GetGlobalObjectUI1(hostobject::kGlobalSettingManager));
    const IXMLDOMNodePtr root = settings != nullptr ? settings->GetSettingNode(L"//viewer_config") : nullptr;
    if (!root)
        return;
    const IXMLDOMNodePtr annotate =
        vuivolumemeasure::ChildOrAppended(settings, root, L"viewer_config", L"Annotate_Setting");
    const IXMLDOMNodePtr volume =
        annotate ? vuivolumemeasure::ChildOrAppended(settings, annotate, L"Annotate_Setting", L"VolumeMeasure")
                 : IXMLDOMNodePtr();
    if (!volume)
        return;
    const std::pair<LPCWSTR, CString> texts[] = {
        {L"Line", FormatLineSetting(m_line)}, {L"Font", FormatFontSetting(m_font)}, {L"Box", FormatBoxSetting(m_box)}};
    for (const auto& [name, text] : texts) {
        // An existing node gets new text and a missing one is appended, so repeated saves do not
        // pile up duplicate nodes.
        if (SelectSingleNode(volume, name))
            SetNodeTextByXPath(volume, name, text, FALSE);
        else
            AppendChildElement(volume, name, text, 0);
    }
    // The finished subtree is handed to the setting manager before SaveSetting, so that the save
    // covers the new texts.
    settings->SetSettingNode(L"Annotate_Setting", L"VolumeMeasure", volume);
    settings->SaveSetting();
    // GetProperties refreshes the members from the manager, so without this hand-over its next
    // call could bring back the old appearance.
    if (IVVolumeMeasureManager* manager = Manager())
        manager->SetProperties2(&m_line, &m_font, &m_fill, &m_box);
}

int CVUIVolumeMeasure::Property()
{
    // Owned by the view's window so that it opens over the view, not over the panel.
    CVDlgAnnotateProperty dialog(nullptr, ViewWindow());
    dialog.SetVolumeMeasure(this);
    DOMODAL(&dialog);
    return 0;
}

// ---- simple slots ----

int CVUIVolumeMeasure::Show(int flag)
{
    // Returns 1 when the stored flag changes and 0 when it does not. The raw values are compared,
    // so going from 1 to 2 counts as a change; Enable follows the same rule.
    const int changed = m_visible != flag ? 1 : 0;
    m_visible = flag;
    return changed;
}

int CVUIVolumeMeasure::Enable(int flag)
{
    const int changed = m_enabled != flag ? 1 : 0;
    m_enabled = flag;
    return changed;
}

int CVUIVolumeMeasure::Reset()
{
    {
        // Guards the status, points, text and values against others that hold LockThis. The mutex
        // is not recursive, so a thread already holding LockThis must not call Reset. The
        // measurement ids, formula mode, regions and appearance are kept.
        const std::lock_guard<std::mutex> lock(m_lock);
        m_status = 0;
        for (int i = 0; i < kEnds; ++i)
            m_viewPoints[i] = m_workPoints[i] = m_imagePoints[i] = vuivolumemeasure::kUnset;
        m_textAnchor = m_textWork = m_textImage = vuivolumemeasure::kUnset;
        m_textBoxText.Empty();
        for (double& value : m_values)
            value = 0.0;
    }
    m_lastX = m_lastY = 0;
    m_hitCode = 0;
    return 0;
}

int CVUIVolumeMeasure::KeyDown(unsigned int key, unsigned int repeat, unsigned int flags)
{
    IVVolumeMeasureManager* manager = Manager();
    if (key == vuivolumemeasure::kDeleteKey) {
        // Without a manager the key ends here; it is not passed on to the base class.
        if (manager == nullptr)
            return 0;
        const int removed = manager->RemoveVolumeMeasure();
        ReDrawView();
        // Returns 2 only when a measurement was removed; otherwise Delete goes on to the base
        // class like any other key.
        if (removed != 0)
            return 2;
    }
    return CVUIComponent::KeyDown(key, repeat, flags);
}

int CVUIVolumeMeasure::DClick(unsigned int /*flags*/, CPoint point)
{
    int deletes = 0;
    ReadOption(vuivolumemeasure::kDoubleClickDeletes, deletes);
    POINT at{point.x, point.y};
    IVVolumeMeasureManager* manager = Manager();
    // HitTest comes last, so it runs only when the option is on and a manager exists. A double
    // click away from a measurement removes nothing.
    if (deletes == 0 || manager == nullptr || HitTest(&at) == 0)
        return 0;
    const int removed = manager->RemoveVolumeMeasure();
    ReDrawView();
    return removed != 0 ? 2 : 0;
}

// Reacts to state changes from subjects of type 13 only. A tool-group change activates the manager
// for the volume tool and deactivates it for any other tool in the group. Parameter 2 deletes the
// study's measurements when its state is 10121 and leaves activation alone. Any other parameter
// deactivates the manager.
int CVUIVolumeMeasure::Update(CVSubject* subject, std::uint64_t packedId)
{
    IVVolumeMeasureManager* manager = Manager();
    auto* states = static_cast<CVStateVariablesManager*>(GetViewerObjectUI1(corbant::kViewerStateVariablesManager));
    if (manager == nullptr || vuivolumemeasure::Relations() == nullptr || subject == nullptr ||
        subject->GetSubjectType() != 13 || states == nullptr)
        return 0;
    CVWnd* window = ViewWindow();
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    unsigned int state = 0;
    if (id == kToolGroup) {
        states->GetParam(kToolGroup, &state, nullptr);
        manager->ActivateVolumeMeasure(state == kVolumeTool ? 1 : 0, window);
    } else if (id == 2) {
        states->GetParam(2, &state, nullptr);
        if (state == 10121)
            manager->DeleteVolumeMeasureArr(GetStudyKey());
    } else {
        manager->ActivateVolumeMeasure(0, window);
    }
    return 0;
}

void CVUIVolumeMeasure::ShowContextMenu()
{
    CVView* root = RootView();
    CVWnd* window = ViewWindow();
    if (root == nullptr || window == nullptr || window->GetSafeHwnd() == nullptr)
        return;
    const fendrixpopup::OwnedMenu menu(vuivolumemeasure::LoadVolumeMenu());
    // The submenu belongs to the loaded menu and goes with it, so it is not destroyed on its own.
    HMENU first = menu.Get() != nullptr ? ::GetSubMenu(menu.Get(), 0) : nullptr;
    if (first == nullptr)
        return;
    // "Show Dialog", the first item, is not offered here.
    const fendrixpopup::OwnedMenu shown(::CreatePopupMenu());
    HMENU popup = shown.Get();
    fendrixpopup::CopyItems(first, popup, 1);
    // Records the tool's cell in the root view before the menu opens, because the chosen command
    // goes to the window as a message that does not say which cell it came from.
    root->SetPopupComponentID(GetParent() != nullptr ? GetParent()->GetComponentID() : 0);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, window->GetSafeHwnd(), nullptr);
}
