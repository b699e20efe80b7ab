/*
 * Turns what a view shows into a frame of the study's capture set. A left press or a caller gives
 * an action; Capture looks up the view's parameter set, data unit and series, selects the capture
 * set by study UID and gathers it all in one Picture that the later steps fill and read. Depending
 * on the action, the pixels come as a DIB through CapturePicture or as the renderer's 16-bit
 * buffer through CaptureRaw, or the work goes to the layout manager. Both pixel paths end in File,
 * and so does the separate colon capture. IsValidState stores the action that kStoredAction later
 * stands for, so it has to run first.
 */
#include "view3d/VUICapture.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Gorvane/GorvaneEntry.h"
#include "Ostrel/xDcmMaker.h"
#include "Ylvane/HostObjectIds.h"
#include "Ylvane/XWaitCursor.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VDib.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VStateVariables.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/IXCaptureManager.h"
#include "api/host/IXLogManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/ViewCommandIds.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VCapturePixels.h"
#include "api/render2d/VView.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VRenderer.h"
#include "api/render3d/VVolumeData.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "mpr/MPRPointArray.h"
#include "ui/WinUserConst.h"

#include <cstring>

namespace vuicapture {

// The state group reports a pair of group and action. A press captures when the group is 10100 and
// the action is 10115 or 10117; other actions have to be passed to Capture directly.
constexpr unsigned int kViewGroup = 10100;
constexpr unsigned int kCaptureView = 10115;
constexpr unsigned int kCaptureShownImage = 10116;
constexpr unsigned int kCaptureShownView = 10117;
constexpr unsigned int kCaptureNothingFirst = 10118;
constexpr unsigned int kCaptureNothingLast = 10140;
// Inclusive range: 10141, 10142 and 10143 are passed on to the layout manager, and no frame is
// filed here.
constexpr unsigned int kCaptureScreenFirst = 10141;
constexpr unsigned int kCaptureScreenLast = 10143;
// Inclusive range for CaptureForColon: 12930 files the frame without a tag, 12931 and 12932 file
// it with one.
constexpr unsigned int kColonFirst = 12930;
constexpr unsigned int kColonLinkedFirst = 12931;
constexpr unsigned int kColonLast = 12932;
// From here to the window numbers these are parameter numbers, which GenID combines with the
// view's name, index and a component into the id that GetParam takes.
constexpr unsigned int kOrientation = 10053;
constexpr unsigned int kUnitBox = 10052;
constexpr unsigned int kMPRPlane = 32040;
constexpr unsigned int kMPRCentre = 32013;
constexpr unsigned int kSpacing = 10800;
constexpr unsigned int kZoom = 10101;
constexpr unsigned int kEndoCapturable = 34020;
constexpr unsigned int kPicture = 10410;
constexpr unsigned int kFirstImage = 10419;
constexpr unsigned int kWindowWidth = 10701;
constexpr unsigned int kWindowCentre = 10702;
// DICOM tags with the group in the high and the element in the low 16 bits: 0x00200037 is
// (0020,0037).
constexpr unsigned long kImageOrientation = 0x00200037;
constexpr unsigned long kImagePosition = 0x00200032;
constexpr unsigned long kModality = 0x00080060;
constexpr int kMarkKind = 11;

// The lookup is untyped, so the cast must name the very interface registered under this id. The
// result can be null; CaptureRaw relies on Capture having tested it.
IVRelationManager* Relations()
{
    return static_cast<IVRelationManager*>(GetViewerObjectUI2(corbant::kViewerRelationManager));
}

IVLayoutManager* Layout() { return static_cast<IVLayoutManager*>(GetViewerObjectUI2(corbant::kViewerLayoutManager)); }

// w = 1 marks a position, so a matrix applies its translation to it; directions in this code use w
// = 0.
CVVect4D Point(const CVPoint3D<double>& p) { return CVVect4D(p.x, p.y, p.z, 1.0); }

CVPoint3D<double> Point(const CVVect4D& v) { return CVPoint3D<double>(v.x, v.y, v.z); }

// Brings up the capture tab of the layout. With a null study the command is sent without a study
// UID.
void ShowCaptureList(const CString* study)
{
    if (IVLayoutManager* layout = Layout()) {
        int tab = 1;
        // The command takes non-const pointers, so it gets the address of a local copy and not the
        // caller's string.
        CString uid = study != nullptr ? *study : CString();
        layout->DoCommand(corbant::kLayoutSelectStudyTab, &tab, study != nullptr ? &uid : nullptr, nullptr);
    }
}

// Every capture gets attributes of its own: the volume's shared object keeps its geometry.
std::unique_ptr<CDcmObject> CopyOf(CDcmObject* common)
{
    auto copy = std::make_unique<CDcmObject>();
    CDcmApp local;
    // Duplicate needs an application object; a local one steps in when the global one is not
    // registered.
    auto* app = GetGlobalObject<CDcmApp>(hostobject::kGlobalDcmApp);
    // On failure the partly filled copy is freed with the unique_ptr, and the caller sees null and
    // gives up the capture.
    if (common == nullptr || common->Duplicate(copy.get(), app != nullptr ? *app : local) != DCM_SUCCESS)
        return nullptr;
    return copy;
}

} // namespace vuicapture

