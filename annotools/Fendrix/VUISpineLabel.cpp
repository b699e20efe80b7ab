/*
 * Draws the spine labels kept by the scout manager and lets the user place, move and manage them
 * with the mouse. A hover in Dragging looks up the label under the pointer, StartDragging turns
 * that state into a mode, and EndDragging places a new label or opens the menu and then clears the
 * gesture. Labels are stored in patient coordinates, so each draw and hit test converts them
 * through the current frame and view. The style is read from the scout manager at each draw, and
 * SaveXML stores it and hands it back.
 */
#include "Fendrix/VUISpineLabel.h"

#include "Fendrix/AnnotateMenuIds.h"
#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VDlgAnnotateProperty.h"
#include "Ylvane/HostObjectIds.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/VSubject.h"
#include "api/framework/WindowHelpers.h"
#include "api/config/VProperties.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVRelationManager.h"
#include "api/framework/IVScoutManager.h"
#include "api/host/IXSettingManager.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/framework/VStateVariables.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "ui/ClientDC.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/Menu.h"
#include "ui/PopupMenu.h"
#include "ui/WinUserConst.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"
#include "api/annotation/AnnotationParamIds.h"
#include "api/framework/Param2DIds.h"
#include "api/render2d/Action2DIds.h"

#include <cmath>
#include <memory>
#include <vector>

