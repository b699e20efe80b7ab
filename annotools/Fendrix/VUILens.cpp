/*
 * Shows the pixel under the mouse as a text box in the cell while the read-out tool is selected.
 * StartDragging opens or closes the box and Dragging moves it to a new pixel; both call
 * UpdateCurrentValue, which collects pixels, geometry and rescale values in a Sample, lets
 * ReadPixel make the text and keeps it in m_readOut for Draw. Two flags hold the state: m_active
 * means the box is shown, m_armed that it comes back when the mouse returns to the cell. Leave
 * clears m_active alone, whereas a closing click, the right button or the default tool clears
 * both.
 */
#include "Fendrix/VUILens.h"

#include "Ambrel/DcmObject.h"
#include "Fendrix/FendrixEntry.h"
#include "Fendrix/LabelNeighbours.h"
#include "Fendrix/ShutterTools.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "Wendril/EXResMngr.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/IVParameter.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VStateVariables.h"
#include "api/framework/VSubject.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVLoader.h"
#include "api/host/IVRelationManager.h"
#include "api/host/IXCommonModule.h"
#include "api/host/ObjectIds.h"
#include "api/host/StudyListRequestIds.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/V2DRenderer.h"
#include "api/render2d/VTextBox.h"
#include "api/render2d/VView.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VRenderer.h"
#include "api/study/VDataSeriesInfo.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/SelectedObject.h"
#include "ui/WinUserConst.h"

#include <cstring>
#include <memory>

namespace lens {

constexpr unsigned int kLensTool = 10234;
// The room the read-out box keeps between itself and a corner text.
constexpr int kTextGap = 4;
constexpr unsigned int kToolGroup = 10100;
constexpr unsigned int kDefaultState = 10101;
constexpr unsigned int kMPRMatrix = 10060;
constexpr unsigned short kOpenCursor = 1072;
constexpr unsigned short kClosedCursor = 1085;
constexpr int kStateManagerSubject = 13;
constexpr UINT kShowSUVRequest = corbant::kStudyListShowSUV;

IVRelationManager* Relations()
{
    return static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
}

// The sample at (column, row) of a grey copy, 0 for any other pixel type.
int RawSample(const CVUILens::Sample& sample, int column, int row)
{
    // Row-major position counted in pixels, not bytes. With a width of 512, column 3 of row 2 is
    // pixel 1027, which in a 16-bit copy starts at byte 2054. The factors are widened first so
    // that the product is not computed in int.
    const size_t index = static_cast<size_t>(row) * static_cast<size_t>(sample.width) + static_cast<size_t>(column);
    if (sample.bytesPerPixel == 2) {
        // The bytes are copied out because the buffer is typed as unsigned char and need not be
        // aligned for a 16-bit read. The signed type keeps negative samples negative.
        std::int16_t value = 0;
        std::memcpy(&value, sample.pixels + 2 * index, sizeof value);
        return value;
    }
    if (sample.bytesPerPixel == 1)
        return sample.pixels[index];
    return 0;
}

} // namespace lens

CVUILens::CVUILens() : CVUIComponent(0) {}

CVUILens::~CVUILens() = default;

double CVUILens::MakeTime2Sec(const CString& time)
{
    return CVUIAnnotateManager::MakeTime2Sec(time);
}