// What one capture reaches and makes.
struct CVUICapture::Picture {
    // The set, the unit and the common object are borrowed and never deleted here; only the
    // attribute copy is owned.
    IXCaptureSet* set = nullptr;
    CVDataUnit* unit = nullptr;
    CDcmObject* common = nullptr;
    // When this is empty, as in the colon capture, File passes the volume's common object instead.
    std::unique_ptr<CDcmObject> attributes;
    CString study;
    CString description;
    CString name;
    int index = 0;
    int component = 0;
    unsigned int action = 0;
    CVDib dib;
    // Row spacing, then column spacing. Both stay empty when the unit gives no positive spacing.
    CString spacing[2];
};

CVUICapture::CVUICapture() : CVUIComponent(0) { Reset(); }

CVUICapture::~CVUICapture() = default;

int CVUICapture::Reset()
{
    m_action = 0;
    return 0;
}

// Null when there is no root or the root is not a CVView, so callers test it before use.
CVView* CVUICapture::RootView() { return dynamic_cast<CVView*>(GetRoot()); }

// Clears the outputs first, so that without a root view the caller gets an empty name and zeros
// and not its old values.
void CVUICapture::Address(CString& name, int& index, int& component)
{
    CVView* root = RootView();
    name.Empty();
    index = 0;
    component = 0;
    if (root == nullptr)
        return;
    root->GetFUName(name);
    index = root->GetFUIndex();
    component = root->GetComponentID();
}

void CVUICapture::Trace(const wchar_t* operation, const wchar_t* text)
{
    if (auto* log = static_cast<IXLogManager*>(GetGlobalObjectUI2(hostobject::kGlobalLogManager)))
        log->WriteLog(3, 2, L"CVUICapture", operation, text);
}

// Answers 1 when a press in this view should capture. It also has a side effect Capture depends
// on: it stores the current action in m_action.
int CVUICapture::IsValidState()
{
    CVView* root = RootView();
    auto* states = static_cast<CVStateVariablesManager*>(GetViewerObjectUI2(corbant::kViewerStateVariablesManager));
    CVStateVariables* group = states != nullptr && root != nullptr ? states->GetStateVariable(root->GetStateName()) : nullptr;
    if (group == nullptr)
        return 0;
    // Zero defaults make the test below fail if the group writes nothing.
    DWORD groupId = 0;
    DWORD action = 0;
    group->GetParam(1, &groupId, &action);
    // Stored even when the answer is 0. Without a state group this line is not reached and the
    // earlier action stays.
    m_action = action;
    return groupId == vuicapture::kViewGroup &&
                   (action == vuicapture::kCaptureView || action == vuicapture::kCaptureShownView)
               ? 1
               : 0;
}

// The left button is tested first, so other presses leave the stored action alone. IsValidState
// must come before Capture because kStoredAction reads what it has just stored.
int CVUICapture::StartDragging(unsigned int flags, POINT*)
{
    if ((flags & MK_LBUTTON) == 0 || IsValidState() != 1)
        return 0;
    return Capture(kStoredAction);
}

// The images of the view's x and y axes under r, at unit length. With w = 0 a translation in r has
// no effect; an identity r gives (1,0,0) and (0,1,0).
void CVUICapture::GetImageOrientations(const CVMatrix4D& r, CVVect4D& row, CVVect4D& column)
{
    row = r * CVVect4D(1, 0, 0, 0);
    column = r * CVVect4D(0, 1, 0, 0);
    row.Normalize();
    column.Normalize();
}