namespace vuispinelabel {

constexpr unsigned int kSpineLabelTool = 10233;
constexpr unsigned int kToolGroup = 10200;

IVRelationManager* Relations()
{
    return static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
}

// The "2D" property that a view's reset also resets its annotations; set unless the set says not.
bool ResetTakesAnnotations()
{
    constexpr UINT kResetAnnotations = 10302;
    auto* properties = static_cast<IVPropertyManager*>(GetViewerObjectUI1(corbant::kViewerPropertyManager));
    CVProperties* set = properties != nullptr ? properties->GetProperties(L"2D") : nullptr;
    int value = 1;
    // A failed read may have touched the value, so the default is set again.
    if (set != nullptr && set->GetProperty(kResetAnnotations, &value, nullptr) != 2)
        value = 1;
    return value != 0;
}

double Length(const CVVect4D& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

CVVect4D Unit(const CVVect4D& v)
{
    const double l = Length(v);
    // A zero vector stays zero instead of causing a division by zero; PatientToImage then meets a
    // determinant of 0 and reports failure.
    return l > 0 ? CVVect4D(v.x / l, v.y / l, v.z / l) : CVVect4D(0, 0, 0);
}

CVVect4D Cross(const CVVect4D& a, const CVVect4D& b)
{
    return CVVect4D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

bool NoPosition(const CVVect4D& o)
{
    // A position of exactly zero stands for a frame without one. Both conversions then pass the
    // coordinates through unchanged, so they still undo each other.
    return o.x == 0 && o.y == 0 && o.z == 0;
}

// The copies the scout manager hands out, freed with the list.
struct LabelCopies {
    // The destructor deletes these raw pointers, so the struct must not be copied; it is used only
    // as a local.
    std::vector<_SPINE_LABEL_INFO*> items;
    ~LabelCopies()
    {
        for (_SPINE_LABEL_INFO* label : items)
            delete label;
    }
};

// The label font of the stored values.
std::unique_ptr<CFont> MakeLabelFont(const _ANNOTATE_PROPERTY_FONT& font)
{
    auto made = std::make_unique<CFont>();
    // A positive height asks GDI for the cell height of the font, not its character height. Bold
    // and italic apply only when the stored value is exactly 1.
    made->CreateFont(font.size, 0, 0, 0, font.bold == 1 ? FW_BOLD : FW_NORMAL, font.italic == 1 ? TRUE : FALSE, FALSE,
                     FALSE, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH, font.faceName);
    return made;
}

// The text centred on q, as drawn and hit.
CRect LabelBox(CDC* dc, const CString& text, const CVPoint2D<double>& q)
{
    // The label font must already be selected into dc, or the size belongs to another font. Half
    // the size is a whole number: a text 31 wide at x 100 starts at 85 and ends at 116.
    const CSize size = dc->GetTextExtent(text);
    const int left = static_cast<int>(q.x - size.cx / 2);
    const int top = static_cast<int>(q.y - size.cy / 2);
    return CRect(left, top, left + size.cx, top + size.cy);
}

} // namespace vuispinelabel

// The view adds the component as its child, which makes it the parent.
CVUISpineLabel::CVUISpineLabel(CVView* /*view*/) : CVUIComponent(0)
{
    // These values serve until Draw or GetProperties first reads the style from the scout manager.
    m_font.applicable = 1;
    m_font.colour = RGB(255, 255, 0);
    m_font.size = 16;
    m_font.faceName = L"Tahoma";
    m_box.applicable = 1;
}

CVUISpineLabel::~CVUISpineLabel() = default;

// ---- links ----

CVView* CVUISpineLabel::RootView()
{
    // Null when the root is no view; the other link methods test for that before they use it.
    return dynamic_cast<CVView*>(GetRoot());
}

CVWnd* CVUISpineLabel::ViewWindow()
{
    IVRelationManager* relations = vuispinelabel::Relations();
    CVView* view = RootView();
    return relations != nullptr && view != nullptr ? relations->GetWnd(view, 0) : nullptr;
}

IVScoutManager* CVUISpineLabel::Scouts() const
{
    return static_cast<IVScoutManager*>(GetViewerObjectUI1(corbant::kViewerScoutManager));
}

IVParameter* CVUISpineLabel::GetParameter()
{
    IVRelationManager* relations = vuispinelabel::Relations();
    CVView* view = RootView();
    return relations != nullptr && view != nullptr ? relations->GetParamSet(view, 0) : nullptr;
}

CVDataUnit* CVUISpineLabel::DataUnit()
{
    IVRelationManager* relations = vuispinelabel::Relations();
    CVView* view = RootView();
    return relations != nullptr && view != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(view, 0)) : nullptr;
}

int CVUISpineLabel::GetParameterEnvironmentVariables(CString& unit, int& unitIndex, int& imageIndex,
                                                     IVParameter*& param)
{
    param = GetParameter();
    CVView* view = RootView();
    if (param == nullptr || view == nullptr)
        return 0;
    view->GetFUName(unit);
    unitIndex = view->GetFUIndex();
    int first = 0;
    param->GetParam(CVParamIDGen::GenID(unit, unitIndex, corbant::kView2DFirstImage, -1), &first, nullptr);
    // The parent cell's component id counts on from the first image shown: with first image 20 and
    // cell 3 the label belongs to image 23.
    imageIndex = first + (GetParent() != nullptr ? GetParent()->GetComponentID() : 0);
    return 2;
}

CVDataFrameInfo* CVUISpineLabel::Frame()
{
    CString unit;
    int unitIndex = 0;
    int image = 0;
    IVParameter* param = nullptr;
    CVDataUnit* data = DataUnit();
    // A negative index is refused here, because the cast below would turn -1 into a huge unsigned
    // index.
    if (data == nullptr || GetParameterEnvironmentVariables(unit, unitIndex, image, param) == 0 || image < 0)
        return nullptr;
    return data->GetFrameInfo(static_cast<unsigned int>(image));
}

CString CVUISpineLabel::GetStudyUID()
{
    CVDataUnit* data = DataUnit();
    CVDataStudyInfo* study = data != nullptr ? data->GetBaseStudy() : nullptr;
    return study != nullptr ? study->GetStudyUID() : CString();
}

CString CVUISpineLabel::GetInstanceUID()
{
    CVDataFrameInfo* frame = Frame();
    CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    return instance != nullptr ? instance->GetSOPInstanceUID() : CString();
}

CString CVUISpineLabel::GetModifiedSeriesUID()
{
    CVDataFrameInfo* frame = Frame();
    CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    CVDataSeriesInfo* series = instance != nullptr ? instance->GetParentSeries() : nullptr;
    // An empty result has consequences elsewhere: UpdateCursor blocks the tool and MakeLabel
    // refuses the label.
    if (series == nullptr)
        return CString();
    // A key-object series shows images of other series: the label belongs to the image's own.
    return series->IsKOSeries() != 0 ? instance->GetKOSeriesUID() : series->GetSeriesUID(0, 0);
}

// ---- geometry ----

CVVect4D CVUISpineLabel::ImageToPatient(const CVPoint2D<double>& image, const CVVect4D& o, const CVVect4D& x,
                                        const CVVect4D& y, const CVPoint2D<double>& spacing)
{
    if (vuispinelabel::NoPosition(o))
        return CVVect4D(image.x, image.y, 0);
    // The axes are brought to length 1 and scaled by the pixel spacing, so one step is one pixel
    // in patient units. With origin (10,20,5), axes along x and y and a spacing of 0.5, pixel
    // (100,40) lands at (60,40,5).
    const CVVect4D ux = vuispinelabel::Unit(x) * spacing.x;
    const CVVect4D uy = vuispinelabel::Unit(y) * spacing.y;
    return CVVect4D(o.x + ux.x * image.x + uy.x * image.y, o.y + ux.y * image.x + uy.y * image.y,
                    o.z + ux.z * image.x + uy.z * image.y);
}

CVPoint2D<double> CVUISpineLabel::PatientToImage(const CVVect4D& patient, const CVVect4D& o, const CVVect4D& x,
                                                 const CVVect4D& y, const CVPoint2D<double>& spacing)
{
    if (vuispinelabel::NoPosition(o))
        return CVPoint2D<double>{patient.x, patient.y};
    // Solve o + X i + Y j + N k = P for (i, j) with M = [X Y N].
    const CVVect4D cx = vuispinelabel::Unit(x) * spacing.x;
    const CVVect4D cy = vuispinelabel::Unit(y) * spacing.y;
    // The normal completes the matrix. Its share of the solution is dropped, so a point off the
    // image plane is projected onto it at a right angle.
    const CVVect4D cn = vuispinelabel::Cross(cx, cy);
    const CVVect4D d(patient.x - o.x, patient.y - o.y, patient.z - o.z);
    // The determinant is 0 when an axis or a spacing is zero or the axes are parallel, and then no
    // solution exists.
    const double det = cx * vuispinelabel::Cross(cy, cn);
    if (det == 0)
        return CVPoint2D<double>{-1, -1};
    // Cramer's rule for the first two unknowns. Patient point (60,40,5) from the example in
    // ImageToPatient gives d = (50,20,0), a determinant of 0.0625 and back the pixel (100,40).
    return CVPoint2D<double>{d * vuispinelabel::Cross(cy, cn) / det, cx * vuispinelabel::Cross(d, cn) / det};
}

CVVect4D CVUISpineLabel::GetPCSPt(const CVPoint2D<double>& view)
{
    CString unit;
    int unitIndex = 0;
    int image = 0;
    IVParameter* param = nullptr;
    CVDataFrameInfo* frame = Frame();
    if (frame == nullptr || GetParameterEnvironmentVariables(unit, unitIndex, image, param) == 0)
        return CVVect4D(-1, -1, -1, -1);
    double in[3] = {view.x, view.y, 0};
    double out[3] = {0, 0, 0};
    // The first pointer receives the converted point and the second carries the input; an answer
    // of 0 or less means that no conversion took place.
    if (param->GetParam(CVParamIDGen::GenID(unit, unitIndex, corbant::kImage2DViewToImage, image), out, in) <= 0)
        return CVVect4D(-1, -1, -1, -1);
    const CVPoint3D<double> o = frame->Get3DPosition();
    return ImageToPatient(CVPoint2D<double>{out[0], out[1]}, CVVect4D(o.x, o.y, o.z), frame->GetOrientationX(),
                          frame->GetOrientationY(), frame->GetPixelSpace());
}

CVPoint2D<double> CVUISpineLabel::GetImagePt(const CVVect4D& patient)
{
    CString unit;
    int unitIndex = 0;
    int image = 0;
    IVParameter* param = nullptr;
    CVDataFrameInfo* frame = Frame();
    if (frame == nullptr || GetParameterEnvironmentVariables(unit, unitIndex, image, param) == 0)
        return CVPoint2D<double>{-1, -1};
    const CVPoint3D<double> o = frame->Get3DPosition();
    // The reverse path of GetPCSPt: first from patient to image pixels, then through the view's
    // own transform.
    const CVPoint2D<double> i = PatientToImage(patient, CVVect4D(o.x, o.y, o.z), frame->GetOrientationX(),
                                               frame->GetOrientationY(), frame->GetPixelSpace());
    double in[3] = {i.x, i.y, 0};
    double out[3] = {0, 0, 0};
    if (param->GetParam(CVParamIDGen::GenID(unit, unitIndex, corbant::kImage2DImageToView, image), out, in) <= 0)
        return CVPoint2D<double>{-1, -1};
    return CVPoint2D<double>{out[0], out[1]};
}

CVPlane CVUISpineLabel::GetPlane()
{
    CVDataFrameInfo* frame = Frame();
    if (frame == nullptr)
        return CVPlane();
    const CVPoint3D<double> o = frame->Get3DPosition();
    // The cross product of the row and column directions is the normal, and the frame's position
    // fixes the plane in space.
    const CVVect4D n = vuispinelabel::Cross(frame->GetOrientationX(), frame->GetOrientationY());
    return CVPlane(n.x, n.y, n.z, o.x, o.y, o.z);
}

// ---- tool state and cursor ----

int CVUISpineLabel::IsValidToolState()
{
    // Answers 2 only if the spine label tool is active and the cell shows a slice. The three mouse
    // handlers compare with 2 before they do anything else with the point.
    CVView* view = RootView();
    auto* states = static_cast<CVStateVariablesManager*>(GetViewerObjectUI1(corbant::kViewerStateVariablesManager));
    CVStateVariables* group =
        view != nullptr && states != nullptr ? states->GetStateVariable(view->GetStateName()) : nullptr;
    if (group == nullptr)
        return 0;
    unsigned int groupId = 0;
    unsigned int state = 0;
    group->GetParam(1, &groupId, &state);
    if (groupId != vuispinelabel::kToolGroup || state != vuispinelabel::kSpineLabelTool)
        return 0;
    CString unit;
    int unitIndex = 0;
    int image = 0;
    IVParameter* param = nullptr;
    if (GetParameterEnvironmentVariables(unit, unitIndex, image, param) == 0)
        return 0;
    // Starts at -1, so a read that writes nothing counts as a cell without a slice.
    int slice = -1;
    param->GetParam(CVParamIDGen::GenID(L"2D", unitIndex, corbant::kImage2DSliceIndex, image), &slice, nullptr);
    return slice != -1 ? 2 : 0;
}

void CVUISpineLabel::UpdateCursor()
{
    CVView* view = RootView();
    CVWnd* window = ViewWindow();
    if (view == nullptr || window == nullptr)
        return;
    view->SetCursorFlag(1);
    // Without a series UID a label could not be assigned to its images, so the tool is blocked.
    // StartDragging and EndDragging then return at once, and Dragging checks again while no button
    // is held.
    if (GetModifiedSeriesUID().IsEmpty()) {
        window->ChangeMouseCursor(336, GetFendrixInstance());
        m_blocked = 1;
        return;
    }
    m_blocked = 0;
    WORD cursor = 317;
    // Placing needs its own test, because m_index already holds the level of the new label and
    // would look like a label under the pointer.
    if (m_index < 0 || m_mode == kPlacing)
        cursor = 1072;
    else if (m_mode == kMoving)
        cursor = 319;
    window->ChangeMouseCursor(cursor, GetFendrixInstance());
}

// ---- hit test and gestures ----

int CVUISpineLabel::HitTest(POINT* point, int* group)
{
    // Preset, so the caller gets -1 on every path that finds no label.
    if (group != nullptr)
        *group = -1;
    IVScoutManager* scouts = Scouts();
    CVWnd* window = ViewWindow();
    if (point == nullptr || scouts == nullptr || window == nullptr)
        return -1;
    const CString study = GetStudyUID();
    const CString series = GetModifiedSeriesUID();
    // Draw holds the same mutex while it paints its copies. It is not recursive, so HitTest must
    // not be called from inside that block.
    std::lock_guard<std::mutex> lock(m_lock);
    vuispinelabel::LabelCopies copies;
    scouts->CopySpineLabels(&copies.items);
    CClientDC dc(window);
    std::unique_ptr<CFont> font = vuispinelabel::MakeLabelFont(m_font);
    // Declared after the font and so destroyed before it; GDI does not delete a font that is still
    // selected into a device context.
    const CSelectedObject fontScope(dc.GetSafeHdc(), font->GetSafeHandle());
    for (const _SPINE_LABEL_INFO* label : copies.items) {
        // Labels of the whole series are candidates, not just those set on this image.
        if (label->studyUID != study || label->seriesUID != series)
            continue;
        const CVPoint2D<double> q = GetImagePt(label->position);
        const CSize size = dc.GetTextExtent(label->text);
        // The box reaches about half a pixel beyond the text and includes its borders. A text 30
        // wide at x 100 is hit from 84 (84.5 cut off) to 115 (115.5 cut off).
        const int left = static_cast<int>(q.x - size.cx / 2 - 0.5);
        const int top = static_cast<int>(q.y - size.cy / 2 - 0.5);
        const int right = static_cast<int>(q.x + size.cx / 2 + 0.5);
        const int bottom = static_cast<int>(q.y + size.cy / 2 + 0.5);
        if (left <= point->x && point->x <= right && top <= point->y && point->y <= bottom) {
            if (group != nullptr)
                *group = label->group;
            // The first match in list order wins, and its level becomes m_index in TakeLabelAt.
            return label->level;
        }
    }
    return -1;
}

void CVUISpineLabel::ClearGesture()
{
    // Level, group and text belong together: StartDragging takes them as a label under the pointer
    // only if all three are set.
    m_index = -1;
    m_group = -1;
    m_pending.Empty();
    m_last = CPoint(-1, -1);
    m_mode = kIdle;
}

int CVUISpineLabel::StartDragging(unsigned int flags, POINT* point)
{
    m_menuShown = 0;
    if (point == nullptr || IsValidToolState() != 2 || m_blocked != 0)
        return 0;
    IVScoutManager* scouts = Scouts();
    if ((flags & MK_LBUTTON) != 0) {
        if (scouts == nullptr)
            return 0;
        // Filled by the last hover, these three name the label under the pointer, so the press
        // starts moving it. With no text pending, the press asks the panel which level to place
        // next.
        if (m_index >= 0 && m_group >= 0 && !m_pending.IsEmpty()) {
            m_mode = kMoving;
        } else if (m_pending.IsEmpty()) {
            CString text;
            int index = -1;
            int group = -1;
            scouts->GetSpineLabelDialogLevel(&text, &index, &group);
            // An empty text or a negative level means that the panel offers nothing; the press is
            // still answered with 2, but no mode is set.
            if (!text.IsEmpty() && index >= 0) {
                m_pending = text;
                m_index = index;
                m_group = group;
                m_mode = kPlacing;
            }
        }
        m_last = CPoint(point->x, point->y);
        UpdateCursor();
        return 2;
    }
    if ((flags & MK_RBUTTON) != 0) {
        // Found again at the press: a pointer that rested on the label while the last menu
        // closed brought no hover after that gesture was cleared.
        TakeLabelAt(point);
        // The press only arms the menu and answers 0; EndDragging opens it on release.
        if (m_index >= 0 && !m_pending.IsEmpty()) {
            m_last = CPoint(point->x, point->y);
            m_mode = kMenuPressed;
        }
        return 0;
    }
    // A press with neither button in its flags drops whatever the last hover found.
    m_index = -1;
    m_group = -1;
    m_pending.Empty();
    m_last = CPoint(-1, -1);
    return 0;
}

int CVUISpineLabel::Dragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || IsValidToolState() != 2)
        return 0;
    if (m_blocked != 0) {
        // Checked again only while no button is held, so a block is never lifted in the middle of
        // a gesture.
        if ((flags & (MK_LBUTTON | MK_RBUTTON)) == 0)
            UpdateCursor();
        return 0;
    }
    if ((flags & MK_LBUTTON) != 0) {
        // A move is stored at every step under the label's own level and group, which is why the
        // release has nothing left to commit for it.
        if (m_mode == kMoving && m_index >= 0 && m_group >= 0)
            SetSpineReferencePoint(CPoint(point->x, point->y), m_index, m_group, m_pending);
        // Draw shows the pending text beside this point, and AddSpineReferencePoint places the
        // label at it.
        m_last = CPoint(point->x, point->y);
        UpdateCursor();
        if (CVView* view = RootView(); view != nullptr && m_mode != kIdle)
            view->ReDrawView(-1);
        return 2;
    }
    // No hover lookup while the right button is down, or the label chosen for the menu could
    // change before the release.
    if ((flags & MK_RBUTTON) != 0)
        return m_mode == kMenuPressed ? 2 : 0;
    const int before = m_index;
    TakeLabelAt(point);
    UpdateCursor();
    // Compares levels only: from no label (-1) to level 5 answers 1, staying on level 5 answers 0.
    return m_index != before ? 1 : 0;
}

