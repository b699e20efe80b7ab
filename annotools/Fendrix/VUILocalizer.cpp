/*
 * Shares a 3D point between views and draws a cursor where it falls in them. A click or drag goes
 * through SyncCurrentPos, which turns the pixel into a patient position in the way the view's kind
 * needs, and SetParamCenter, which stores it in the scout manager under study and frame of
 * reference and then posts an event. Update answers that event: 2D views page to the nearest
 * slice, MPR views move their centre. Draw reads the point back through GetCurrentPos.
 * IsValidToolAttribute and IsShowToolAttribute also set m_markerMode, so they must run before code
 * that reads it.
 */
#include "Fendrix/VUILocalizer.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/ShutterTools.h"
#include "api/config/VProperties.h"
#include "api/framework/IVParameter.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/host/ObjectIds.h"
#include "api/framework/Param2DIds.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/VSubject.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVRelationManager.h"
#include "api/framework/IVScoutManager.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VView.h"
#include "api/framework/VPlane.h"
#include "api/framework/VStateVariables.h"
#include "api/framework/VVect4D.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VVolumeObject.h"
#include "api/render3d/VolumeObjectParamIds.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"
#include "ui/WinUserConst.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace localizer {

// The images of the volume: its slices once loaded, else every image of the unit (a 2D view
// shows the stack before any volume is built from it).
int SliceCount(CVDataUnit* unit)
{
    CVVolumeData* volume = unit->GetVolumeData();
    const int slices = volume != nullptr ? volume->GetSliceNum() : 0;
    return slices > 0 ? slices : unit->GetNumOfInstance();
}

constexpr unsigned int kLocalizerTool = 11220;
constexpr unsigned int kToolGroup = 10100;
constexpr unsigned int kDefaultState = 10101;
// Posted by SetParamCenter and recognised by Update, so both must use the same number.
constexpr unsigned int kPickEvent = 11221;
constexpr unsigned int kScroll = 10002;
constexpr unsigned int kMPRMatrix = 10051;
constexpr unsigned int kViewToScene = 10077;
constexpr unsigned int kMarkerToView = 10072;
// How far a ray hit may project from the click, along either axis of the view, and still be
// accepted by FindLumenCenter.
constexpr double kUnderClick = 3.0;
constexpr unsigned int kMPRCentre = 32013;
constexpr unsigned int kMPRPlane = 32023;
constexpr unsigned int kCursorSizeOption = 12040;
constexpr unsigned int kCursorStyleOption = 12041;
constexpr unsigned short kGrabCursor = 319;
constexpr int kStateManagerSubject = 13;
// Compared with a strict less-than, so a cursor line is caught from up to 4 pixels away.
constexpr int kNear = 5;

IVRelationManager* Relations()
{
    return static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
}

CVStateVariablesManager* States()
{
    return static_cast<CVStateVariablesManager*>(GetViewerObjectUI1(corbant::kViewerStateVariablesManager));
}

IVScoutManager* Scouts()
{
    return static_cast<IVScoutManager*>(GetViewerObjectUI1(corbant::kViewerScoutManager));
}

bool OneOf(unsigned int value, std::initializer_list<unsigned int> list)
{
    for (unsigned int item : list)
        if (item == value)
            return true;
    return false;
}

// (u, v, w) with a·u + b·v + c·w = d, by Cramer's rule; false for a singular matrix.
bool Solve(const CVVect4D& a, const CVVect4D& b, const CVVect4D& c, const CVVect4D& d, double out[3])
{
    // The determinant of the matrix with columns p, q and r. The w components play no part, so
    // points and directions can both be passed.
    auto det = [](const CVVect4D& p, const CVVect4D& q, const CVVect4D& r) {
        return p.x * (q.y * r.z - q.z * r.y) - q.x * (p.y * r.z - p.z * r.y) + r.x * (p.y * q.z - p.z * q.y);
    };
    const double whole = det(a, b, c);
    // A determinant near zero means that the three vectors do not span space, and dividing by it
    // would give meaningless numbers. The output is left untouched then.
    if (std::fabs(whole) < 1e-12 || !std::isfinite(whole))
        return false;
    // Each unknown replaces its own column by d. For a = (2,0,0), b = (0,2,0), c = (0,0,4) and d =
    // (6,8,0) the whole is 16, and 48/16 = 3 and 64/16 = 4 give d = 3a + 4b.
    out[0] = det(d, b, c) / whole;
    out[1] = det(a, d, c) / whole;
    out[2] = det(a, b, d) / whole;
    return true;
}

// The view matrix of a rendering is projective: the point is divided by its w.
CVPoint3D<double> Project(const CVMatrix4D& matrix, const CVPoint3D<double>& point)
{
    const CVVect4D v = matrix * CVVect4D(point.x, point.y, point.z, 1.0);
    // A w of almost zero or one that is not finite is replaced by 1, so the division does not blow
    // up.
    const double w = std::fabs(v.w) > 1e-12 && std::isfinite(v.w) ? v.w : 1.0;
    return CVPoint3D<double>(v.x / w, v.y / w, v.z / w);
}

// Takes a view position and a depth back through the inverse matrix, including the division by w.
// A matrix that cannot be inverted gives the origin, which callers cannot tell from a real result.
CVPoint3D<double> Unproject(const CVMatrix4D& matrix, double x, double y, double depth)
{
    CVMatrix4D inverse;
    if (matrix.TryInverse(inverse) == 0)
        return CVPoint3D<double>(0, 0, 0);
    return Project(inverse, CVPoint3D<double>(x, y, depth));
}

CVDataUnit* UnitOf(CVView* root)
{
    IVRelationManager* relations = Relations();
    return relations != nullptr && root != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)) : nullptr;
}

} // namespace localizer

CVUILocalizer::CVUILocalizer() : CVUIComponent(0) {}