// Moves a along the view normal until it lies in the plane through b, keeping its place across the
// view. With an identity r, a = (10,20,0) and b = (50,60,30), the normal is (0,0,1), the distance
// along it is 30 and the result is (10,20,30).
CVPoint3D<double> CVUICapture::GetMPRImagePosition(const CVMatrix4D& r, const CVPoint3D<double>& a,
                                                   const CVPoint3D<double>& b)
{
    CVVect4D n = r * CVVect4D(0, 0, 1, 0);
    // Clears w so that the length is taken from x, y and z alone.
    n.w = 0.0;
    n.Normalize();
    const CVVect4D ab(b.x - a.x, b.y - a.y, b.z - a.z, 0.0);
    return a + n * n.DotProduct(ab);
}

CVPoint3D<double> CVUICapture::GetVRImagePosition(const CVMatrix4D& r, const CVPoint3D<double>& a,
                                                  const CVPoint3D<double>& b)
{
    return GetMPRImagePosition(r, a, b);
}

// Finds the orientation and, where it can, the position of the captured image. A result of 1
// vouches for row and column alone; position is set only if *positioned is true. On 0 no output
// should be used.
int CVUICapture::GetCapturingImageInfo(int action, CVPoint3D<double>& position, CVVect4D& row, CVVect4D& column,
                                       bool* positioned)
{
    using namespace vuicapture;
    if (positioned != nullptr)
        *positioned = false;
    IVRelationManager* relations = Relations();
    CVView* root = RootView();
    // Each lookup depends on the one before, so a null anywhere runs through to the converter, and
    // one test covers the whole chain.
    CVParameter* parameter = relations != nullptr && root != nullptr ? relations->GetParamSet(root, 0) : nullptr;
    auto* unit = parameter != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)) : nullptr;
    CVVolumeData* volume = unit != nullptr ? unit->GetVolumeData() : nullptr;
    CVCoordinateConverter* converter = volume != nullptr ? volume->GetCoordinateConverter() : nullptr;
    if (converter == nullptr)
        return 0;
    CString name;
    int index = 0;
    int component = 0;
    Address(name, index, component);
    CVMatrix4D m;
    CVMatrix4D r;
    // The inverse is needed because row and column are the view's axes carried back out of the
    // view. A singular matrix has none and ends the call.
    if (parameter->GetParam(CVParamIDGen::GenID(name, index, kOrientation, 0), &m, nullptr) != 2 || m.TryInverse(r) == 0)
        return 0;
    row = r * CVVect4D(1, 0, 0, 0);
    column = r * CVVect4D(0, 1, 0, 0);
    row.w = column.w = 0.0;
    // An axis that collapses to zero length has no direction to write, so the call fails.
    if (row.Normalize() == 0 || column.Normalize() == 0)
        return 0;
    // a fixes where the image corner lies across the view, b the depth of its plane. Both branches
    // leave them in the same space, which the conversion at the end expects.
    CVVect4D a;
    CVVect4D b;
    if (name == L"MPR") {
        if (action == static_cast<int>(kCaptureView)) {
            mpr::PointArray plane;
            parameter->GetParam(CVParamIDGen::GenID(name, index, kMPRPlane, component), &plane.array, nullptr);
            // The corner is the third point of the plane, so fewer than three points give no
            // position.
            if (plane.Size() < 3)
                return 0;
            const CVPoint3D<double>& corner = plane.At(2);
            // The plane's points are in RVS; converting them brings a into the space of the centre
            // read below.
            a = converter->ConvertRVStoNVS(CVVect4D(corner.x, corner.y, corner.z, 1.0));
        } else {
            CVMatrix4D box;
            parameter->GetParam(CVParamIDGen::GenID(name, index, kUnitBox, 0), &box, nullptr);
            a = box * CVVect4D(0, 0, 0, 1);
        }
        double centre[3] = {};
        parameter->GetParam(CVParamIDGen::GenID(name, index, kMPRCentre, 0), centre, nullptr);
        b = CVVect4D(centre[0], centre[1], centre[2], 1.0);
    } else if (name == L"VR" || name == L"MIP") {
        CVMatrix4D box;
        parameter->GetParam(CVParamIDGen::GenID(name, index, kUnitBox, 0), &box, nullptr);
        a = box * CVVect4D(0, 0, 0, 1);
        // The middle of the unit box, so the image plane of a volume view passes through the
        // centre of the box.
        b = box * CVVect4D(0.5, 0.5, 0.5, 1);
    } else {
        // Other views still succeed: their orientation is valid, and *positioned stays false.
        return 1;
    }
    position = GetMPRImagePosition(r, Point(converter->ConvertNVStoPCS(a)), Point(converter->ConvertNVStoPCS(b)));
    if (positioned != nullptr)
        *positioned = true;
    return 1;
}

