/*
 * Marks nodule candidates on lung views and lets the user add new ones. Update refills a cache of
 * view points and candidate numbers through UpdateData, and Draw paints from that cache alone, so
 * a change of the view's geometry shows only after a refresh notice. Notices about the selection
 * or the unit's slice scroll the 2D lung view instead of refilling the cache. A click with the add
 * tool passes a record to the parameters and appends a line to a text file, while a click in a
 * plain "2D" view is reported as image coordinates.
 */
#include "Fendrix/VUIDisplayNodule.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/ImageMarkPaint.h"
#include "Fendrix/ShutterTools.h"
#include "api/framework/IVParameter.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VVect4D.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VView.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "base/PrivateFolder.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Pen.h"
#include "ui/WinUserConst.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

namespace displaynodule {

// Some of these ids serve twice: kCandidate and kSelected are read as parameters and also matched
// against incoming notices in Update.
constexpr unsigned int kCandidate = 36000;
constexpr unsigned int kSelected = 36001;
constexpr unsigned int kCount = 36002;
constexpr unsigned int kChanged = 36005;
constexpr unsigned int kUnitSlice = 36006;
constexpr unsigned int kAdd = 36007;
// kSelected and kUnitSlice are left out on purpose: Update searches this list first and returns on
// a match, so listing them here would keep OnSelection and OnSliceFollow from running.
constexpr unsigned int kRefreshIds[] = {10002, 10101, 10102, 10103, 10106,      10107,    10116,
                                        10412, 10420, 10421, 10460, kCandidate, kChanged, kAdd};

// Only letters, digits, "-" and "_" enter the file name, so that it always lies in its folder.
CString FileNamePart(const CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        const bool plain =
            (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' || c == L'_';
        // Each other character becomes one underscore, so the length stays the same: "A/1.b" gives
        // "A_1_b".
        out += plain ? c : L'_';
    }
    return out;
}

// Keeps the low eight bits of each character, so only characters up to 0xFF come through
// unchanged.
std::string Narrow(const CString& text)
{
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i)
        out += static_cast<char>(static_cast<unsigned int>(text[i]) & 0xFF);
    return out;
}

} // namespace displaynodule

CVUIDisplayNodule::CVUIDisplayNodule() : CVUIComponent(0) {}

CVUIDisplayNodule::~CVUIDisplayNodule() = default;

// Without a CVView as parent the name stays empty. That matches none of the unit names compared in
// this class, so the callers then do nothing.
CString CVUIDisplayNodule::UnitName()
{
    CString name;
    if (auto* parent = dynamic_cast<CVView*>(GetParent()))
        parent->GetFUName(name);
    return name;
}

// Gives the index of the image in the view's first cell; adding a cell's component id gives the
// image of that cell. Null parameters or a failed read give 0.
int CVUIDisplayNodule::FirstImage(IVParameter* param)
{
    CVView* parent = dynamic_cast<CVView*>(GetParent());
    int base = 0;
    if (param != nullptr && param->GetParam(CVParamIDGen::GenID(CString(), parent != nullptr ? parent->GetFUIndex() : 0,
                                                                corbant::kView2DFirstImage, -1),
                                            &base, nullptr) <= 0)
        base = 0;
    return base;
}

int CVUIDisplayNodule::Reset()
{
    // The arrays keep their old contents; m_count alone decides how many entries are valid.
    m_count = 0;
    m_shown = 0;
    m_selected = -1;
    return 2;
}

int CVUIDisplayNodule::Update(CVSubject*, std::uint64_t packedId)
{
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    for (unsigned int refresh : displaynodule::kRefreshIds)
        if (id == refresh) {
            // The result is dropped: the notice counts as handled even when no candidate could be
            // read.
            UpdateData();
            return 2;
        }
    if (id == displaynodule::kSelected) {
        OnSelection();
        return 2;
    }
    if (id == displaynodule::kUnitSlice) {
        OnSliceFollow();
        return 2;
    }
    return 0;
}

int CVUIDisplayNodule::UpdateData()
{
    const CString unit = UnitName();
    if (unit == L"LM2X")
        return GetNodule_2D();
    if (unit == L"VR")
        return GetNodule_VR();
    return 0;
}