CVUILocalizer::~CVUILocalizer() = default;

// Gives an empty name without a root view, which matches none of the view kinds compared against.
CString CVUILocalizer::UnitName()
{
    CString name;
    if (CVView* root = fendrixshutter::RootView(this))
        root->GetFUName(name);
    return name;
}

// Tells whether the mouse may place the point, and sets m_markerMode on the way. The mode is
// cleared first, so a refusal also leaves it 0. The localizer's own state is accepted with the
// mode off; the other accepted states switch it on, apart from those ruled out by the view's state
// name.
int CVUILocalizer::IsValidToolAttribute()
{
    m_markerMode = 0;
    CVView* root = fendrixshutter::RootView(this);
    CVStateVariablesManager* manager = localizer::States();
    CVStateVariables* group = root != nullptr && manager != nullptr ? manager->GetStateVariable(root->GetStateName())
                                                                    : nullptr;
    if (group == nullptr)
        return 0;
    unsigned int groupId = 0;
    unsigned int state = 0;
    group->GetParam(1, &groupId, &state);
    const CString name = root->GetStateName();
    if (state == localizer::kLocalizerTool)
        return 1;
    if ((state == 10701 || state == 10702) && name != L"Colon") {
        m_markerMode = 1;
        return 1;
    }
    if (localizer::OneOf(state, {12901, 12902, 12906}) && name != L"Endo") {
        m_markerMode = 1;
        return 1;
    }
    return 0;
}

// Tells whether the cursor may be drawn. It is wider than IsValidToolAttribute: outside Endo, the
// states 12913 and 12915 show the marker although they do not let the mouse place it. For states
// not in the list the answer and m_markerMode come from IsValidToolAttribute.
int CVUILocalizer::IsShowToolAttribute()
{
    CVView* root = fendrixshutter::RootView(this);
    if (root == nullptr)
        return 0;
    const CString name = root->GetStateName();
    if (name == L"Endo")
        return IsValidToolAttribute();
    CVStateVariablesManager* manager = localizer::States();
    CVStateVariables* group = manager != nullptr ? manager->GetStateVariable(name) : nullptr;
    if (group == nullptr)
        return 0;
    unsigned int groupId = 0;
    unsigned int state = 0;
    group->GetParam(1, &groupId, &state);
    if (localizer::OneOf(state, {12901, 12902, 12906, 12913, 12915})) {
        m_markerMode = 1;
        return 1;
    }
    return IsValidToolAttribute();
}

void CVUILocalizer::Update3DCursorProperty()
{
    auto* properties = static_cast<IVPropertyManager*>(GetViewerObjectUI1(corbant::kViewerPropertyManager));
    CVProperties* options = properties != nullptr ? properties->GetProperties(CString(L"OPTION")) : nullptr;
    int size = 0;
    // A missing option becomes -1 and so reaches the default size below, the same as an unlisted
    // value.
    if (options == nullptr || options->GetProperty(localizer::kCursorSizeOption, &size, nullptr) == 0)
        size = -1;
    // Draw2DCursor uses this as the gap left open around the point, where 0 makes the lines meet;
    // Draw3DCursor uses it as the length of the arms.
    switch (size) {
    case 1: m_cursorSize = 15.0F; break;
    case 2: m_cursorSize = 10.0F; break;
    case 3: m_cursorSize = 0.0F; break;
    default: m_cursorSize = 20.0F; break;
    }
    // Starts from the present style, which is kept when the option is not there.
    int style = m_cursorStyle;
    if (options != nullptr && options->GetProperty(localizer::kCursorStyleOption, &style, nullptr) != 0)
        m_cursorStyle = style;
}

CString CVUILocalizer::GetStudyUID()
{
    IVRelationManager* relations = localizer::Relations();
    CVView* root = fendrixshutter::RootView(this);
    auto* unit = relations != nullptr && root != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)) : nullptr;
    CVDataStudyInfo* study = unit != nullptr ? unit->GetBaseStudy() : nullptr;
    return study != nullptr ? study->GetStudyUID() : CString();
}

// Together with the study UID this is the key under which the shared point is stored and looked
// up, so views with differing values do not see each other's point. The volume's series is asked
// first; without one, the instance of the image shown in this cell answers.
CString CVUILocalizer::FrameOfReference()
{
    IVRelationManager* relations = localizer::Relations();
    CVView* root = fendrixshutter::RootView(this);
    auto* unit = relations != nullptr && root != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)) : nullptr;
    if (unit == nullptr)
        return CString();
    if (CVDataSeriesInfo* series = unit->GetVolumeSeriesInfo())
        return series->GetFrameOfReferenceUID();
    IVParameter* param = fendrixshutter::RootParam(this);
    const int index = fendrixshutter::ImageIndex(this, param);
    CVDataFrameInfo* frame = index >= 0 ? unit->GetFrameInfo(static_cast<unsigned int>(index)) : nullptr;
    CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    return instance != nullptr ? instance->GetParentFrameOfReferenceUID() : CString();
}

// Returns false both without a scout manager and when no point is stored for this study and frame
// of reference.
bool CVUILocalizer::SharedPoint(CVPoint3D<double>* point)
{
    IVScoutManager* scouts = localizer::Scouts();
    return scouts != nullptr && scouts->GetLocalizerPoint(point, GetStudyUID(), FrameOfReference()) != 0;
}

int CVUILocalizer::StartDragging(unsigned int flags, POINT* point)
{
    // Read at the start of a press so that a change of the size or style option takes effect with
    // the next click.
    Update3DCursorProperty();
    if (point == nullptr || IsValidToolAttribute() == 0)
        return 0;
    // A hover step has already caught a cursor line. The press is taken but the point stays, so
    // the cursor does not jump to the mouse; Dragging moves it from here.
    if (m_grab != 0)
        return 2;
    if ((flags & MK_LBUTTON) == 0 || (flags & (MK_SHIFT | MK_CONTROL)) != 0)
        return 0;
    const CString unit = UnitName();
    // In marker mode the point can be placed in the fly-through views alone. m_markerMode is
    // current here because IsValidToolAttribute has just set it.
    if (m_markerMode != 0 && unit != L"Endo" && unit != L"Colon")
        return 0;
    SyncCurrentPos(*point);
    return 2;
}