// The common last step: adds the frame to the set and answers 2 when it was added, 0 otherwise.
int CVUICapture::File(Picture& picture, _FRAME_INFO& frame, std::vector<unsigned char>& pixels, const CaptureTag* tag)
{
    // The spacing goes in here, after Convert or CaptureRaw has filled the rest of the frame.
    frame.strPixelSpacingRow = picture.spacing[0];
    frame.strPixelSpacingColumn = picture.spacing[1];
    CDcmObject* source = picture.attributes != nullptr ? picture.attributes.get() : picture.common;
    const int added = picture.set->AddTaggedCaptureFrame(picture.description, source, nullptr, &frame, pixels.data(), 1,
                                                         0, -1, -1, tag, 1);
    return added != 0 ? 2 : 0;
}

int CVUICapture::CapturePicture(Picture& picture)
{
    const CSize size = picture.dib.GetDimensions();
    // An empty DIB means that no picture was delivered, for example when an Endo view did not
    // allow capture.
    if (size.cx == 0 || size.cy == 0)
        return 0;
    _FRAME_INFO frame;
    std::vector<unsigned char> pixels;
    if (!CVCapturePixels::Convert(picture.dib, frame, pixels))
        return 0;
    if (File(picture, frame, pixels, nullptr) != 2)
        return 0;
    // The list is raised only after the frame is in the set, so a failed capture does not switch
    // tabs.
    vuicapture::ShowCaptureList(&picture.study);
    Trace(L"Capture", L"Capture End.");
    return 2;
}

// Files the renderer's own 16-bit samples with the window as attributes, so the grey values are
// not reduced to a screen picture. Capture calls it for the MPR view.
int CVUICapture::CaptureRaw(Picture& picture, CVParameter* parameter)
{
    using namespace vuicapture;
    auto* parent = dynamic_cast<CVView*>(GetParent());
    IVRelationManager* relations = Relations();
    int first = 0;
    parameter->GetParam(CVParamIDGen::GenID(L"", 0, kFirstImage, -1), &first, nullptr);
    // The image shown by this component: with a first image of 4 and a parent component of 2, k is
    // 6. It picks both the frame and the window.
    const int k = first + (GetParent() != nullptr ? GetParent()->GetComponentID() : 0);
    // The engine of the parent view comes first; the root view's engine is the fallback.
    CVRenderer* engine = relations->GetEngine(parent != nullptr ? static_cast<IVRelationEntity*>(parent) : nullptr, 0);
    if (engine == nullptr)
        engine = relations->GetEngine(RootView(), 0);
    if (engine == nullptr)
        return 0;
    CSize size(0, 0);
    const short* raw = engine->GetRawImage(&size);
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (k < 0 || picture.unit->GetFrameInfo(static_cast<unsigned int>(k)) == nullptr)
        return 0;
    int width[2] = {0, 0};
    int centre[2] = {0, 0};
    parameter->GetParam(CVParamIDGen::GenID(L"MPR", picture.index, kWindowWidth, k), width, nullptr);
    parameter->GetParam(CVParamIDGen::GenID(L"MPR", picture.index, kWindowCentre, k), centre, nullptr);
    CString modality;
    picture.common->GetValue(kModality, modality);
    // Rows and columns are stored as WORD, so a side above 65535 would be cut off silently.
    if (raw == nullptr || size.cx <= 0 || size.cy <= 0 || size.cx > 0xFFFF || size.cy > 0xFFFF)
        return 0;
    // The buffer is signed 16-bit whatever the source images were.
    _FRAME_INFO frame;
    frame.nSamplesPerPixel = 1;
    // MONOCHROME1 shows the lowest value as white, MONOCHROME2 as black.
    frame.strPhotometric = modality == L"CR" ? L"MONOCHROME1" : L"MONOCHROME2";
    frame.nRows = static_cast<WORD>(size.cy);
    frame.nColumns = static_cast<WORD>(size.cx);
    frame.nBitsAllocated = 16;
    frame.nBitsStored = 16;
    frame.nPixelRepresentation = 1;
    // Without a window of the unit the image carries none: a width below 1 is no window.
    if (width[0] >= 1) {
        frame.strWindowCenter.Format(L"%d", centre[0]);
        frame.strWindowWidth.Format(L"%d", width[0]);
    }
    // Two bytes a sample and no padding between rows. The size_t arithmetic matters: the largest
    // size allowed above needs over 8 billion bytes, more than an int holds.
    const size_t rowBytes = static_cast<size_t>(size.cx) * 2;
    std::vector<unsigned char> pixels(rowBytes * static_cast<size_t>(size.cy));
    // Rows top to bottom reversed; the middle row of an odd height stays.
    for (int y = 0; y < size.cy; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(size.cy - 1 - y) * rowBytes,
                    raw + static_cast<size_t>(y) * static_cast<size_t>(size.cx), rowBytes);
    // For the MPR view the description becomes "MPR16".
    picture.description.Format(L"%s16", picture.name.GetString());
    if (File(picture, frame, pixels, nullptr) != 2)
        return 0;
    ShowCaptureList(&picture.study);
    return 2;
}