CVUILens::ReadOut CVUILens::ReadPixel(const Sample& sample)
{
    ReadOut out;
    // Adding 0.5 and truncating picks the nearest pixel centre: 10.4 gives 10 and 10.6 gives 11.
    const int column = static_cast<int>(sample.imageX + 0.5);
    const int row = static_cast<int>(sample.imageY + 0.5);
    // The cast truncates towards zero, so the column test alone would accept a point just outside
    // the image: -0.7 + 0.5 is -0.2, which becomes column 0. The two tests on the unrounded sums
    // reject it. Everything below relies on this check for its indexing.
    if (sample.pixels == nullptr || column < 0 || column >= sample.width || row < 0 || row >= sample.height ||
        (sample.imageX + 0.5) < 0.0 || (sample.imageY + 0.5) < 0.0) {
        out.text = L"Out of bounds";
        return out;
    }
    out.inside = true;
    CString value;
    // The copy's own pixel type says whether it is colour: the photometric text may claim
    // colour for a grey copy (or name nothing at all).
    if (sample.bytesPerPixel == 3) {
        // Colour pixels take three consecutive bytes with no padding between rows, read here as
        // red, green, blue.
        const size_t at =
            3 * (static_cast<size_t>(row) * static_cast<size_t>(sample.width) + static_cast<size_t>(column));
        const int red = sample.pixels[at];
        const int green = sample.pixels[at + 1];
        const int blue = sample.pixels[at + 2];
        value.Format(L"RGB = %d, %d, %d", red, green, blue);
        // An integer grey value with weights 3, 4 and 1 out of 8. For (200, 100, 40) the sum is
        // 600 + 400 + 40 = 1040, and shifting by 3 gives 130; white stays 255.
        out.value = (3 * red + 4 * green + blue) >> 3;
    } else {
        const int raw = lens::RawSample(sample, column, row);
        // The rescaled value is cut towards zero, not rounded. A raw 1000 with slope 1 and
        // intercept -1024 reads -24. Without the instance's flag the stored number is shown as it
        // is.
        out.value = sample.applyRescale != 0 ? static_cast<int>(sample.intercept + raw * sample.slope) : raw;
        if (sample.windowCentre != 0 && sample.windowWidth != 0)
            value.Format(L"Val = %d %s", out.value,
                         sample.slope != 0.0 && sample.modality == L"CT" ? L"(Hounsfield units)" : L"(Raw value)");
        else
            value.Format(L"Val = %d (Grayscale value)", out.value);
    }
    // Six zero cosines mean that the frame gave no orientation. In that case, or without a
    // positive spacing product, no patient position can be worked out and the text falls back to
    // column and row.
    bool oriented = false;
    for (double cosine : sample.orientation)
        oriented = oriented || cosine != 0.0;
    if (oriented && sample.spacingX * sample.spacingY > 0.0) {
        // Starts at the position of the first pixel, then goes along the first three cosines by
        // column and along the last three by row. With position (-100, -100, 50), cosines (1,0,0)
        // and (0,1,0) and spacing 0.5, column 10 and row 20 give (-95, -90, 50).
        float patient[3];
        for (int k = 0; k < 3; ++k)
            patient[k] = static_cast<float>(sample.position[k]) +
                         static_cast<float>(sample.orientation[k]) * static_cast<float>(sample.spacingX * column) +
                         static_cast<float>(sample.orientation[3 + k]) * static_cast<float>(sample.spacingY * row);
        out.text.Format(L"Position = < %.f, %.f, %.f >, %s", static_cast<double>(patient[0]),
                        static_cast<double>(patient[1]), static_cast<double>(patient[2]), value.GetString());
    } else {
        out.text.Format(L"X = %d, Y = %d, %s", column, row, value.GetString());
    }
    return out;
}

CString CVUILens::SUVSuffix(CDcmObjectCommon* header, int value)
{
    // The factor is the annotation tools' own: it refuses a missing or non-positive weight,
    // dose or half life and takes an injection after the acquisition as the day before.
    const double factor = CVUIAnnotateManager::SUVFactor(header);
    CString suffix;
    if (factor > 0.0)
        suffix.Format(L", SUV = %.2f", value * factor);
    return suffix;
}

CString CVUILens::InstanceSUV(CVDataInstanceInfo* instance, int value)
{
    auto* studyList = static_cast<IXCommonModule*>(GetGlobalObjectUI1(corbant::kGlobalStudyListModule));
    // Stays 0 when there is no study list module to ask, and the suffix is then empty.
    int show = 0;
    if (studyList != nullptr)
        studyList->Request(lens::kShowSUVRequest, nullptr, nullptr, &show);
    if (show == 0 || instance == nullptr)
        return CString();
    auto* loader = static_cast<IVLoader*>(GetViewerObjectUI1(corbant::kViewerLoader));
    // Filled by the loader through the void** argument; a null left here means that no header was
    // obtained.
    CDcmObject* header = nullptr;
    CString caller;
    CString mode;
    if (loader != nullptr)
        loader->Request(corbant::kLoaderRequestHeader, instance, caller, mode, reinterpret_cast<void**>(&header), 0, 0,
                        1);
    if (header == nullptr) {
        ZeltoTraceEx(L"[ CVUILens ] Error - Header is NULL!\n");
        return CString();
    }
    return SUVSuffix(header, value);
}