int CVUILocalizer::Dragging(unsigned int flags, POINT* point)
{
    IVRelationManager* relations = localizer::Relations();
    CVView* root = fendrixshutter::RootView(this);
    auto* unit = relations != nullptr && root != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)) : nullptr;
    // The first instance stands for the whole unit: if it is MPEG2 video, drags are refused.
    CVDataInstanceInfo* first = unit != nullptr ? unit->GetInstanceInfo(0U) : nullptr;
    if (point == nullptr || unit == nullptr || (first != nullptr && first->IsMPEG2DICOM() != 0) ||
        IsValidToolAttribute() == 0)
        return 0;
    const CString name = UnitName();
    // With no left button down this is a hover step, which looks for a cursor line to catch. The
    // old grab is dropped first, so it ends with the first move after the button is released.
    if ((flags & MK_LBUTTON) == 0) {
        m_grab = 0;
        if (m_cursorVisible == 0)
            return 0;
        const POINT at = GetCurrentPos();
        const bool row = std::abs(point->y - at.y) < localizer::kNear;
        const bool column = std::abs(point->x - at.x) < localizer::kNear;
        if (!row && !column)
            return 0;
        if (fendrixshutter::RootWindow(this) == nullptr)
            return 2;
        fendrixshutter::SetCursor(this, localizer::kGrabCursor);
        // Bit 1 is the horizontal line and bit 2 the vertical one. With the cursor at (100, 50)
        // and the mouse at (250, 53), only the horizontal line is within reach and the value is 1;
        // near the crossing it is 3 and both follow the mouse.
        m_grab = (row ? 1 : 0) | (column ? 2 : 0);
        return 2;
    }
    if (m_grab != 0) {
        const POINT at = GetCurrentPos();
        // A caught line moves across itself only. With a grab of 1 and the cursor at (100, 50), a
        // mouse at (260, 80) asks for (100, 80); the other coordinate comes from the cursor's
        // present place.
        const POINT moved{(m_grab & 2) != 0 ? point->x : at.x, (m_grab & 1) != 0 ? point->y : at.y};
        if (m_markerMode == 0 || name == L"Endo")
            SyncCurrentPos(moved);
        return 2;
    }
    if ((flags & (MK_SHIFT | MK_CONTROL)) != 0)
        return 0;
    if (m_markerMode != 0 && name != L"Endo" && name != L"Colon")
        return 0;
    SyncCurrentPos(*point);
    return 0;
}

// Fetches the matrix that leads from volume to view coordinates for this cell. A negative
// component ID is raised to 0 to keep the parameter index valid. On false the matrix must not be
// used.
bool CVUILocalizer::ViewMatrix(CVMatrix4D* matrix)
{
    IVParameter* param = fendrixshutter::RootParam(this);
    CVComposite* parent = GetParent();
    if (param == nullptr)
        return false;
    const int index = parent != nullptr ? std::max(0, parent->GetComponentID()) : 0;
    return param->GetParam(CVParamIDGen::GenID(CString(), 0, localizer::kMPRMatrix, index), matrix, nullptr) != 0;
}

CVPoint3D<double> CVUILocalizer::GetVolumePoint_MPR(POINT point)
{
    CVMatrix4D matrix;
    IVParameter* param = fendrixshutter::RootParam(this);
    CVView* root = fendrixshutter::RootView(this);
    if (param == nullptr || root == nullptr || !ViewMatrix(&matrix))
        return CVPoint3D<double>(0, 0, 0);
    // A pixel alone fixes a line, not a point. The MPR centre is projected to find the depth of
    // the plane shown, and the pixel is taken back at that depth, so the result lies in the plane
    // the user sees.
    double centre[3] = {0, 0, 0};
    param->GetParam(CVParamIDGen::GenID(L"MPR", root->GetFUIndex(), localizer::kMPRCentre, -1), centre, nullptr);
    const double depth = localizer::Project(matrix, CVPoint3D<double>(centre[0], centre[1], centre[2])).z;
    return localizer::Unproject(matrix, point.x, point.y, depth);
}

CVPoint3D<double> CVUILocalizer::GetVolumePoint_MIP(POINT point)
{
    CVMatrix4D matrix;
    // There is no plane to take a depth from here, so the pixel is taken back at view depth 0.
    if (!ViewMatrix(&matrix))
        return CVPoint3D<double>(0, 0, 0);
    return localizer::Unproject(matrix, point.x, point.y, 0.0);
}

// Asks the volume object for the point that a ray through the pixel meets and falls back to view
// depth 0 if the answer does not lie under the click. Both cases return 1; 0 means that something
// needed for the question was not there, and the output is then unchanged.
int CVUILocalizer::FindLumenCenter(POINT point, CVPoint3D<double>* out)
{
    IVParameter* param = fendrixshutter::RootParam(this);
    CVDataUnit* unit = localizer::UnitOf(fendrixshutter::RootView(this));
    CVVolumeObject* object = unit != nullptr ? unit->GetVolumeObject() : nullptr;
    CVMatrix4D matrix;
    if (out == nullptr || localizer::Relations() == nullptr || param == nullptr || object == nullptr ||
        !ViewMatrix(&matrix))
        return 0;
    CVComposite* parent = GetParent();
    const int index = parent != nullptr ? std::max(0, parent->GetComponentID()) : 0;
    // Used in both directions: the pixel goes in and the ray's point comes back in the same array.
    double found[3] = {static_cast<double>(point.x), static_cast<double>(point.y), 0.0};
    object->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kVolObjRayPointC, index), found, param);
    const CVPoint3D<double> nvs(found[0], found[1], found[2]);
    // The answer is checked by projecting it again. For a click at (200, 150), a hit shown at
    // (201.5, 149) is kept, while one shown at (210, 150) is 10 away and is replaced.
    const CVPoint3D<double> shown = localizer::Project(matrix, nvs);
    // A point the ray did not reach (beside the volume, a failed march) stands elsewhere.
    if (std::fabs(shown.x - point.x) <= localizer::kUnderClick && std::fabs(shown.y - point.y) <= localizer::kUnderClick)
        *out = nvs;
    else
        *out = localizer::Unproject(matrix, point.x, point.y, 0.0);
    return 1;
}