// Answers 2 when the picture was filed or the layout manager accepted the command, and 0 in every
// other case.
int CVUICapture::Capture(unsigned int action)
{
    using namespace vuicapture;
    const CXWaitCursor wait;
    Trace(L"Capture", L"Capture Start.");
    if (action == kStoredAction)
        action = m_action;
    auto* captures = static_cast<IXCaptureManager*>(GetGlobalObjectUI2(hostobject::kGlobalCaptureManager));
    IVRelationManager* relations = Relations();
    CVView* root = RootView();
    if (captures == nullptr || relations == nullptr || root == nullptr)
        return 0;
    Picture picture;
    CVParameter* parameter = relations->GetParamSet(root, 0);
    picture.unit = dynamic_cast<CVDataUnit*>(relations->GetData(root, 0));
    CVVolumeData* volume = picture.unit != nullptr ? picture.unit->GetVolumeData() : nullptr;
    picture.common = volume != nullptr ? volume->GetCommonDcmObject() : nullptr;
    // The series of the unit's first frame stands for the whole unit and supplies the study UID.
    CVDataFrameInfo* frame = picture.common != nullptr ? picture.unit->GetFrameInfo(0u) : nullptr;
    CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    CVDataSeriesInfo* series = instance != nullptr ? instance->GetParentSeries() : nullptr;
    if (parameter == nullptr || series == nullptr)
        return 0;
    picture.study = series->GetStudyUID();
    // The selection has to come first, since GetCurrentSet returns whichever set is selected.
    if (captures->SelectCaptureSet(picture.study) == 0 || (picture.set = captures->GetCurrentSet()) == nullptr)
        return 0;
    Address(picture.name, picture.index, picture.component);
    picture.description = picture.name;
    picture.action = action;
    if (action == kCaptureView || action == kCaptureShownImage || action == kCaptureShownView) {
        picture.attributes = CopyOf(picture.common);
        if (picture.attributes == nullptr)
            return 0;
        CVPoint3D<double> position;
        CVVect4D row;
        CVVect4D column;
        bool positioned = false;
        // If this fails the frame is still filed, with the attributes as they were copied.
        if (GetCapturingImageInfo(static_cast<int>(action), position, row, column, &positioned) == 1) {
            CString text;
            // Row before column, the six numbers separated by backslashes as DICOM separates
            // multiple values.
            text.Format(L"%f\\%f\\%f\\%f\\%f\\%f", row.x, row.y, row.z, column.x, column.y, column.z);
            picture.attributes->SetValue(kImageOrientation, text);
            text.Format(L"%f\\%f\\%f", position.x, position.y, position.z);
            if (positioned)
                picture.attributes->SetValue(kImagePosition, text);
            else
                picture.attributes->DeleteAttribute(kImagePosition);
        }
    }
    double spacing[2] = {0.0, 0.0};
    double zoom = 1.0;
    parameter->GetParam(CVParamIDGen::GenID(picture.name, picture.index, kSpacing, picture.component), spacing, nullptr);
    parameter->GetParam(CVParamIDGen::GenID(picture.name, picture.index, kZoom, picture.component), &zoom, nullptr);
    // A zoom of 0 counts as 1 to avoid dividing by zero.
    const double divisor = zoom != 0.0 ? zoom : 1.0;
    // Divides because a zoomed view covers less of the body with each pixel: a spacing of 0.8 at
    // zoom 2 becomes "0.400000".
    auto setSpacing = [&](double by) {
        // A unit that gives no spacing leaves it out: zero is no valid spacing.
        if (!(spacing[0] > 0.0 && spacing[1] > 0.0))
            return;
        picture.spacing[0].Format(L"%f", spacing[0] / by);
        picture.spacing[1].Format(L"%f", spacing[1] / by);
    };
    if (action == kCaptureView && picture.name != L"MPR") {
        // Starts as allowed, so an Endo view whose parameter writes nothing can be captured. When
        // it is 0 the DIB stays empty and CapturePicture answers 0.
        int allowed = 1;
        if (picture.name == L"Endo")
            parameter->GetParam(CVParamIDGen::GenID(L"", 0, kEndoCapturable, 0), &allowed, nullptr);
        if (allowed != 0)
            parameter->GetParam(CVParamIDGen::GenID(L"", picture.index, kPicture, 0), &picture.dib, nullptr);
        setSpacing(divisor);
        return CapturePicture(picture);
    }
    if (action == kCaptureView) {
        // The raw buffer is filed with the spacing as given, not divided by the view's zoom.
        setSpacing(1.0);
        return CaptureRaw(picture, parameter);
    }
    if (action == kCaptureShownImage || action == kCaptureShownView) {
        setSpacing(divisor);
        // The view draws this picture itself, and the action tells it which kind is wanted.
        root->GetCaptureImage(static_cast<WORD>(action), &picture.dib);
        picture.description.Format(L"%s(As shown)", picture.name.GetString());
        return CapturePicture(picture);
    }
    if (action >= kCaptureScreenFirst && action <= kCaptureScreenLast) {
        IVLayoutManager* layout = Layout();
        // The command takes non-const pointers, hence the local copies of action and study.
        int kind = static_cast<int>(action);
        CString study = picture.study;
        return layout != nullptr && layout->DoCommand(corbant::kLayoutCapture, &kind, &study, nullptr) != 0 ? 2 : 0;
    }
    return 0;
}