// Looks up the state variables under the root view's state name and compares their current state
// with this tool. Without a view, a manager or such variables the tool counts as not selected, so
// the mouse handlers do nothing.
int CVUILens::IsValidToolAttribute()
{
    CVView* root = fendrixshutter::RootView(this);
    auto* manager = static_cast<CVStateVariablesManager*>(GetViewerObjectUI1(corbant::kViewerStateVariablesManager));
    CVStateVariables* states =
        root != nullptr && manager != nullptr ? manager->GetStateVariable(root->GetStateName()) : nullptr;
    if (states == nullptr)
        return 0;
    unsigned int group = 0;
    unsigned int state = 0;
    states->GetParam(1, &group, &state);
    return state == lens::kLensTool ? 1 : 0;
}

void CVUILens::UpdateCurrentValue()
{
    CVView* root = fendrixshutter::RootView(this);
    CVComposite* cell = GetParent();
    IVRelationManager* relations = lens::Relations();
    IVParameter* param = relations != nullptr && root != nullptr ? relations->GetParamSet(root, 0) : nullptr;
    auto* unit =
        relations != nullptr && root != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)) : nullptr;
    if (root == nullptr || cell == nullptr || param == nullptr || unit == nullptr)
        return;
    int base = 0;
    param->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kView2DFirstImage, -1), &base, nullptr);
    // The frame that supplies geometry and rescale values is found by the cell's instance index.
    // The pixel and matrix parameters further down are addressed by its component ID instead, so
    // the two numbers must not be swapped.
    const int frameIndex = base + cell->GetInstanceIndex();
    CVDataFrameInfo* frame = frameIndex >= 0 ? unit->GetFrameInfo(static_cast<unsigned int>(frameIndex)) : nullptr;
    CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    if (instance == nullptr)
        return;
    // The series is used for its modality alone, and the volume's series wins over the instance's
    // parent.
    CVDataSeriesInfo* series =
        unit->GetVolumeSeriesInfo() != nullptr ? unit->GetVolumeSeriesInfo() : instance->GetParentSeries();
    CString unitName;
    root->GetFUName(unitName);
    param->GetParam(CVParamIDGen::GenID(CString(), root->GetFUIndex(), corbant::kView2DFirstImage, -1), &base, nullptr);
    const int index = base + cell->GetComponentID();
    Sample sample;
    std::unique_ptr<unsigned char[]> copy;
    if (unitName == L"2D" || unitName == L"FMX") {
        _RAW_IMAGE_INFO raw;
        param->GetParam(CVParamIDGen::GenID(unitName, root->GetFUIndex(), corbant::kImage2DPixels, index), &raw,
                        nullptr);
        // Takes ownership of the pixel buffer, so it is freed on leaving the function;
        // sample.pixels merely borrows it and must not be used after the reset below.
        copy.reset(static_cast<unsigned char*>(raw.pixels));
        sample.pixels = copy.get();
        sample.bytesPerPixel = raw.bytesPerPixel;
        sample.width = raw.width;
        sample.height = raw.height;
        param->GetParam(CVParamIDGen::GenID(unitName, root->GetFUIndex(), corbant::kImage2DViewToImage, index),
                        m_imagePoint, m_viewPoint);
    } else if (unitName == L"MPR") {
        CVRenderer* engine = relations->GetEngine(root, 0);
        CSize size(0, 0);
        // These pixels belong to the engine and are not put into the owning pointer. Without an
        // engine they are null and the size is 0 by 0, which ReadPixel reports as out of bounds.
        const short* pixels = engine != nullptr ? engine->GetRawImage(&size) : nullptr;
        sample.pixels = reinterpret_cast<const unsigned char*>(pixels);
        sample.bytesPerPixel = 2;
        sample.width = size.cx;
        sample.height = size.cy;
        CVMatrix4D matrix;
        param->GetParam(CVParamIDGen::GenID(unitName, root->GetFUIndex(), lens::kMPRMatrix, index), &matrix, nullptr);
        // The matrix leads from image to view, so its inverse takes the mouse point back to the
        // image.
        const CVPoint3D<double> image =
            matrix.Inverse() * CVPoint3D<double>(m_viewPoint[0], m_viewPoint[1], m_viewPoint[2]);
        m_imagePoint[0] = image.x;
        m_imagePoint[1] = image.y;
    } else {
        return;
    }
    sample.imageX = m_imagePoint[0];
    sample.imageY = m_imagePoint[1];
    frame->GetOrientation(sample.orientation);
    const CVPoint3D<double> position = frame->Get3DPosition();
    sample.position[0] = position.x;
    sample.position[1] = position.y;
    sample.position[2] = position.z;
    frame->GetPixelSpacing(&sample.spacingX, &sample.spacingY);
    sample.slope = frame->GetRescaleSlope();
    sample.intercept = frame->GetRescaleIntercept();
    sample.windowCentre = frame->GetWindowingCenter();
    sample.windowWidth = frame->GetWindowingWidth();
    sample.applyRescale = instance->GetPostProcessMLUTImage();
    sample.modality = series != nullptr ? series->GetModality() : CString();
    const ReadOut out = ReadPixel(sample);
    copy.reset();
    m_readOut = out.text;
    // The suffix needs a real pixel value, so it is left off outside the image, and MPR views do
    // not get one.
    if (out.inside && unitName != L"MPR")
        m_readOut += InstanceSUV(instance, out.value);
}