// Volume to patient coordinates. Without a volume or its converter the point comes back unchanged,
// so the caller gets no sign that nothing was converted.
CVPoint3D<double> CVUILocalizer::ConvertNVS2PCS(CVPoint3D<double> point)
{
    CVDataUnit* unit = localizer::UnitOf(fendrixshutter::RootView(this));
    CVVolumeData* volume = unit != nullptr ? unit->GetVolumeData() : nullptr;
    CVCoordinateConverter* converter = volume != nullptr ? volume->GetCoordinateConverter() : nullptr;
    if (converter == nullptr)
        return point;
    const CVVect4D v = converter->ConvertNVStoPCS(CVVect4D(point.x, point.y, point.z, 1.0));
    return CVPoint3D<double>(v.x, v.y, v.z);
}

// The way back, with the same fallback. Update uses it for the MPR centre and GetCurrentPos before
// projecting a point, since the shared point is kept in patient coordinates and the view matrix
// expects volume ones.
CVPoint3D<double> CVUILocalizer::ConvertPCS2NVS(CVPoint3D<double> point)
{
    CVDataUnit* unit = localizer::UnitOf(fendrixshutter::RootView(this));
    CVVolumeData* volume = unit != nullptr ? unit->GetVolumeData() : nullptr;
    CVCoordinateConverter* converter = volume != nullptr ? volume->GetCoordinateConverter() : nullptr;
    if (converter == nullptr)
        return point;
    const CVVect4D v = converter->ConvertPCStoNVS(CVVect4D(point.x, point.y, point.z, 1.0));
    return CVPoint3D<double>(v.x, v.y, v.z);
}

// Turns a pixel of a fly-through view into a patient position for the shared point, and also keeps
// the same spot in volume coordinates in m_markerPoint, from which Draw places the marker. On
// failure neither is touched.
int CVUILocalizer::PickFlyThrough(POINT point, CVPoint3D<double>* patient)
{
    IVParameter* param = fendrixshutter::RootParam(this);
    CVDataUnit* unit = localizer::UnitOf(fendrixshutter::RootView(this));
    CVVolumeData* volume = unit != nullptr ? unit->GetVolumeData() : nullptr;
    CVCoordinateConverter* converter = volume != nullptr ? volume->GetCoordinateConverter() : nullptr;
    if (param == nullptr || converter == nullptr)
        return 0;
    CVComposite* parent = GetParent();
    const int index = parent != nullptr ? std::max(0, parent->GetComponentID()) : 0;
    // The camera's convention: the pixel in, the scene point out.
    int pixel[2] = {static_cast<int>(point.x), static_cast<int>(point.y)};
    // Starts at zero so that a call that reports success but fills in nothing can still be told
    // apart and refused below.
    CVVect4D scene(0.0, 0.0, 0.0, 0.0);
    if (param->GetParam(CVParamIDGen::GenID(CString(), 0, localizer::kViewToScene, index), pixel, &scene) == 0 ||
        (scene.x == 0.0 && scene.y == 0.0 && scene.z == 0.0 && scene.w == 0.0))
        return 0;
    // The scene point goes to patient coordinates first and from there to volume coordinates. Its
    // w is set to 1, so it is treated as a position.
    const CVVect4D pcs = converter->ConvertGCStoPCS(CVVect4D(scene.x, scene.y, scene.z, 1.0));
    const CVVect4D nvs = converter->ConvertPCStoNVS(pcs);
    *patient = CVPoint3D<double>(pcs.x, pcs.y, pcs.z);
    m_markerPoint[0] = nvs.x;
    m_markerPoint[1] = nvs.y;
    m_markerPoint[2] = nvs.z;
    m_markerPoint[3] = 1.0;
    return 1;
}

// Tells whether this view belongs to the active function unit of its own kind. Update uses the
// answer to decide whether the view has to page.
bool CVUILocalizer::OnActiveMonitor()
{
    auto* layout = static_cast<IVLayoutManager*>(GetViewerObjectUI1(corbant::kViewerLayoutManager));
    CVView* root = fendrixshutter::RootView(this);
    CVFunctionUnit* unit = layout != nullptr && root != nullptr ? layout->GetActiveFU(UnitName()) : nullptr;
    if (unit == nullptr)
        return false;
    // The list of views ends at the first null, and views are compared by identity.
    for (int i = 0; CVView* view = unit->GetView(i); ++i)
        if (view == root)
            return true;
    return false;
}

