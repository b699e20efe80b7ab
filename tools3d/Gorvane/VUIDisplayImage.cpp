/*
 * Keeps one cell's image and its offset, and paints the image centred on black. Update drops
 * notices meant for other units, then by the notice's ID loads the image or offset from the root
 * view's parameter set, or clears the image. Draw paints whatever was loaded last. Both sides
 * reach m_dib and m_offset under m_lock, which is not recursive, so ResetDIB, ReadOffset and the
 * getters must be called without holding it.
 */
#include "Gorvane/VUIDisplayImage.h"

#include "Gorvane/GorvaneEntry.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VView.h"
#include "api/render3d/VRenderer.h"
#include "ui/DC.h"

#include <cstdlib>

namespace vuidisplayimage {

constexpr unsigned int kNewImage = 10002;
constexpr unsigned int kOffset = 10102;
constexpr unsigned int kOffsetMoved = 10107;
constexpr unsigned int kImage = 10410;
constexpr unsigned int kRefresh = 10414;
constexpr unsigned int kCellCleared = 10415;
constexpr unsigned int kAllCleared = 10416;
constexpr unsigned int kCellOffset = 10419;
constexpr unsigned int kOwnerNames[] = {32015, 32016, 32017};

IVRelationManager* Relations()
{
    return static_cast<IVRelationManager*>(GetViewerObjectUI2(corbant::kViewerRelationManager));
}

// The MPR tools whose images the volume-rendering cine shows instead of its own.
bool IsMPRTool(unsigned int state) { return state == 10502 || state == 10503 || state == 10504; }

} // namespace vuidisplayimage

CVUIDisplayImage::CVUIDisplayImage(int fuIndex) : CVUIComponent(0), m_fuIndex(fuIndex) {}

CVUIDisplayImage::~CVUIDisplayImage() = default;

CVView* CVUIDisplayImage::RootView() { return dynamic_cast<CVView*>(GetRoot()); }

void CVUIDisplayImage::ResetDIB()
{
    const std::lock_guard<std::mutex> lock(m_lock);
    m_dib.FlushData();
}

CPoint CVUIDisplayImage::GetImageOffset()
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_offset;
}

CSize CVUIDisplayImage::GetImageSize()
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_dib.GetDimensions();
}

bool CVUIDisplayImage::IsOwnCell(int viewId, int componentId, int paramIndex, int cells)
{
    // At least one cell avoids a division by zero, and with one cell every index matches. With 4
    // cells, view 1 and component 2 give 3, which owns indices 3, 7, 11 and so on.
    if (cells < 1)
        cells = 1;
    return (viewId + componentId) % cells == paramIndex % cells;
}

int CVUIDisplayImage::Draw(CDC* dc)
{
    if (dc == nullptr || m_enabled == 0)
        return 0;
    CRect view = m_position;
    if (auto* parent = dynamic_cast<CVUIComponent*>(GetParent()))
        view = parent->GetPosition();
    // Filled before the size test, so a cell without an image is left black although Draw answers
    // 0.
    dc->FillSolidRect(view.left, view.top, view.Width(), view.Height(), RGB(0, 0, 0));
    const std::lock_guard<std::mutex> lock(m_lock);
    const CSize size = m_dib.GetDimensions();
    const int w = static_cast<int>(size.cx);
    // A bitmap's height can be negative to mark its row order; only its size matters for centring.
    const int h = std::abs(static_cast<int>(size.cy));
    if (w == 0 || h == 0)
        return 0;
    dc->SetStretchBltMode(HALFTONE);
    // A view 500 wide and an image 400 wide with offset 10 give 50 + 10 = 60; an image wider than
    // the view starts at a negative place and is cut on both sides.
    const CPoint at((view.right - view.left - w) / 2 + m_offset.x, (view.bottom - view.top - h) / 2 + m_offset.y);
    m_dib.Draw(dc, at, CSize(w, h));
    return 2;
}

void CVUIDisplayImage::ReadOffset(CVParameter* parameter, const CString& name, int index)
{
    CPoint offset = GetImageOffset();
    // Starts from the current offset, so a read that writes nothing keeps it. The lock is not held
    // during the read.
    int pair[2] = {offset.x, offset.y};
    parameter->GetParam(CVParamIDGen::GenID(name, m_fuIndex, vuidisplayimage::kOffset, index), pair, nullptr);
    const std::lock_guard<std::mutex> lock(m_lock);
    m_offset = CPoint(pair[0], pair[1]);
}