// Appends one mark and turns drawing on. Callers set m_count to 0 before a new round, or the marks
// would pile up on those of the last one.
void CVUIDisplayNodule::Keep(const CPoint& at, int number)
{
    // Further candidates are not shown.
    if (m_count >= kMaxShown)
        return;
    m_points[static_cast<size_t>(m_count)] = {at.x, at.y};
    m_numbers[static_cast<size_t>(m_count)] = number;
    ++m_count;
    m_shown = 1;
}

int CVUIDisplayNodule::GetNodule_2D()
{
    IVParameter* param = fendrixshutter::RootParam(this);
    CVDataUnit* unit = imagemark::RelatedUnit(this);
    auto* view = dynamic_cast<CVView*>(GetParent());
    if (param == nullptr || unit == nullptr || view == nullptr)
        return 0;
    // Cleared before the reads, like the count below, so that each early return leaves the cell
    // without marks from an earlier slice. Keep sets it again with the first candidate that
    // passes.
    m_shown = 0;
    const int base = FirstImage(param);
    const int cid = view->GetComponentID();
    const int fu = view->GetFUIndex();
    m_count = 0;
    int n = 0;
    if (param->GetParam(CVParamIDGen::GenID(CString(), fu, displaynodule::kCount, 0), &n, nullptr) <= 0 || n <= 0)
        return 0;
    if (param->GetParam(CVParamIDGen::GenID(CString(), fu, displaynodule::kSelected, 0), &m_selected, nullptr) <= 0)
        m_selected = -1;
    // With first image 40, the cell with component id 2 shows frame 42. A negative sum is caught
    // before the cast to unsigned.
    CVDataFrameInfo* frame = base + cid >= 0 ? unit->GetFrameInfo(static_cast<unsigned int>(base + cid)) : nullptr;
    if (frame == nullptr)
        return 0;
    // The distance to the cell's image plane, which holds off the axial plane too.
    const CVPoint3D<double> origin = frame->Get3DPosition();
    // The cross product of the row and column directions is perpendicular to the image. It is
    // brought to length 1 so that the dot product below comes out in millimetres.
    CVVect4D normal = frame->GetOrientationX().CrossProduct(frame->GetOrientationY());
    normal.Normalize();
    for (int i = 0; i < n && m_count < kMaxShown; ++i) {
        // A fresh record for each pass keeps values of the previous candidate out of this one.
        _NODULE_CANDIDATE record;
        // A copy goes in as the input, so the loop counter cannot be changed through the pointer.
        int index = i;
        if (param->GetParam(CVParamIDGen::GenID(CString(), fu, displaynodule::kCandidate, 0), &record, &index) <= 0)
            continue;
        // For an axial image at z = -100 with normal (0, 0, 1), a candidate at z = -100.8 gives
        // -0.8 and is shown, while one at z = -101 gives -1 and is skipped.
        const double distance = (record.patientX - origin.x) * normal.x + (record.patientY - origin.y) * normal.y +
                                (record.patientZ - origin.z) * normal.z;
        // Inclusive, with room for the rounding of positions given in decimal millimetres.
        if (std::fabs(distance) > kSliceReach + 1e-9)
            continue;
        // The point is converted now and stored in view coordinates, together with the number that
        // Draw compares with the selection.
        Keep(ConvertImgToView_2D(record.voxelX, record.voxelY, record.voxelZ), record.number);
    }
    return 2;
}

// Fills the same cache as GetNodule_2D but without a distance test: a rendering shows the whole
// volume, so each candidate that can be read is kept until kMaxShown is reached.
int CVUIDisplayNodule::GetNodule_VR()
{
    IVParameter* param = fendrixshutter::RootParam(this);
    auto* view = dynamic_cast<CVView*>(GetParent());
    if (param == nullptr || imagemark::RelatedUnit(this) == nullptr || view == nullptr)
        return 0;
    const int fu = view->GetFUIndex();
    m_count = 0;
    int n = 0;
    if (param->GetParam(CVParamIDGen::GenID(CString(), fu, displaynodule::kCount, 0), &n, nullptr) <= 0 || n <= 0) {
        m_shown = 0;
        return 0;
    }
    if (param->GetParam(CVParamIDGen::GenID(CString(), fu, displaynodule::kSelected, 0), &m_selected, nullptr) <= 0)
        m_selected = -1;
    for (int i = 0; i < n && m_count < kMaxShown; ++i) {
        _NODULE_CANDIDATE record;
        int index = i;
        if (param->GetParam(CVParamIDGen::GenID(CString(), fu, displaynodule::kCandidate, 0), &record, &index) > 0)
            Keep(ConvertImgToView_3D(record.voxelX, record.voxelY, record.voxelZ), record.number);
    }
    return 2;
}