CVPoint3D<double> CVUILocalizer::GetVolumePoint_2D(POINT point)
{
    IVRelationManager* relations = localizer::Relations();
    CVView* root = fendrixshutter::RootView(this);
    IVParameter* param = fendrixshutter::RootParam(this);
    auto* unit = relations != nullptr && root != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)) : nullptr;
    if (param == nullptr || unit == nullptr)
        return CVPoint3D<double>(0, 0, 0);
    // The root view needs no test of its own: unit is non-null only if root was.
    const int index = fendrixshutter::ImageIndex(this, param);
    double view[3] = {static_cast<double>(point.x), static_cast<double>(point.y), 0.0};
    double image[3] = {0, 0, 0};
    param->GetParam(CVParamIDGen::GenID(CString(L"2D"), root->GetFUIndex(), corbant::kImage2DViewToImage, index), image,
                    view);
    CVVolumeData* volume = unit->GetVolumeData();
    // The index comes from the view and may be negative or lie past the last slice, so it is
    // checked before it is used as unsigned.
    CVDataInstanceInfo* instance = volume != nullptr && index >= 0 && index < localizer::SliceCount(unit)
                                       ? unit->GetInstanceInfo(static_cast<unsigned int>(index))
                                       : nullptr;
    CVDataFrameInfo* frame = instance != nullptr ? instance->GetFrameInfo(0) : nullptr;
    if (frame == nullptr)
        return CVPoint3D<double>(0, 0, 0);
    // The directions are brought to unit length so that the spacing alone sets the size of a pixel
    // step below.
    CVVect4D x = frame->GetOrientationX();
    CVVect4D y = frame->GetOrientationY();
    x.Normalize();
    y.Normalize();
    const CVPoint3D<double> p = frame->Get3DPosition();
    const CVPoint2D<double> spacing = frame->GetPixelSpace();
    // Remembered because GetViewPoint_2D gives a position only in the cell that shows this slice.
    m_nearestSlice = index;
    // Origin plus column steps along x plus row steps along y. With the origin at (-100, -100,
    // 30), axes along x and y and spacing 0.5, image point (40, 60) becomes (-80, -70, 30).
    return CVPoint3D<double>(p.x + image[0] * spacing.x * x.x + image[1] * spacing.y * y.x,
                             p.y + image[0] * spacing.x * x.y + image[1] * spacing.y * y.y,
                             p.z + image[0] * spacing.x * x.z + image[1] * spacing.y * y.z);
}

// Converts the pixel by the kind of view and publishes the result; it does not move this view's
// cursor itself, which happens when Update receives the event. Without volume data, or in a view
// of another kind, nothing is published and 0 is returned.
int CVUILocalizer::SyncCurrentPos(POINT point)
{
    IVRelationManager* relations = localizer::Relations();
    CVView* root = fendrixshutter::RootView(this);
    IVParameter* param = fendrixshutter::RootParam(this);
    auto* unit = relations != nullptr && root != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)) : nullptr;
    if (param == nullptr || unit == nullptr || unit->GetVolumeData() == nullptr)
        return 0;
    const CString name = UnitName();
    CVPoint3D<double> patient;
    if (name == L"2D") {
        patient = GetVolumePoint_2D(point);
    } else if (name == L"MPR" || name == L"MIP" || name == L"VR") {
        // These three kinds give volume coordinates, which are converted once below. The
        // fly-through branch fills in patient coordinates directly and must not be converted
        // again.
        CVPoint3D<double> nvs;
        if (name == L"MPR")
            nvs = GetVolumePoint_MPR(point);
        else if (name == L"MIP")
            nvs = GetVolumePoint_MIP(point);
        else if (FindLumenCenter(point, &nvs) == 0)
            return 0;
        patient = ConvertNVS2PCS(nvs);
    } else if (name == L"Endo" || name == L"Colon") {
        if (PickFlyThrough(point, &patient) == 0)
            return 0;
    } else {
        return 0;
    }
    SetParamCenter(patient);
    return 1;
}

int CVUILocalizer::SetParamCenter(CVPoint3D<double> point)
{
    IVScoutManager* scouts = localizer::Scouts();
    if (fendrixshutter::RootParam(this) == nullptr || scouts == nullptr)
        return 0;
    // The point must be stored before the event is posted, because Update reads it back from the
    // scout manager when the event arrives.
    scouts->SetLocalizerPoint(point, GetStudyUID(), FrameOfReference());
    if (CVStateVariablesManager* manager = localizer::States()) {
        std::uint64_t event = CVParamIDGen::GenID(L"BASIC", localizer::kPickEvent);
        manager->SetParam(CVStateVariablesManager::kValueState, &event, nullptr);
    }
    return 2;
}

// Finds the slice whose plane lies closest to a patient position and the pixel below that
// position. Gives -1 without a volume, without a usable frame or when the pixel cannot be solved,
// and then leaves column and row alone. The pixel is not limited to the image, so it may be
// negative or beyond its size.
int CVUILocalizer::NearestSlice(CVDataUnit* unit, const CVPoint3D<double>& point, int* column, int* row)
{
    CVVolumeData* volume = unit != nullptr ? unit->GetVolumeData() : nullptr;
    if (volume == nullptr)
        return -1;
    const CVVect4D target(point.x, point.y, point.z, 1.0);
    int nearest = -1;
    double best = 0.0;
    CVPlane plane;
    const int count = localizer::SliceCount(unit);
    for (int i = 0; i < count; ++i) {
        CVDataInstanceInfo* instance = unit->GetInstanceInfo(static_cast<unsigned int>(i));
        CVDataFrameInfo* frame = instance != nullptr ? instance->GetFrameInfo(0) : nullptr;
        if (frame == nullptr)
            break;
        const CVPoint3D<double> p = frame->Get3DPosition();
        // The cross product of the two image directions is the slice's normal, and the distance is
        // measured along it. How far the point lies to the side within the plane does not count.
        CVVect4D normal = frame->GetOrientationX().CrossProduct(frame->GetOrientationY());
        normal.Normalize();
        const CVPlane here(normal, CVVect4D(p.x, p.y, p.z, 1.0));
        const double distance = std::fabs(here.GetDistance(target));
        // Strictly nearer only: of two slices at one distance the lower index stays.
        if (nearest < 0 || distance < best) {
            nearest = i;
            best = distance;
            plane = here;
        }
    }
    if (nearest < 0)
        return -1;
    CVDataFrameInfo* frame = unit->GetInstanceInfo(static_cast<unsigned int>(nearest))->GetFrameInfo(0);
    // The point is dropped onto the slice first, so that it can be written in the two image
    // directions alone.
    const CVVect4D projected = plane.GetProjectionPoint(target);
    CVVect4D x = frame->GetOrientationX();
    CVVect4D y = frame->GetOrientationY();
    x.Normalize();
    y.Normalize();
    const CVPoint2D<double> spacing = frame->GetPixelSpace();
    // One column step and one row step in patient units, so the solution comes out in pixels. At
    // spacing 0.5 an offset of (20, 30, 0) from the origin gives column 40 and row 60. The cross
    // product is the third direction that Solve needs.
    const CVVect4D a = x * spacing.x;
    const CVVect4D b = y * spacing.y;
    const CVPoint3D<double> origin = frame->Get3DPosition();
    double uvw[3] = {0, 0, 0};
    if (!localizer::Solve(a, b, a.CrossProduct(b), projected - CVVect4D(origin.x, origin.y, origin.z, 1.0), uvw))
        return -1;
    if (column != nullptr)
        *column = static_cast<int>(uvw[0] + 0.5);
    if (row != nullptr)
        *row = static_cast<int>(uvw[1] + 0.5);
    return nearest;
}