bool CVUIDisplayImage::IsToolOwner(CVParameter* parameter, const CString& name)
{
    CString own;
    own.Format(L"%s%d", name.GetString(), m_fuIndex);
    for (const unsigned int id : vuidisplayimage::kOwnerNames) {
        CString owner;
        // The owner is stored as name and index together, such as "VR0", and counts only when the
        // read answers 2.
        if (parameter->GetParam(CVParamIDGen::GenID(L"", m_fuIndex, id, 0), &owner, nullptr) == 2 && owner == own)
            return true;
    }
    return false;
}

int CVUIDisplayImage::TakeNewImage(CVParameter* parameter, const CString& name, int index, bool ownCell)
{
    CVView* root = RootView();
    const bool cine = root != nullptr && root->GetCineFlag() != 0;
    auto* states = static_cast<CVStateVariablesManager*>(GetViewerObjectUI2(corbant::kViewerStateVariablesManager));
    unsigned int group = 0;
    unsigned int state = 0;
    if (states != nullptr)
        states->GetParam(CVStateVariablesManager::kCurrentState, &group, &state);
    // During cine with such a tool, a VR cell that owns it keeps its present image; the parameter
    // reads of IsToolOwner come last, after the cheaper tests.
    if (vuidisplayimage::IsMPRTool(state) && name == L"VR" && cine && IsToolOwner(parameter, name))
        return 2;
    if (name == L"MPR" && cine)
        return 2;
    if (ownCell) {
        {
            // The inner block releases the lock before ReadOffset takes it again; holding it
            // across that call would block for good.
            const std::lock_guard<std::mutex> lock(m_lock);
            parameter->GetParam(CVParamIDGen::GenID(name, m_fuIndex, vuidisplayimage::kImage, index), &m_dib, nullptr);
        }
        ReadOffset(parameter, name, index);
    }
    return 2;
}

int CVUIDisplayImage::Update(CVSubject*, std::uint64_t packedId)
{
    using namespace vuidisplayimage;
    CVView* root = RootView();
    if (m_enabled == 0 || root == nullptr)
        return 0;
    const CString name = CVParamIDGen::FetchFUName(packedId);
    CString rootName;
    root->GetFUName(rootName);
    // A notice without a name is for every unit and passes.
    if (!name.IsEmpty() && name != rootName)
        return 0;
    if ((name == L"MPR" || name == L"FusionMPR") && CVParamIDGen::FetchFUIndex(packedId) != m_fuIndex)
        return 0;
    IVRelationManager* relations = Relations();
    CVParameter* parameter = relations != nullptr ? relations->GetParamSet(root, 0) : nullptr;
    if (parameter == nullptr)
        return 0;
    const int q = GetParent() != nullptr ? GetParent()->GetComponentID() : 0;
    const int p = CVParamIDGen::FetchParamIndex(packedId);
    const CSize layout = root->GetViewLayout();
    const bool ownCell = IsOwnCell(CVParamIDGen::FetchViewID(packedId), q, p, static_cast<int>(layout.cx * layout.cy));
    int base = 0;
    parameter->GetParam(CVParamIDGen::GenID(name, m_fuIndex, kCellOffset, -1), &base, nullptr);
    // This test differs from ownCell: with base 10, component 2, view 0 and 4 cells, index 12
    // matches here, while IsOwnCell takes 14, as 14 % 4 = 2.
    const bool ownBase = base + q == p;
    const bool cine = root->GetCineFlag() != 0;
    switch (CVParamIDGen::FetchID(packedId)) {
    case kNewImage:
        return TakeNewImage(parameter, name, p, ownCell);
    case kOffset:
    case kOffsetMoved:
        if ((name == L"MPR" || name == L"VR") && cine) {
            // In cine both units read the offset stored under the empty name, whichever cell the
            // index belongs to.
            ReadOffset(parameter, L"", p);
            return 2;
        }
        if (!ownBase)
            return 0;
        ReadOffset(parameter, name, p);
        return 2;
    case kImage:
        if (ownBase) {
            {
                const std::lock_guard<std::mutex> lock(m_lock);
                parameter->GetParam(CVParamIDGen::GenID(name, m_fuIndex, kImage, p), &m_dib, nullptr);
            }
            if (CVRenderer* renderer = relations->GetEngine(root, 0)) {
                // The offset comes from the renderer here, not from a parameter; without a
                // renderer the former one stays.
                const CPoint offset = renderer->GetDrawOffset();
                const std::lock_guard<std::mutex> lock(m_lock);
                m_offset = offset;
            }
        }
        return 2;
    case kRefresh:
    case kAllCleared:
        ResetDIB();
        return 1;
    case kCellCleared:
        if (!ownCell)
            return 0;
        ResetDIB();
        return 2;
    default:
        return 0;
    }
}