// Acts on a plain left click: with Ctrl held, or without the left button, the event is left to
// others.
int CVUILens::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || IsValidToolAttribute() == 0 || (flags & MK_LBUTTON) == 0 || (flags & MK_CONTROL) != 0)
        return 0;
    // A click while the box is open closes it. Clearing m_armed as well matters, because Dragging
    // would otherwise copy it back into m_active and reopen the box.
    if (m_active != 0) {
        m_active = 0;
        m_armed = 0;
        return 2;
    }
    m_active = 1;
    m_armed = 1;
    m_viewPoint[0] = point->x;
    m_viewPoint[1] = point->y;
    m_viewPoint[2] = 0.0;
    UpdateCurrentValue();
    return 2;
}

int CVUILens::Dragging(unsigned int flags, POINT* point)
{
    CVView* root = fendrixshutter::RootView(this);
    if (point == nullptr || IsValidToolAttribute() == 0 || root == nullptr ||
        root->GetToolAttribute() != lens::kLensTool)
        return 0;
    // Reopens the box after Leave has hidden it: m_armed is still 1 then, so the first drag step
    // back in the cell sets m_active again.
    m_active = m_armed;
    if ((flags & MK_RBUTTON) != 0) {
        m_active = 0;
        m_armed = 0;
        return 0;
    }
    if (m_active != 0) {
        m_viewPoint[0] = point->x;
        m_viewPoint[1] = point->y;
        m_viewPoint[2] = 0.0;
        UpdateCurrentValue();
        if (root->GetCursorFlag() == 0)
            fendrixshutter::SetCursor(this, lens::kOpenCursor);
        return 2;
    }
    // Reached with the tool selected but no box open.
    fendrixshutter::SetCursor(this, lens::kClosedCursor);
    return 3;
}

int CVUILens::EndDragging(unsigned int, POINT*)
{
    if (IsValidToolAttribute() == 0)
        return 0;
    return m_active != 0 ? 3 : 0;
}

int CVUILens::Leave()
{
    if (IsValidToolAttribute() == 0 || m_active == 0)
        return 0;
    // m_armed is kept on purpose of the copy in Dragging; clearing it here would end the read-out
    // as soon as the mouse crossed the cell's border.
    m_active = 0;
    return 2;
}