void CVUISpineLabel::TakeLabelAt(POINT* point)
{
    int group = -1;
    m_index = HitTest(point, &group);
    m_group = group;
    IVScoutManager* scouts = Scouts();
    // With no hit the text becomes empty and the level and group are -1, which is the state
    // StartDragging reads as "nothing under the pointer".
    m_pending = m_index >= 0 && scouts != nullptr ? scouts->GetSpineLabelText(m_index, m_group) : CString();
}

int CVUISpineLabel::EndDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || IsValidToolState() != 2 || m_blocked != 0)
        return 0;
    int result = 0;
    if ((flags & MK_LBUTTON) != 0) {
        if (m_mode == kPlacing) {
            const CString study = GetStudyUID();
            const CString series = GetModifiedSeriesUID();
            // The panel is refreshed only after the label has really been stored.
            if (AddSpineReferencePoint(CPoint(point->x, point->y)) == 2) {
                if (IVScoutManager* scouts = Scouts())
                    scouts->UpdateSpineLabelDialog(study, series);
            }
        }
        UpdateCursor();
        CString unit;
        int unitIndex = 0;
        int image = 0;
        IVParameter* param = nullptr;
        // The write-back notice goes out after every accepted left release in a "2D" unit, also
        // after a move or a click that placed nothing.
        if (GetParameterEnvironmentVariables(unit, unitIndex, image, param) == 2 && unit == L"2D")
            param->SetParam(CVParamIDGen::GenID(CString(), unitIndex, corbant::kAnnotateWriteBack, image), nullptr,
                            nullptr);
        result = 2;
    } else if ((flags & MK_RBUTTON) != 0 && m_mode == kMenuPressed) {
        ShowContextMenu(CPoint(point->x, point->y));
        result = 2;
    }
    // Must come after the menu, since ShowContextMenu takes its target from m_index and m_group.
    ClearGesture();
    return result;
}