void CVUIDisplayNodule::ConvertViewToImg_2D(POINT point, int& x, int& y, int& image)
{
    IVParameter* param = fendrixshutter::RootParam(this);
    auto* view = dynamic_cast<CVView*>(GetParent());
    // The transform belongs to one image, so the index has to be that of the image in this very
    // cell.
    const int index = FirstImage(param) + (view != nullptr ? view->GetComponentID() : 0);
    double in[3] = {static_cast<double>(point.x), static_cast<double>(point.y), 0.0};
    double out[3] = {0.0, 0.0, 0.0};
    // The result goes in the second argument and the point to convert in the third. Without
    // parameters the result stays at zero.
    if (param != nullptr)
        param->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DViewToImage, index), out, in);
    // Adding 0.5 before the cast rounds values from 0 up to the nearest pixel: 12.7 becomes 13 and
    // 12.3 becomes 12.
    x = static_cast<int>(out[0] + 0.5);
    y = static_cast<int>(out[1] + 0.5);
    image = index;
}

// The inverse direction of ConvertViewToImg_2D, with the same choice of image and the same
// rounding. All three coordinates go in, but only x and y of the result are used.
CPoint CVUIDisplayNodule::ConvertImgToView_2D(double x, double y, double z)
{
    IVParameter* param = fendrixshutter::RootParam(this);
    auto* view = dynamic_cast<CVView*>(GetParent());
    const int index = FirstImage(param) + (view != nullptr ? view->GetComponentID() : 0);
    double in[3] = {x, y, z};
    double out[3] = {0.0, 0.0, 0.0};
    if (param != nullptr)
        param->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DImageToView, index), out, in);
    return CPoint(static_cast<int>(out[0] + 0.5), static_cast<int>(out[1] + 0.5));
}

// Takes a voxel position through the volume's converter and then through the view's own matrix.
// When the volume, the view or the matrix cannot be had, the result is (0, 0).
CPoint CVUIDisplayNodule::ConvertImgToView_3D(double x, double y, double z)
{
    IVParameter* param = fendrixshutter::RootParam(this);
    CVDataUnit* unit = imagemark::RelatedUnit(this);
    CVVolumeData* volume = unit != nullptr ? unit->GetVolumeData() : nullptr;
    auto* view = dynamic_cast<CVView*>(GetParent());
    if (param == nullptr || volume == nullptr || view == nullptr)
        return CPoint(0, 0);
    // The fourth component is 1 because this is a position, not a direction, so translations apply
    // to it.
    const CVVect4D nvs = volume->GetCoordinateConverter()->ConvertRVStoNVS(CVVect4D(x, y, z, 1.0));
    CVMatrix4D matrix;
    if (param->GetParam(
            CVParamIDGen::GenID(CString(), view->GetFUIndex(), corbant::kViewing3DMatrix, view->GetComponentID()),
            &matrix, nullptr) <= 0)
        return CPoint(0, 0);
    const CVVect4D shown = matrix * nvs;
    // The cast cuts off the fraction here, whereas the 2D conversion rounds.
    return CPoint(static_cast<int>(shown.x), static_cast<int>(shown.y));
}