int CVUILocalizer::Change2DSlice(CVPoint3D<double> point)
{
    IVRelationManager* relations = localizer::Relations();
    CVView* root = fendrixshutter::RootView(this);
    IVParameter* param = fendrixshutter::RootParam(this);
    auto* unit = relations != nullptr && root != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)) : nullptr;
    CVComposite* parent = GetParent();
    // The scroll below applies to the whole view, so the cell with component ID 0 does it for the
    // others; otherwise a layout of several cells would scroll once per cell.
    if (param == nullptr || unit == nullptr || (parent != nullptr && parent->GetComponentID() > 0))
        return 0;
    const int slice = NearestSlice(unit, point, &m_pixelColumn, &m_pixelRow);
    if (slice < 0)
        return 0;
    m_nearestSlice = slice;
    int base = 0;
    param->GetParam(CVParamIDGen::GenID(CString(), root->GetFUIndex(), corbant::kView2DFirstImage, -1), &base, nullptr);
    if (slice == base)
        return 1;
    // The scroll is relative to the first image shown: for slice 12 with the view starting at 9
    // the step is 3, and a negative step pages back.
    int step = slice - base;
    param->SetParam(CVParamIDGen::GenID(L"2D", root->GetFUIndex(), localizer::kScroll, -1), &step, nullptr);
    return 0;
}

int CVUILocalizer::Update2DCursorPos(CVPoint3D<double> point)
{
    IVRelationManager* relations = localizer::Relations();
    CVView* root = fendrixshutter::RootView(this);
    IVParameter* param = fendrixshutter::RootParam(this);
    auto* unit = relations != nullptr && root != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)) : nullptr;
    if (param == nullptr || unit == nullptr)
        return 0;
    // Also refreshes the pixel column and row from which GetViewPoint_2D works out the place of
    // the cursor.
    const int slice = NearestSlice(unit, point, &m_pixelColumn, &m_pixelRow);
    if (slice < 0)
        return 0;
    m_nearestSlice = slice;
    int base = 0;
    param->GetParam(CVParamIDGen::GenID(CString(), root->GetFUIndex(), corbant::kView2DFirstImage, -1), &base, nullptr);
    CVComposite* parent = GetParent();
    // Hides the cursor in cells that show another slice. With first image 8 and nearest slice 10,
    // the cell with component ID 2 keeps it. Update has set the flag to 1 beforehand, so it need
    // not be set here.
    if (slice - base != (parent != nullptr ? parent->GetComponentID() : 0))
        m_cursorVisible = 0;
    return 1;
}

// Moves the centre of MPR planes 0, 1 and 2 to the point, which must be in volume coordinates. It
// works only when the parent is itself a view and its function unit index is at most 2.
int CVUILocalizer::ChangeOblCenter(CVPoint3D<double> point)
{
    IVParameter* param = fendrixshutter::RootParam(this);
    CVComposite* parent = GetParent();
    auto* view = dynamic_cast<CVView*>(parent);
    if (param == nullptr || view == nullptr || view->GetFUIndex() > 2)
        return 0;
    for (int i = 0; i < 3; ++i) {
        // Fresh copies for each call, because SetParam takes a non-const pointer to its value.
        int plane = i;
        param->SetParam(CVParamIDGen::GenID(L"MPR", i, localizer::kMPRPlane, parent->GetComponentID()), &plane, nullptr);
        double centre[3] = {point.x, point.y, point.z};
        param->SetParam(CVParamIDGen::GenID(L"MPR", i, localizer::kMPRCentre, -1), centre, nullptr);
    }
    return 2;
}