bool CVUISpineLabel::MakeLabel(CPoint point, int index, int group, const CString& text, _SPINE_LABEL_INFO& label)
{
    // The identity is filled in before the checks, so after a false result the label is incomplete
    // and both callers drop it.
    label.level = index;
    label.group = group;
    label.text = text;
    label.studyUID = GetStudyUID();
    label.seriesUID = GetModifiedSeriesUID();
    label.sopInstanceUID = GetInstanceUID();
    label.plane = GetPlane();
    // Without parameter, data unit or frame the point has no place: the label lands nowhere.
    if (Frame() == nullptr || label.seriesUID.IsEmpty())
        return false;
    // The view point is converted through the frame shown now, so the stored position no longer
    // depends on zoom or pan.
    const CVVect4D at = GetPCSPt(CVPoint2D<double>{static_cast<double>(point.x), static_cast<double>(point.y)});
    if (at.x == -1 && at.y == -1 && at.z == -1 && at.w == -1)
        return false;
    label.position = at;
    return true;
}

int CVUISpineLabel::AddSpineReferencePoint(CPoint /*point*/)
{
    IVScoutManager* scouts = Scouts();
    if (scouts == nullptr)
        return -1;
    if (m_index < 0 || m_group < 0)
        return -1;
    // The press point, not the release point, is where the label goes.
    _SPINE_LABEL_INFO label;
    // Built before the gesture fields are emptied, since they supply its level, group and text.
    // They are emptied on failure too, so one press cannot place the label twice.
    const bool placed = MakeLabel(m_last, m_index, m_group, m_pending, label);
    m_index = -1;
    m_group = -1;
    m_pending.Empty();
    if (!placed)
        return -1;
    // The pointer refers to a local and is valid only during the call.
    scouts->SetSpineLabel(&label);
    return 2;
}