// Turns a click into a patient position: click to pixel, then from the frame's origin along its
// row and column directions. Returns the zero point when the unit, the volume or the frame is
// missing.
CVPoint3D<double> CVUIDisplayNodule::GetVolumePoint_2D(POINT point)
{
    CVDataUnit* unit = imagemark::RelatedUnit(this);
    if (unit == nullptr || fendrixshutter::RootParam(this) == nullptr)
        return CVPoint3D<double>(0, 0, 0);
    int x = 0;
    int y = 0;
    int image = 0;
    ConvertViewToImg_2D(point, x, y, image);
    CVVolumeData* volume = unit->GetVolumeData();
    // Before the volume is built its slices are the unit's images.
    const int slices =
        volume != nullptr && volume->GetSliceNum() > 0 ? volume->GetSliceNum() : unit->GetNumOfInstance();
    CVDataFrameInfo* frame = volume != nullptr && image >= 0 && image < slices
                                 ? unit->GetFrameInfo(static_cast<unsigned int>(image))
                                 : nullptr;
    if (frame == nullptr)
        return CVPoint3D<double>(0, 0, 0);
    CVVect4D across = frame->GetOrientationX();
    CVVect4D down = frame->GetOrientationY();
    // Both directions need length 1, because the steps along them are scaled by the pixel spacing
    // alone.
    across.Normalize();
    down.Normalize();
    const CVPoint3D<double> p = frame->Get3DPosition();
    const CVPoint2D<double> spacing = frame->GetPixelSpace();
    // With origin (-100, -100, 50), spacing 0.5, across (1, 0, 0) and down (0, 1, 0), pixel (20,
    // 40) lies at (-90, -80, 50).
    return CVPoint3D<double>(p.x + x * spacing.x * across.x + y * spacing.y * down.x,
                             p.y + x * spacing.x * across.y + y * spacing.y * down.y,
                             p.z + x * spacing.x * across.z + y * spacing.y * down.z);
}

// Finds the image whose plane is nearest to the given candidate, measured along each image's own
// normal, so tilted series work too. The result is -1 when the unit has no images, and 0 when a
// needed object is missing.
int CVUIDisplayNodule::GetSliceFromNo(int number)
{
    IVParameter* param = fendrixshutter::RootParam(this);
    CVDataUnit* unit = imagemark::RelatedUnit(this);
    if (param == nullptr || unit == nullptr || unit->GetVolumeData() == nullptr)
        return 0;
    _NODULE_CANDIDATE record;
    int input = number;
    param->GetParam(CVParamIDGen::GenID(L"LUNG", 0, displaynodule::kCandidate, 0), &record, &input);
    const CVVect4D target(record.patientX, record.patientY, record.patientZ, 1.0);
    int nearest = -1;
    // The start value does not limit the search: while nearest is negative, the first image is
    // taken at whatever distance it has.
    double best = 100000.0;
    for (int i = 0; i < unit->GetNumOfInstance(); ++i) {
        CVDataInstanceInfo* instance = unit->GetInstanceInfo(static_cast<unsigned int>(i));
        // Only the first frame stands for an instance. One instance without a frame ends the whole
        // search with 0.
        CVDataFrameInfo* frame = instance != nullptr ? instance->GetFrameInfo(0) : nullptr;
        if (frame == nullptr)
            return 0;
        const CVPoint3D<double> p = frame->Get3DPosition();
        CVVect4D normal = frame->GetOrientationX().CrossProduct(frame->GetOrientationY());
        normal.Normalize();
        // For a target at z = 10.5 and axial slices at z = 10 and 11.25, the distances are 0.5 and
        // 0.75, so the first slice wins.
        const double distance =
            std::fabs((target.x - p.x) * normal.x + (target.y - p.y) * normal.y + (target.z - p.z) * normal.z);
        // Strictly nearer only: of two slices at one distance the lower index stays.
        if (nearest < 0 || distance < best) {
            nearest = i;
            best = distance;
        }
    }
    return nearest;
}

// Takes over the selection of the "LUNG" unit. A 2D lung view also scrolls to the candidate's
// slice, while a volume rendering only changes which mark is highlighted.
int CVUIDisplayNodule::OnSelection()
{
    IVParameter* param = fendrixshutter::RootParam(this);
    const CString unit = UnitName();
    if (param == nullptr || (unit != L"VR" && unit != L"LM2X"))
        return 0;
    int selected = -1;
    if (param->GetParam(CVParamIDGen::GenID(L"LUNG", 0, displaynodule::kSelected, 0), &selected, nullptr) <= 0)
        selected = -1;
    if (unit == L"LM2X") {
        const int base = FirstImage(param);
        const int slice = GetSliceFromNo(selected);
        auto* view = dynamic_cast<CVView*>(GetParent());
        // Scrolling is relative: with image 50 in the first cell and the candidate on 57, the step
        // is 7.
        int step = slice - base;
        param->SetParam(
            CVParamIDGen::GenID(L"2D", view != nullptr ? view->GetFUIndex() : 0, corbant::kView2DScroll, -1), &step,
            nullptr);
    }
    // Set after the scroll, so that this selection stands even if the scroll leads to a refresh
    // that reads m_selected again.
    m_selected = selected;
    return 2;
}