int CVUILens::Update(CVSubject* subject, std::uint64_t packedId)
{
    if (subject == nullptr || subject->GetSubjectType() != lens::kStateManagerSubject ||
        CVParamIDGen::FetchID(packedId) != lens::kToolGroup)
        return 0;
    auto* manager = static_cast<CVStateVariablesManager*>(GetViewerObjectUI1(corbant::kViewerStateVariablesManager));
    unsigned int group = 0;
    unsigned int state = 0;
    // The group and state set last: the view went back to its default tool.
    if (manager == nullptr || manager->GetParam(CVStateVariablesManager::kCurrentState, &group, &state) != 2 ||
        group != lens::kToolGroup || state != lens::kDefaultState || m_active == 0)
        return 0;
    m_active = 0;
    m_armed = 0;
    return 2;
}

void CVUILens::DrawCurrentValue(CDC* dc)
{
    auto* parent = dynamic_cast<CVUIComponent*>(GetParent());
    const CRect rect = parent != nullptr ? parent->GetPosition() : m_position;
    auto* resources = static_cast<CEXResMngr*>(GetGlobalObjectUI1(corbant::kGlobalResMngrOrdinary));
    if (resources == nullptr)
        return;
    const float zoom = resources->GetZoom();
    // The font height follows the cell's width and is capped at k. A cell 800 wide at zoom 1 gives
    // k = 21 and 20 * 16 / 15 = 21; at zoom 1.5 the result 32 is cut to 21. Below a width of 40, k
    // is 1 and h is 0, so nothing is drawn.
    const int k = static_cast<int>((rect.right - rect.left) / 40.0 + 1.0);
    int h = static_cast<int>(static_cast<float>(k - 1) * static_cast<float>(m_fontSizeBase) * zoom / 15.0F);
    if (k < h)
        h = k;
    if (h < 1)
        return;
    // Declared before the object that selects it, so it is destroyed after that one; GDI does not
    // allow a font to be deleted while it is selected.
    CFont font;
    font.CreateFont(h, 0, 0, 0, m_bold == 1 ? FW_BOLD : FW_NORMAL, m_italic == 1 ? TRUE : FALSE, FALSE, FALSE,
                    DEFAULT_CHARSET, OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                    m_fontFace);
    const CSelectedObject fontScope(dc->GetSafeHdc(), font.m_hObject);
    const COLORREF oldText = dc->SetTextColor(RGB(0, 255, 0));
    const COLORREF oldBack = dc->SetBkColor(RGB(0, 0, 0));
    const int oldMode = dc->SetBkMode(OPAQUE);
    // Has to be measured after the font is selected, since the extent depends on it.
    const CSize extent = dc->GetTextExtent(m_readOut);
    const int centre = (rect.left + rect.right) / 2;
    // The box is 16 wider and 12 higher than the text. A 200 by 20 text in a cell from 0 to 800
    // gives 292 to 508 across and 0 to 32 down.
    const CRect top(centre - extent.cx / 2 - 8, rect.top, centre + extent.cx / 2 + 8, rect.top + extent.cy + 12);
    // The box goes where the top middle of the cell is, unless it would stand over the corner
    // texts (a long position read-out over the patient's name, or the orientation letter): then
    // at the nearest place clear of them.
    const CRect box = CVTextBox::Apart(top, rect, labelneighbours::OverlayTexts(GetParent()), lens::kTextGap);
    dc->FillSolidRect(&box, RGB(0, 0, 0));
    CRect text(box.left + 4, box.top + 4, box.right - 4, box.bottom - 4);
    dc->DrawText(m_readOut, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The DC is shared with whatever is drawn next, so its mode and colours are put back.
    dc->SetBkMode(oldMode);
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
}

int CVUILens::Draw(CDC* dc)
{
    if (dc == nullptr || m_enabled == 0)
        return 0;
    if (m_active != 0)
        DrawCurrentValue(dc);
    return 2;
}