int CVUISpineLabel::SetSpineReferencePoint(CPoint point, int index, int group, const CString& text)
{
    IVScoutManager* scouts = Scouts();
    // Success is 0 here, unlike the 2 of AddSpineReferencePoint; -1 means that nothing was stored
    // in both.
    if (scouts == nullptr)
        return -1;
    _SPINE_LABEL_INFO label;
    if (!MakeLabel(point, index, group, text, label))
        return -1;
    scouts->SetSpineLabel(&label);
    return 0;
}

int CVUISpineLabel::UnSelectAll()
{
    // Answers 2 if a mode or selection was ended. Level, group and text stay set, unlike in
    // ClearGesture.
    const int result = m_mode != 0 || m_selection != 0 ? 2 : 0;
    m_selection = 0;
    m_mode = kIdle;
    return result;
}

int CVUISpineLabel::Show(int show)
{
    // Only the change between zero and non-zero counts: going from 1 to 5 answers 0, though 5 is
    // stored.
    const int changed = (m_visible != 0) != (show != 0) ? 1 : 0;
    m_visible = show;
    return changed;
}

int CVUISpineLabel::Enable(int enable)
{
    const int changed = (m_enabled != 0) != (enable != 0) ? 1 : 0;
    m_enabled = enable;
    return changed;
}