int CVUIDisplayNodule::OnSliceFollow()
{
    IVParameter* param = fendrixshutter::RootParam(this);
    if (param == nullptr || UnitName() != L"LM2X")
        return 0;
    int slice = 0;
    // When the slice cannot be read the view stays where it is, rather than scrolling to image 0.
    if (param->GetParam(CVParamIDGen::GenID(L"LUNG", 0, displaynodule::kUnitSlice, 0), &slice, nullptr) <= 0)
        return 0;
    auto* view = dynamic_cast<CVView*>(GetParent());
    // Negative when the unit's slice lies before the first image shown: slice 30 with first image
    // 50 gives -20.
    int step = slice - FirstImage(param);
    param->SetParam(CVParamIDGen::GenID(L"2D", view != nullptr ? view->GetFUIndex() : 0, corbant::kView2DScroll, -1),
                    &step, nullptr);
    return 2;
}

// An empty result means there is no user data folder, and AddCandidate then writes no file. The
// folder is joined without a separator, so it has to end in one. Patient "P 7" and series "3" give
// "candidate_P_7_3.txt".
CString CVUIDisplayNodule::CandidateFile(const CString& patientId, const CString& seriesNumber)
{
    const CString data = UserDataFolder();
    if (data.IsEmpty())
        return CString();
    return data + L"Nodule/candidate_" + displaynodule::FileNamePart(patientId) + L"_" +
           displaynodule::FileNamePart(seriesNumber) + L".txt";
}

int CVUIDisplayNodule::StartDragging(unsigned int flags, POINT* point)
{
    CVView* root = fendrixshutter::RootView(this);
    // Adding needs the left button, a 2D lung view and the add tool, which is asked of the root
    // view rather than of the cell.
    if (point != nullptr && (flags & MK_LBUTTON) != 0 && root != nullptr && UnitName() == L"LM2X" &&
        root->GetToolAttribute() == kAddTool)
        AddCandidate(*point);
    return 0;
}

// Builds a record from the clicked point, hands it over through kAdd and then appends it to the
// candidate file. The hand-over comes first, so trouble with the file does not keep the candidate
// from the unit.
void CVUIDisplayNodule::AddCandidate(POINT point)
{
    IVParameter* param = fendrixshutter::RootParam(this);
    CVDataUnit* unit = imagemark::RelatedUnit(this);
    CVVolumeData* volume = unit != nullptr ? unit->GetVolumeData() : nullptr;
    if (param == nullptr || volume == nullptr)
        return;
    const CVPoint3D<double> patient = GetVolumePoint_2D(point);
    // The record carries the place twice, in patient and in voxel coordinates; the voxel is
    // derived from the patient position, so both describe one point. The casts below cut off
    // fractions of a voxel.
    const CVVect4D voxel =
        volume->GetCoordinateConverter()->ConvertPCStoRVS(CVVect4D(patient.x, patient.y, patient.z, 1.0));
    _NODULE_CANDIDATE record;
    record.voxelX = static_cast<std::int32_t>(voxel.x);
    record.voxelY = static_cast<std::int32_t>(voxel.y);
    record.voxelZ = static_cast<std::int32_t>(voxel.z);
    record.patientX = patient.x;
    record.patientY = patient.y;
    record.patientZ = patient.z;
    record.flag = 1;
    record.size = 100.0;
    record.closing = 1;
    auto* view = dynamic_cast<CVView*>(GetParent());
    param->SetParam(
        CVParamIDGen::GenID(CString(), 0, displaynodule::kAdd, view != nullptr ? view->GetComponentID() : 0), &record,
        nullptr);
    CVDataStudyInfo* study = unit->GetBaseStudy();
    CVDataSeriesInfo* series = unit->GetVolumeSeriesInfo();
    // A missing study or series adds an empty part, so with both missing the name is
    // "candidate__.txt".
    const CString path = CandidateFile(study != nullptr ? study->GetPatientID() : CString(),
                                       series != nullptr ? series->GetSeriesNO() : CString());
    const CString folder = UserDataFolder() + L"Nodule";
    // The path is tested first: without a user data folder, the folder name would be a bare
    // relative "Nodule", which must not be created.
    if (path.IsEmpty() || !EnsurePrivateFolder(folder)) {
        ZeltoTraceEx(L"[CVUIDisplayNodule::AddCandidate] No folder for the candidate file\n");
        return;
    }
    // Append mode keeps the lines of candidates added earlier.
    std::ofstream file(displaynodule::Narrow(path), std::ios::app);
    char line[160];
    // The slice comes first, then x and y. Three numbers of at most 11 characters, the fixed
    // values and the separators make at most 47 characters, well within the buffer.
    std::snprintf(line, sizeof line, "%d\t%d\t%d\t%d\t%d\t%d\t%d\n", record.voxelZ, record.voxelX, record.voxelY, 50,
                  50, 50, 1);
    // One test covers a file that did not open, a failed write and a failed flush. Without the
    // flush, a write error could surface only in the destructor, where nobody sees it.
    if (!(file << line) || !file.flush())
        ZeltoTraceEx(L"[CVUIDisplayNodule::AddCandidate] Writing %s failed\n", path.GetString());
}