// Reacts to state changes alone. It first hides the cursor if the tool no longer shows it, then
// handles a return to the default tool, and last a newly picked point. A 1 from the hiding steps
// means that the cursor has changed.
int CVUILocalizer::Update(CVSubject* subject, std::uint64_t packedId)
{
    if (subject == nullptr || subject->GetSubjectType() != localizer::kStateManagerSubject)
        return 0;
    if (IsShowToolAttribute() == 0) {
        // The change is reported only if the cursor was visible; otherwise the event is examined
        // further.
        const int was = m_cursorVisible;
        m_cursorVisible = 0;
        if (was != 0)
            return 1;
    }
    CVStateVariablesManager* manager = localizer::States();
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    if (manager == nullptr)
        return 0;
    if (id == localizer::kToolGroup) {
        unsigned int group = 0;
        unsigned int state = 0;
        if (manager->GetParam(CVStateVariablesManager::kCurrentState, &group, &state) == 2 &&
            group == localizer::kToolGroup && state == localizer::kDefaultState) {
            m_cursorVisible = 0;
            return 1;
        }
        return 0;
    }
    if (id != CVStateVariablesManager::kValueState)
        return 0;
    unsigned int event = 0;
    manager->GetParam(CVStateVariablesManager::kValueState, &event, nullptr);
    if (CVParamIDGen::FetchID(event) != localizer::kPickEvent)
        return 0;
    IVRelationManager* relations = localizer::Relations();
    CVView* root = fendrixshutter::RootView(this);
    if (relations == nullptr || root == nullptr || relations->GetData(root, 0) == nullptr)
        return 0;
    CVPoint3D<double> point;
    // The event carries no position, so the point is looked up by this view's own study and frame
    // of reference. A view for which nothing is stored hides its cursor.
    if (!SharedPoint(&point)) {
        m_cursorVisible = 0;
        return 1;
    }
    // Set before the 2D branch, since Update2DCursorPos may clear it again for this cell.
    m_cursorVisible = 1;
    const CString name = UnitName();
    // The two calls are joined with a bitwise or so that both run; a logical or would skip the
    // second one when the slice is already shown, and the pixel position would go stale.
    if (name == L"2D") {
        // The view the pick came from shows its slice already; the others page to theirs.
        const int result = OnActiveMonitor() ? Update2DCursorPos(point) : Change2DSlice(point) | Update2DCursorPos(point);
        Update3DCursorProperty();
        return result;
    }
    if (name == L"MPR")
        ChangeOblCenter(ConvertPCS2NVS(point));
    return 1;
}

// Gives the place of the shared point in this cell, or (-1, -1) if the cell shows another slice
// than the nearest one. It relies on the slice and pixel left behind by NearestSlice.
int CVUILocalizer::GetViewPoint_2D(POINT* out)
{
    *out = POINT{-1, -1};
    IVRelationManager* relations = localizer::Relations();
    CVView* root = fendrixshutter::RootView(this);
    IVParameter* param = fendrixshutter::RootParam(this);
    auto* unit = relations != nullptr && root != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)) : nullptr;
    if (param == nullptr || unit == nullptr || unit->GetVolumeData() == nullptr)
        return 0;
    const int index = fendrixshutter::ImageIndex(this, param);
    if (index != m_nearestSlice)
        return 0;
    double image[3] = {static_cast<double>(m_pixelColumn), static_cast<double>(m_pixelRow), 0.0};
    double view[3] = {-1, -1, 0};
    // The first array receives the view position and the second holds the image pixel, the reverse
    // of the conversion used in GetVolumePoint_2D.
    param->GetParam(CVParamIDGen::GenID(CString(L"2D"), root->GetFUIndex(), corbant::kImage2DImageToView, index), view,
                    image);
    *out = POINT{static_cast<int>(view[0] + 0.5), static_cast<int>(view[1] + 0.5)};
    return 1;
}

// Where the shared point stands in this view, used both for drawing and for catching a line with
// the mouse. A result of (-1, -1) means that there is nothing to draw.
POINT CVUILocalizer::GetCurrentPos()
{
    if (localizer::Relations() == nullptr || fendrixshutter::RootView(this) == nullptr ||
        fendrixshutter::RootParam(this) == nullptr)
        return POINT{0, 0};
    CVPoint3D<double> point;
    if (!SharedPoint(&point))
        return POINT{-1, -1};
    POINT out{-1, -1};
    const CString name = UnitName();
    if (name == L"2D") {
        GetViewPoint_2D(&out);
        return out;
    }
    CVMatrix4D matrix;
    if (!ViewMatrix(&matrix))
        return out;
    const CVPoint3D<double> shown = localizer::Project(matrix, ConvertPCS2NVS(point));
    if (name == L"MPR") {
        IVParameter* param = fendrixshutter::RootParam(this);
        // The depth of the centre is the depth of the plane shown, the same measure
        // GetVolumePoint_MPR uses for a click.
        double centre[3] = {0, 0, 0};
        param->GetParam(CVParamIDGen::GenID(L"MPR", fendrixshutter::RootView(this)->GetFUIndex(), localizer::kMPRCentre, -1),
                        centre, nullptr);
        // Only a point in the plane shown (within a view unit of it) is drawn.
        if (std::fabs(localizer::Project(matrix, CVPoint3D<double>(centre[0], centre[1], centre[2])).z - shown.z) > 1.0)
            return out;
    }
    // A coordinate that is not finite cannot be cast to int with a defined result.
    if (!std::isfinite(shown.x) || !std::isfinite(shown.y))
        return out;
    return POINT{static_cast<int>(shown.x), static_cast<int>(shown.y)};
}

void CVUILocalizer::Draw2DCursor(CDC* dc, POINT at)
{
    const CRect cell = fendrixshutter::ParentRect(this);
    // Half the width of the gap that keeps the picture around the point free.
    const int s = static_cast<int>(m_cursorSize);
    CPen colour(m_penStyle, m_penWidth, m_penColour);
    CPen black(m_penStyle, m_penWidth, RGB(0, 0, 0));
    auto line = [dc](int x0, int y0, int x1, int y1) {
        dc->MoveTo(x0, y0);
        dc->LineTo(x1, y1);
    };
    // Black is drawn first, one pixel right and down, and the colour over it, which leaves a
    // shadow that keeps the cursor readable on bright images.
    for (int pass = 0; pass < 2; ++pass) {
        const int o = pass == 0 ? 1 : 0;
        const CSelectedObject pen(dc->GetSafeHdc(), (pass == 0 ? black : colour).m_hObject);
        const int x = at.x + o;
        const int y = at.y + o;
        // Style 0 runs to the edges of the cell, the other to a fixed 20 pixels. With a gap of 20
        // and the point at x = 100, the short lines go from 60 to 80 and from 120 to 140.
        if (m_cursorStyle == 0) {
            line(cell.left, y, x - s, y);
            line(x + s, y, cell.right, y);
            line(x, cell.top + o, x, y - s);
            line(x, y + s, x, cell.bottom);
        } else {
            line(x - (s + 20), y, x - s, y);
            line(x + s, y, x + s + 20, y);
            line(x, y - (s + 20), x, y - s);
            line(x, y + s, x, y + s + 20);
        }
    }
}