// ---- drawing ----

int CVUISpineLabel::Draw(CDC* dc)
{
    IVScoutManager* scouts = Scouts();
    if (dc == nullptr || scouts == nullptr)
        return 0;
    // Read at every draw, so a style set through another view shows here too, and HitTest measures
    // with the font last drawn.
    scouts->GetSpineLabelProperties(&m_font, &m_box);
    std::unique_ptr<CFont> font = vuispinelabel::MakeLabelFont(m_font);
    // The matching RestoreDC gives the caller back its font, text colour and background mode.
    const int saved = dc->SaveDC();
    dc->SelectObject(font.get());
    dc->SetBkMode(TRANSPARENT);
    const COLORREF colour = static_cast<COLORREF>(m_font.colour);
    // Four black copies shifted by one pixel form a rim under the coloured text, which keeps it
    // readable on bright and dark images alike.
    auto outlined = [&](int x, int y, const CString& text) {
        dc->SetTextColor(RGB(0, 0, 0));
        dc->TextOut(x + 1, y, text);
        dc->TextOut(x - 1, y, text);
        dc->TextOut(x, y + 1, text);
        dc->TextOut(x, y - 1, text);
        dc->SetTextColor(colour);
        dc->TextOut(x, y, text);
    };
    {
        std::lock_guard<std::mutex> lock(m_lock);
        vuispinelabel::LabelCopies copies;
        scouts->CopySpineLabels(&copies.items);
        const CString study = GetStudyUID();
        const CString series = GetModifiedSeriesUID();
        CPen border(PS_SOLID, 1, static_cast<COLORREF>(m_box.borderColour));
        CBrush fill(static_cast<COLORREF>(m_box.backgroundColour));
        for (const _SPINE_LABEL_INFO* label : copies.items) {
            if (label->studyUID != study || label->seriesUID != series)
                continue;
            // The font selected above has to be active here, as LabelBox measures with it.
            const CRect box = vuispinelabel::LabelBox(dc, label->text, GetImagePt(label->position));
            if (m_box.boxShown == 1) {
                dc->SelectObject(&border);
                if (m_box.noFill == 1)
                    dc->SelectStockObject(NULL_BRUSH);
                else
                    dc->SelectObject(&fill);
                // The frame leaves 3 pixels on each side: a text of 31 by 16 gets a box of 37 by
                // 22.
                dc->Rectangle(box.left - 3, box.top - 3, box.right + 3, box.bottom + 3);
                dc->SetTextColor(colour);
                dc->TextOut(box.left, box.top, label->text);
            } else {
                outlined(box.left, box.top, label->text);
            }
        }
    }
    // The label about to be placed follows the pointer.
    if (m_mode == kPlacing && (m_last.x != 0 || m_last.y != 0))
        outlined(m_last.x + 10, m_last.y + 10, m_pending);
    dc->RestoreDC(saved);
    return 0;
}