// Files the root view's picture with the name of a mark in its description. Unlike Capture it
// takes the study from the unit itself, passes the common attributes without a copy and writes no
// orientation, position or spacing.
int CVUICapture::CaptureForColon(const CString& mark, int markNumber, unsigned int action)
{
    using namespace vuicapture;
    Trace(L"CaptureForColon", L"Capture Start.");
    if (action == kStoredAction)
        action = m_action;
    auto* captures = static_cast<IXCaptureManager*>(GetGlobalObjectUI2(hostobject::kGlobalCaptureManager));
    IVRelationManager* relations = Relations();
    CVView* root = RootView();
    if (captures == nullptr || relations == nullptr || root == nullptr || relations->GetParamSet(root, 0) == nullptr)
        return 0;
    Picture picture;
    picture.unit = dynamic_cast<CVDataUnit*>(relations->GetData(root, 0));
    CVVolumeData* volume = picture.unit != nullptr ? picture.unit->GetVolumeData() : nullptr;
    // The study is looked up only when there is a volume, so the single null test below also
    // covers the use of volume further down.
    CVDataStudyInfo* study = volume != nullptr ? picture.unit->GetBaseStudy() : nullptr;
    if (study == nullptr)
        return 0;
    picture.study = study->GetStudyUID();
    if (captures->SelectCaptureSet(picture.study) == 0 || (picture.set = captures->GetCurrentSet()) == nullptr)
        return 0;
    picture.common = volume->GetCommonDcmObject();
    if (picture.common == nullptr)
        return 0;
    Address(picture.name, picture.index, picture.component);
    if (action < kColonFirst || action > kColonLast)
        return 0;
    root->GetCaptureImage(static_cast<WORD>(action), &picture.dib);
    picture.description.Format(L"%s(Mark %s)", picture.name.GetString(), mark.GetString());
    const CSize size = picture.dib.GetDimensions();
    _FRAME_INFO frame;
    std::vector<unsigned char> pixels;
    if (size.cx == 0 || size.cy == 0 || !CVCapturePixels::Convert(picture.dib, frame, pixels))
        return 0;
    // Ties the frame to its mark: the view's relation id, the kind and the mark number. File
    // receives it for 12931 and 12932 and gets null for 12930.
    CaptureTag tag;
    tag.first = root->GetRelationID();
    tag.kind = kMarkKind;
    tag.further = markNumber;
    if (File(picture, frame, pixels, action >= kColonLinkedFirst ? &tag : nullptr) != 2)
        return 0;
    // No study is named here, unlike after the other captures.
    ShowCaptureList(nullptr);
    Trace(L"CaptureForColon", L"Capture End.");
    return 2;
}