int CVUILocalizer::Draw(CDC* dc)
{
    // IsShowToolAttribute is also called for its effect on m_markerMode, which is read further
    // down.
    if (dc == nullptr || m_cursorVisible == 0 || IsShowToolAttribute() == 0)
        return 0;
    const POINT at = GetCurrentPos();
    // Both coordinates must be negative to skip drawing. A point beside the cell, say (-20, 100),
    // is still drawn, since its horizontal line may cross the picture.
    if (at.x < 0 && at.y < 0)
        return 0;
    const CString name = UnitName();
    const bool flyThrough = name == L"Endo" || name == L"Colon";
    if (m_markerMode != 0 || flyThrough) {
        IVParameter* param = fendrixshutter::RootParam(this);
        CVComposite* parent = GetParent();
        const int index = parent != nullptr ? std::max(0, parent->GetComponentID()) : 0;
        // The spot kept by PickFlyThrough, in volume coordinates. It is a local, non-const copy
        // because the parameter call takes its address.
        CVVect4D volume(m_markerPoint[0], m_markerPoint[1], m_markerPoint[2], 1.0);
        CVVect4D view(-1.0, -1.0, -1.0, -1.0);
        // An unanswered conversion leaves (-1, -1), which rounding would carry to (0, 0).
        if (param->GetParam(CVParamIDGen::GenID(CString(), 0, localizer::kMarkerToView, index), &volume, &view) == 0 ||
            (view.x == -1.0 && view.y == -1.0))
            return 1;
        // In fly-through views the marker stands where the camera puts the picked spot; elsewhere
        // it stands at the shared point's position.
        const POINT marker{static_cast<int>(view.x + 0.5), static_cast<int>(view.y + 0.5)};
        DrawSimpleMarker(dc, flyThrough ? marker : at);
        return 1;
    }
    if (name != L"2D") {
        Draw3DCursor(dc, at);
        return 0;
    }
    // A style outside these two draws no 2D cursor.
    if (m_cursorStyle == 0 || m_cursorStyle == 1)
        Draw2DCursor(dc, at);
    return 0;
}

void CVUILocalizer::Draw3DCursor(CDC* dc, POINT at)
{
    CVMatrix4D matrix;
    if (dc == nullptr || !ViewMatrix(&matrix))
        return;
    // The volume's axes are found on the screen by projecting the origin and the three unit points
    // and taking the differences. The depth is dropped and the direction normalised, so the arms
    // have the same length on screen whatever the zoom.
    const CVPoint3D<double> origin = localizer::Project(matrix, CVPoint3D<double>(0, 0, 0));
    CVPoint3D<double> axes[3];
    for (int a = 0; a < 3; ++a) {
        const CVPoint3D<double> end =
            localizer::Project(matrix, CVPoint3D<double>(a == 0 ? 1.0 : 0.0, a == 1 ? 1.0 : 0.0, a == 2 ? 1.0 : 0.0));
        CVVect4D d(end.x - origin.x, end.y - origin.y, 0.0, 0.0);
        d.Normalize();
        axes[a] = CVPoint3D<double>(d.x, d.y, 0.0);
    }
    const double s = m_cursorSize;
    CPen colour(m_penStyle, m_penWidth, m_penColour);
    CPen black(m_penStyle, m_penWidth, RGB(0, 0, 0));
    for (int pass = 0; pass < 2; ++pass) {
        const int o = pass == 0 ? 1 : 0;
        const CSelectedObject pen(dc->GetSafeHdc(), (pass == 0 ? black : colour).m_hObject);
        for (const CVPoint3D<double>& d : axes) {
            // With a size of 20 and a direction of (0.6, 0.8) the arm ends 12 across and 16 down.
            // The positive side is drawn from there to (3, 4), the negative side from the centre
            // to (-12, -16).
            const int ax = static_cast<int>(s * d.x);
            const int ay = static_cast<int>(s * d.y);
            // The gap between the centre and a quarter of the length marks the positive side.
            dc->MoveTo(at.x + ax + o, at.y + ay + o);
            dc->LineTo(at.x + static_cast<int>(0.25 * s * d.x) + o, at.y + static_cast<int>(0.25 * s * d.y) + o);
            dc->MoveTo(at.x + o, at.y + o);
            dc->LineTo(at.x - ax + o, at.y - ay + o);
        }
    }
}

void CVUILocalizer::DrawSimpleMarker(CDC* dc, POINT at)
{
    if (dc == nullptr)
        return;
    // The outline pen and the fill brush are declared before the objects that select them, so they
    // outlive the selection.
    CPen black(0, 1, RGB(0, 0, 0));
    CBrush green(RGB(0, 255, 0));
    const CSelectedObject pen(dc->GetSafeHdc(), black.m_hObject);
    const CSelectedObject brush(dc->GetSafeHdc(), green.GetSafeHandle());
    const int x = at.x;
    const int y = at.y;
    // Four green bars with a black outline around an open centre. Rectangle leaves out its right
    // and bottom edges, which is why the numbers look uneven: x - 10 to x - 3 covers -10 to -4,
    // and x + 4 to x + 11 covers 4 to 10, so both arms are 7 pixels long and 3 thick.
    dc->Rectangle(x - 10, y - 1, x - 3, y + 2);
    dc->Rectangle(x + 4, y - 1, x + 11, y + 2);
    dc->Rectangle(x - 1, y - 10, x + 2, y - 3);
    dc->Rectangle(x - 1, y + 4, x + 2, y + 11);
}