// ---- notifications ----

int CVUISpineLabel::Update(CVSubject* subject, std::uint64_t packedId)
{
    IVScoutManager* scouts = Scouts();
    auto* states = static_cast<CVStateVariablesManager*>(GetViewerObjectUI1(corbant::kViewerStateVariablesManager));
    if (scouts == nullptr || vuispinelabel::Relations() == nullptr || states == nullptr || subject == nullptr ||
        subject->GetSubjectType() != 13)
        return 0;
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    unsigned int state = 0;
    // The id names the group that changed, and this reads the state the group has now.
    states->GetParam(id, &state, nullptr);
    // The panel follows the tool: it shows when the spine label tool becomes active and hides for
    // any other state of the group.
    if (id == vuispinelabel::kToolGroup) {
        scouts->ShowSpineLabelDialog(state == vuispinelabel::kSpineLabelTool ? 1 : 0);
        return 0;
    }
    if (id == 2) {
        // A view's reset that takes its annotations redraws the labels and the panel, whose
        // levels the reset may have made free again.
        if (state == corbant::kAction2DReset && vuispinelabel::ResetTakesAnnotations()) {
            scouts->UpdateSpineLabelDialog(GetStudyUID(), GetModifiedSeriesUID());
            if (CVView* view = RootView())
                view->ReDrawView(-1);
            return 0;
        }
        return state == 12302 ? 2 : 0;
    }
    // Any other id from this kind of subject closes the panel.
    scouts->ShowSpineLabelDialog(0);
    return 0;
}

void CVUISpineLabel::ShowContextMenu(CPoint /*point*/)
{
    CVView* view = RootView();
    CVWnd* window = ViewWindow();
    IVScoutManager* scouts = Scouts();
    if (view == nullptr || window == nullptr)
        return;
    int visible = 0;
    if (scouts != nullptr) {
        // The target is handed over before the menu opens, because the gesture fields are cleared
        // as soon as this method returns.
        _SPINE_LABEL_SELECTION target;
        target.level = m_index;
        target.group = m_group;
        target.seriesUID = GetModifiedSeriesUID();
        target.studyUID = GetStudyUID();
        scouts->SelectSpineLabel(target);
        visible = scouts->IsSpineLabelDialogVisible();
    }
    HMENU menu = ::CreatePopupMenu();
    if (menu == nullptr)
        return;
    ::AppendMenuW(menu, MF_STRING, annotatemenu::kSpineLabelDialog, visible != 0 ? L"Hide Dialog" : L"Show Dialog");
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu, MF_STRING, annotatemenu::kSpineLabelDelete, L"Delete");
    ::AppendMenuW(menu, MF_STRING, annotatemenu::kSpineLabelDeleteInStudy, L"Delete all in this study");
    ::AppendMenuW(menu, MF_STRING, annotatemenu::kSpineLabelDeleteAll, L"Delete all");
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu, MF_STRING, annotatemenu::kSpineLabelProperties, L"Properties...");
    // Set before the menu is tracked: TrackPopupMenu runs its own loop until the menu closes, and
    // its commands go to the view's window, not back to this method.
    view->SetPopupComponentID(GetComponentID());
    m_menuShown = 1;
    // TrackPopupMenu wants screen coordinates, so the pointer's present position is used and the
    // parameter is not needed.
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::TrackPopupMenu(menu, TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, window->GetSafeHwnd(), nullptr);
    ::DestroyMenu(menu);
}

// ---- properties and settings ----