// Reports where a click in a "2D" view ended. Here kCandidate carries three ints (x, y, image
// index) under the cell's component id, not a _NODULE_CANDIDATE as in the reads above.
int CVUIDisplayNodule::EndDragging(unsigned int, POINT* point)
{
    auto* view = dynamic_cast<CVView*>(GetParent());
    IVParameter* param = fendrixshutter::RootParam(this);
    if (point == nullptr || view == nullptr || param == nullptr || UnitName() != L"2D")
        return 0;
    int clicked[3] = {0, 0, 0};
    ConvertViewToImg_2D(*point, clicked[0], clicked[1], clicked[2]);
    param->SetParam(
        CVParamIDGen::GenID(CString(), view->GetFUIndex(), displaynodule::kCandidate, view->GetComponentID()), clicked,
        nullptr);
    return 0;
}

int CVUIDisplayNodule::Draw(CDC* dc)
{
    if (dc == nullptr || m_shown == 0)
        return 0;
    const bool lung2D = UnitName() == L"LM2X";
    CPen blue(PS_SOLID, 3, RGB(0, 0, 255));
    CPen green(PS_SOLID, 3, RGB(0, 255, 0));
    CPen red(PS_SOLID, 3, RGB(255, 0, 0));
    CPen yellow(PS_SOLID, 3, RGB(255, 255, 0));
    // The DC is restored before the pens go out of scope, so none of them is still selected when
    // it is destroyed.
    const int saved = dc->SaveDC();
    // With the hollow brush Rectangle draws only outlines and does not fill them.
    dc->SelectStockObject(NULL_BRUSH);
    for (int i = 0; i < m_count; ++i) {
        const int x = m_points[static_cast<size_t>(i)][0];
        const int y = m_points[static_cast<size_t>(i)][1];
        // -1 stands for no selection, so it never highlights a candidate, not even one numbered
        // -1.
        const bool highlighted = m_selected != -1 && m_numbers[static_cast<size_t>(i)] == m_selected;
        if (lung2D) {
            dc->SelectObject(highlighted ? &green : &yellow);
            // Four flat rectangles form arms from 15 to 30 units off the point, leaving the nodule
            // itself uncovered: for x = 100 the side arms span 70 to 85 and 115 to 130.
            dc->Rectangle(x - 30, y - 1, x - 15, y);
            dc->Rectangle(x + 15, y - 1, x + 30, y);
            dc->Rectangle(x - 1, y - 30, x, y - 15);
            dc->Rectangle(x - 1, y + 15, x, y + 30);
        } else {
            dc->SelectObject(&blue);
            // The larger blue square goes first and stays as a rim around the smaller one; in the
            // opposite order it would paint over the colour that shows the selection.
            dc->Rectangle(x - 2, y - 2, x + 2, y + 2);
            dc->SelectObject(highlighted ? &green : &red);
            dc->Rectangle(x - 1, y - 1, x + 1, y + 1);
        }
    }
    dc->RestoreDC(saved);
    return 0;
}