int CVUISpineLabel::Property()
{
    // The dialog reads the style through GetProperties and hands it back by SetProperties,
    // which saves it and tells the scout manager, so every view draws with it. Owned by the
    // view's window so that it opens centred on the view (without an owner it centred on
    // whatever window was active, the Spine Label panel in a screen corner).
    CVDlgAnnotateProperty dialog(nullptr, ViewWindow());
    // The dialog needs its label before it runs, as that is where it gets the style to show.
    dialog.SetSpineLabel(this);
    DOMODAL(&dialog);
    return 0;
}

void CVUISpineLabel::GetProperties(_ANNOTATE_PROPERTY_LINE* line, _ANNOTATE_PROPERTY_FONT* font,
                                   _ANNOTATE_PROPERTY_FILL* fill, _ANNOTATE_PROPERTY_TEXTBOX* box)
{
    // The local copies are refreshed first, so the caller sees the shared style even if this
    // component has not drawn since it changed. Each pointer may be null.
    if (IVScoutManager* scouts = Scouts())
        scouts->GetSpineLabelProperties(&m_font, &m_box);
    // A label has no line or fill of its own, so both are marked as not applicable.
    if (line != nullptr)
        line->applicable = 0;
    if (fill != nullptr)
        fill->applicable = 0;
    if (font != nullptr)
        *font = m_font;
    if (box != nullptr)
        *box = m_box;
}

void CVUISpineLabel::SetProperties(const _ANNOTATE_PROPERTY_LINE* /*line*/, const _ANNOTATE_PROPERTY_FONT* font,
                                   const _ANNOTATE_PROPERTY_FILL* /*fill*/, const _ANNOTATE_PROPERTY_TEXTBOX* box)
{
    if (font != nullptr) {
        // Kept so that a refused face name falls back to the old one while the size, colour and
        // other values are still taken over.
        const CString previous = m_font.faceName;
        m_font = *font;
        // A face holding the separator would break the saved form.
        if (m_font.faceName.Find(L'/') >= 0)
            m_font.faceName = previous;
    }
    if (box != nullptr)
        m_box = *box;
    // SaveXML also passes the style to the scout manager, from which Draw reads it back, so it has
    // to run before the redraw.
    SaveXML();
    if (CVView* view = RootView())
        view->ReDrawView(-1);
}

CString CVUISpineLabel::FormatFontSetting(const _ANNOTATE_PROPERTY_FONT& font)
{
    CString text;
    // Bold yellow Tahoma of size 16 becomes "65535/16/Tahoma/1/0". The values are known only by
    // their place, so the order must not change.
    text.Format(L"%d/%d/%s/%d/%d", font.colour, font.size, font.faceName.GetString(), font.bold, font.italic);
    return text;
}

CString CVUISpineLabel::FormatBoxSetting(const _ANNOTATE_PROPERTY_TEXTBOX& box)
{
    CString text;
    // Six numbers in fixed order: a box that is shown and filled with black under a yellow border,
    // both colours set, gives "1/0/0/1/65535/1".
    text.Format(L"%d/%d/%d/%d/%d/%d", box.boxShown, box.noFill, box.backgroundColour, box.backgroundColourSet,
                box.borderColour, box.borderColourSet);
    return text;
}

void CVUISpineLabel::SaveXML()
{
    auto* settings = static_cast<IXSettingManager*>(GetGlobalObjectUI1(hostobject::kGlobalSettingManager));
    IXMLDOMNodePtr config = settings != nullptr ? settings->GetSettingNode(L"//viewer_config") : nullptr;
    if (!config)
        return;
    IXMLDOMNodePtr annotate = SelectSingleNode(config, L"Annotate_Setting");
    // On first use the node is created and registered with the settings; later saves find it and
    // change only its contents.
    if (!annotate) {
        annotate = AppendChildElement(config, L"Annotate_Setting", CString(), 0);
        settings->SetSettingNode(L"viewer_config", L"Annotate_Setting", annotate);
    }
    if (!annotate)
        return;
    IXMLDOMNodePtr spine = SelectSingleNode(annotate, L"SpineLabel");
    if (!spine)
        spine = AppendChildElement(annotate, L"SpineLabel", CString(), 0);
    if (!spine)
        return;
    SetNodeTextByXPath(spine, L"Font", FormatFontSetting(m_font), TRUE);
    SetNodeTextByXPath(spine, L"Box", FormatBoxSetting(m_box), TRUE);
    // Both texts are in the node before it is handed over and saved, otherwise the stored settings
    // would lack them.
    settings->SetSettingNode(L"Annotate_Setting", L"SpineLabel", spine);
    settings->SaveSetting();
    if (IVScoutManager* scouts = Scouts())
        scouts->SetSpineLabelProperties(&m_font, &m_box);
}
