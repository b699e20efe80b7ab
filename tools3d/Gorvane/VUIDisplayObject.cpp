/*
 * Casts rays from a 5-pixel lattice of the view through the volume's mask and keeps the pixels
 * that hit the temporary object in m_grid, one byte per pixel. Update clears or recasts this grid
 * when a parameter changes; Draw recasts existing marks when the view matrix has changed, then
 * paints them. A cast runs in GenImage as PrepareRendering, Render and ArrangeRendering, in that
 * order, because the first takes the mask and the last gives it back. Marks add up until
 * ClearImage, so a caller that wants a fresh set clears first.
 */
#include "Gorvane/VUIDisplayObject.h"

#include "Gorvane/GorvaneEntry.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VScatteredVolume.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VVolumeObject.h"
#include "ui/DC.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vuidisplayobject {

constexpr unsigned int kViewMatrix = 10051;
constexpr unsigned int kVOIPlanes = 30000;
constexpr unsigned int kVOIType = 30001;
constexpr unsigned int kVOIOn = 30004;
constexpr unsigned int kTempIndex = 30136;
constexpr unsigned int kSlot = 30105;
constexpr unsigned int kMaskRead = 30139;
constexpr unsigned int kDisplay = 30190;
constexpr int kCutPlane = 10809;
constexpr int kMPRType = 10810;
constexpr wchar_t kReader[] = L"CVUIDisplayObject";

// A change of one of these parameters only wipes the marks; one of kRecastIds wipes them and casts
// anew at once.
constexpr unsigned int kClearIds[] = {10104, 30114, 30128, 30129, 30131, 30132, 30134, 30141, 30142, 30143, 30144, 30191};
constexpr unsigned int kRecastIds[] = {30000, 30001, 30004, 30130, 30147, 30148, 30151, 30152, 30153, 30154};

IVRelationManager* Relations()
{
    return static_cast<IVRelationManager*>(GetViewerObjectUI2(corbant::kViewerRelationManager));
}

template <typename List>
bool In(const List& list, unsigned int id)
{
    return std::find(std::begin(list), std::end(list), id) != std::end(list);
}

// The window system's union: an empty rectangle adds nothing.
void Unite(CRect& into, const CRect& part)
{
    if (part.left >= part.right || part.top >= part.bottom)
        return;
    if (into.left >= into.right || into.top >= into.bottom) {
        into = part;
        return;
    }
    into.left = std::min(into.left, part.left);
    into.top = std::min(into.top, part.top);
    into.right = std::max(into.right, part.right);
    into.bottom = std::max(into.bottom, part.bottom);
}

} // namespace vuidisplayobject

CVUIDisplayObject::CVUIDisplayObject()
    : CVUIComponent(0), m_pointColour(RGB(0, 255, 0)), m_shadowColour(RGB(0, 0, 0))
{
}

CVUIDisplayObject::~CVUIDisplayObject() = default;

CVView* CVUIDisplayObject::RootView() { return dynamic_cast<CVView*>(GetRoot()); }

CVParameter* CVUIDisplayObject::ViewParameter()
{
    IVRelationManager* relations = vuidisplayobject::Relations();
    CVView* root = RootView();
    return relations != nullptr && root != nullptr ? relations->GetParamSet(root, 0) : nullptr;
}

// The volume, when asked for, is set to null if there is no data unit, so callers can test it
// without having initialised it.
CVVolumeObject* CVUIDisplayObject::VolumeObject(CVVolumeData** volume)
{
    IVRelationManager* relations = vuidisplayobject::Relations();
    CVView* root = RootView();
    auto* unit = relations != nullptr && root != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)) : nullptr;
    if (volume != nullptr)
        *volume = unit != nullptr ? unit->GetVolumeData() : nullptr;
    return unit != nullptr ? unit->GetVolumeObject() : nullptr;
}

int CVUIDisplayObject::Reset()
{
    ClearImage();
    return 1;
}

// Outside the grid the answer is 0, so callers may probe past the edges. Cells lie row by row:
// with a stride of 512, (10, 3) is byte 3 * 512 + 10 = 1546.
int CVUIDisplayObject::GetCheck(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_rows)
        return 0;
    return m_grid[static_cast<size_t>(y) * m_stride + x];
}

int CVUIDisplayObject::SetCheck(int x, int y)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_rows)
        return 0;
    m_grid[static_cast<size_t>(y) * m_stride + x] = 1;
    m_hasPoints = 1;
    return 1;
}

int CVUIDisplayObject::ResizeImage(CSize size)
{
    // A negative extent becomes 0 and leaves an empty grid, where the bounds tests of GetCheck and
    // SetCheck refuse every point.
    m_width = m_stride = std::max(0, static_cast<int>(size.cx));
    m_height = m_rows = std::max(0, static_cast<int>(size.cy));
    m_grid.assign(static_cast<size_t>(m_stride) * m_rows, 0);
    return 2;
}

int CVUIDisplayObject::ClearImage()
{
    // The parent's rectangle, when there is one, sets the grid size, so that cells match the
    // pixels of the whole parent and not of this component's own area.
    CRect view = m_position;
    if (auto* parent = dynamic_cast<CVUIComponent*>(GetParent()))
        view = parent->GetPosition();
    if (view.Width() != m_width || view.Height() != m_height)
        ResizeImage(CSize(view.Width(), view.Height()));
    std::fill(m_grid.begin(), m_grid.end(), 0);
    m_hasPoints = 0;
    return 2;
}

int CVUIDisplayObject::NeedToRender()
{
    CVParameter* parameter = ViewParameter();
    CVMatrix4D view;
    if (parameter == nullptr || parameter->GetParam(vuidisplayobject::kViewMatrix, &view, nullptr) != 2)
        return 0;
    // The comparison is bit by bit, with no tolerance: the smallest change of one matrix entry
    // asks for a new cast. Before the first cast m_viewKnown is false and the answer is 1 as well.
    return !m_viewKnown || std::memcmp(view.m, m_lastView.m, sizeof(view.m)) != 0 ? 1 : 0;
}

int CVUIDisplayObject::GetObjectVirtualIndex()
{
    CVVolumeObject* object = VolumeObject();
    int index = -1;
    if (object != nullptr)
        object->GetParam(vuidisplayobject::kTempIndex, &index, nullptr);
    return index;
}

// Without a mask (0) there is nothing to cast or release, and that still counts as success.
// Render's own result is not looked at, so ArrangeRendering gives the mask back even when the
// matrix could not be inverted.
int CVUIDisplayObject::GenImage()
{
    const int prepared = PrepareRendering();
    if (prepared == -1)
        return -1;
    if (prepared == 0)
        return 2;
    Render();
    return ArrangeRendering() == -1 ? -1 : 2;
}

int CVUIDisplayObject::PrepareRendering()
{
    using namespace vuidisplayobject;
    CVParameter* parameter = ViewParameter();
    CVVolumeData* volume = nullptr;
    CVVolumeObject* object = VolumeObject(&volume);
    if (parameter == nullptr || volume == nullptr || object == nullptr)
        return -1;
    int temp = -1;
    object->GetParam(kTempIndex, &temp, nullptr);
    if (temp < 0)
        return -1;
    int bit = -1;
    // The slot is looked up for the index just read, which goes in as the second argument.
    object->GetParam(kSlot, &bit, &temp);
    if (bit < 0)
        return -1;
    // Each object owns one bit of a mask byte: slot 3 gives 1 << 3 = 8, and GetRayHit tests voxels
    // against that value.
    m_objectBit = static_cast<unsigned char>((1u << (bit % 32)) & 0xFFu);
    m_size[0] = volume->GetVolX();
    m_size[1] = volume->GetVolY();
    m_size[2] = volume->GetSliceNum();
    CVMatrix4D view;
    parameter->GetParam(kViewMatrix, &view, nullptr);
    // Remembered before the cast, so that NeedToRender compares later views with the one these
    // marks belong to.
    m_lastView = view;
    m_viewKnown = true;
    // The right-hand matrix acts first: a voxel position goes through the converter and then
    // through the view to a screen position. Render needs the inverse of this product.
    m_toView = view * volume->GetCoordinateConverter()->GetMatrixRVStoNVS();
    // Written as a negated >= so that a NaN determinant is refused together with a nearly singular
    // one.
    if (!(std::fabs(m_toView.GetDet()) >= 1e-6))
        return -1;
    if (m_external == 0) {
        // Width and height are cut down to a multiple of 8, 515 to 512 for example, while the
        // slice count stays whole. A box supplied by ObjectUpdate is kept instead.
        const int box[6] = {0, m_size[0] - m_size[0] % 8, 0, m_size[1] - m_size[1] % 8, 0, m_size[2]};
        std::copy(box, box + 6, m_box);
    }
    m_screen = CRect();
    // The three bits of i choose the low or high bound in x, y and z: i = 5 is high x, low y, high
    // z. Each projected corner is widened to whole pixels before it joins the rectangle.
    for (int i = 0; i < 8; ++i) {
        const CVVect4D q = m_toView * CVVect4D(m_box[(i & 1) != 0 ? 1 : 0], m_box[(i & 2) != 0 ? 3 : 2],
                                               m_box[(i & 4) != 0 ? 5 : 4], 1.0);
        vuidisplayobject::Unite(m_screen, CRect(static_cast<int>(std::floor(q.x)), static_cast<int>(std::floor(q.y)),
                                                static_cast<int>(std::ceil(q.x)), static_cast<int>(std::ceil(q.y))));
    }
    const CRect united = m_screen;
    const CRect grid(0, 0, m_width, m_height);
    // The clipping is what lets Render index m_grid without a bounds test of its own.
    m_screen.IntersectRect(&united, &grid);
    m_voiOn = 0;
    parameter->GetParam(kVOIOn, &m_voiOn, nullptr);
    parameter->GetParam(kVOIType, &m_voiType, nullptr);
    CVPlane planes[2];
    if (parameter->GetParam(kVOIPlanes, planes, nullptr) == 2) {
        // The rays run in voxel coordinates, so the planes are brought there too. When the
        // parameter yields no planes, those of the previous cast stay.
        const CVMatrix4D toVoxel = volume->GetCoordinateConverter()->GetMatrixNVStoRVS();
        m_voi[0] = planes[0].TransformPlane(toVoxel);
        m_voi[1] = planes[1].TransformPlane(toVoxel);
    }
    // The mask is read under its reader lock also when an object change hands it over.
    m_mask = nullptr;
    object->GetParam(kMaskRead, static_cast<void*>(&m_mask), const_cast<wchar_t*>(kReader));
    if (m_mask == nullptr)
        return 0;
    // The result is still 2 in this case, so that GenImage goes on to ArrangeRendering and the
    // mask is given back; the empty rectangle leaves Render no rows.
    if (m_mask->GetWidth() < m_size[0] || m_mask->GetHeight() < m_size[1] || m_mask->GetSliceCount() < m_size[2] ||
        m_mask->GetFirstSlice() == nullptr || m_mask->GetXIndexTable() == nullptr) {
        // A mask that does not cover the volume is not walked.
        m_screen = CRect();
    }
    return 2;
}

int CVUIDisplayObject::ArrangeRendering()
{
    CVVolumeObject* object = VolumeObject();
    if (object == nullptr)
        return -1;
    // Setting null under the same id and reader name ends the reading begun in PrepareRendering.
    // The pointer is dropped with it, since the mask may not be used afterwards.
    object->SetParam(vuidisplayobject::kMaskRead, nullptr, const_cast<wchar_t*>(vuidisplayobject::kReader));
    m_mask = nullptr;
    return 2;
}

CVVect4D CVUIDisplayObject::GetRayDirection(const CVMatrix4D& inverse)
{
    // With w = 0 the translation plays no part, as befits a direction. Unit length makes one step
    // of the ray one voxel long, which GetRayHit relies on.
    CVVect4D d = inverse * CVVect4D(0, 0, 1, 0);
    d.w = 0.0;
    d.Normalize();
    d.w = 1.0;
    return d;
}

int CVUIDisplayObject::Render()
{
    CVMatrix4D inverse;
    if (m_toView.TryInverse(inverse) == 0)
        return -1;
    const CVVect4D dv = GetRayDirection(inverse);
    // ex and ey are the voxel-space moves for one pixel to the right and one pixel down, and o is
    // the voxel position of pixel (0, 0) at depth 0. Any pixel's ray origin is then o + ex *
    // column + ey * row, with no matrix product per pixel.
    const CVVect4D exv = inverse * CVVect4D(1, 0, 0, 0);
    const CVVect4D eyv = inverse * CVVect4D(0, 1, 0, 0);
    const CVVect4D ov = inverse * CVVect4D(0, 0, 0, 1);
    const float d[4] = {static_cast<float>(dv.x), static_cast<float>(dv.y), static_cast<float>(dv.z), 1.0f};
    const float ex[4] = {static_cast<float>(exv.x), static_cast<float>(exv.y), static_cast<float>(exv.z), 0.0f};
    const float ey[4] = {static_cast<float>(eyv.x), static_cast<float>(eyv.y), static_cast<float>(eyv.z), 0.0f};
    const float o[4] = {static_cast<float>(ov.x), static_cast<float>(ov.y), static_cast<float>(ov.z), 1.0f};
    for (int i = m_screen.top; i < m_screen.bottom; ++i) {
        if (i % m_stepY != 0)
            continue;
        float p[4];
        for (int k = 0; k < 4; ++k)
            p[k] = o[k] + ey[k] * static_cast<float>(i) + ex[k] * static_cast<float>(m_screen.left);
        for (int j = m_screen.left; j < m_screen.right; ++j) {
            unsigned char& cell = m_grid[static_cast<size_t>(i) * m_stride + j];
            // A cell already marked is not cast again, which saves work when a new cast adds to
            // earlier marks.
            if (j % m_stepX == 0 && cell == 0) {
                float t[2];
                if (GetEntryExitPoints(d, p, t) == 1) {
                    const float start[4] = {p[0] + d[0] * t[0], p[1] + d[1] * t[0], p[2] + d[2] * t[0], 1.0f};
                    if (GetRayHit(start, d, t[1] - t[0]) == 1) {
                        cell = 1;
                        m_hasPoints = 1;
                    }
                }
            }
            // The origin moves on for every column, also for those between lattice points, because
            // it is advanced step by step and not computed from j.
            for (int k = 0; k < 3; ++k)
                p[k] += ex[k];
        }
    }
    return 2;
}

// Cuts the ray p + t * d against the pairs of box sides and keeps the overlap in t. For d = (1, 0,
// 0), p = (-10, 5, 5) and a volume 100 voxels wide, x gives 10 to 110, and the result is 10.01 to
// 109.99.
int CVUIDisplayObject::GetEntryExitPoints(const float d[4], const float p[4], float t[2])
{
    t[0] = -1000000.0f;
    t[1] = 1000000.0f;
    const int box[6] = {0, m_size[0], 0, m_size[1], 0, m_size[2]};
    std::copy(box, box + 6, m_box);
    for (int a = 0; a < 3; ++a) {
        const float low = static_cast<float>(m_box[2 * a]);
        const float high = static_cast<float>(m_box[2 * a + 1]);
        // A ray parallel to this pair of sides would divide by nearly zero. It either lies between
        // them, and the pair sets no limit, or misses the box.
        if (std::fabs(d[a]) < 1e-6f) {
            if (p[a] < low || p[a] > high)
                return 0;
            continue;
        }
        const float ta = (low - p[a]) / d[a];
        const float tb = (high - p[a]) / d[a];
        t[0] = std::max(t[0], std::min(ta, tb));
        t[1] = std::min(t[1], std::max(ta, tb));
    }
    // Pulling both ends in by a hundredth of a voxel keeps rounding from putting the first or last
    // sample on the box's surface.
    t[0] += 0.01f;
    t[1] -= 0.01f;
    if (t[1] <= t[0])
        return 0;
    if (m_voiOn != 0) {
        const CVVect4D nv = m_voi[0].GetNormal();
        const float n[3] = {static_cast<float>(nv.x), static_cast<float>(nv.y), static_cast<float>(nv.z)};
        float c[2];
        for (int k = 0; k < 2; ++k) {
            const CVVect4D o = m_voi[k].GetOrientation();
            // Each plane is written as n * x + c = 0 with c taken from its own point, but both use
            // the first plane's normal, so they are treated as parallel.
            c[k] = -(n[0] * static_cast<float>(o.x) + n[1] * static_cast<float>(o.y) + n[2] * static_cast<float>(o.z));
        }
        const float nd = n[0] * d[0] + n[1] * d[1] + n[2] * d[2];
        const float np = n[0] * p[0] + n[1] * p[1] + n[2] * p[2];
        if (std::fabs(nd) > 0.0001f) {
            const float ta = -(np + c[0]) / nd;
            float tb = -(np + c[1]) / nd;
            // A cut plane has one limit only: the second is pushed far away on its own side. With
            // ta = 20 and tb = 30 it becomes 20 + 10 * 100000 = 1000020, beyond the box.
            if (m_voiType == vuidisplayobject::kCutPlane)
                tb = ta + (tb - ta) * 100000.0f;
            else if (m_voiType == vuidisplayobject::kMPRType)
                tb = ta;
            t[0] = std::max(t[0], std::min(ta, tb));
            t[1] = std::min(t[1], std::max(ta, tb));
        } else {
            const CVVect4D at(p[0], p[1], p[2], 1.0);
            if (m_voi[0].InWhichSide(at) * m_voi[1].InWhichSide(at) < 0)
                return 0;
        }
    }
    // The planes may have left t[1] below t[0]; the caller passes the difference on, and GetRayHit
    // takes a length that is not positive as a miss.
    return 1;
}

int CVUIDisplayObject::GetRayHit(const float start[4], const float step[4], float length) const
{
    // The negated comparison also turns away a NaN length.
    if (!(length > 0.0f) || m_mask == nullptr)
        return 0;
    const unsigned char* base = m_mask->GetFirstSlice();
    const int* xs = m_mask->GetXIndexTable();
    const int* ys = m_mask->GetYIndexTable();
    const std::ptrdiff_t* zs = m_mask->GetZIndexTable();
    if (base == nullptr || xs == nullptr || ys == nullptr || zs == nullptr)
        return 0;
    float s[3] = {start[0], start[1], start[2]};
    // Samples lie one voxel apart from the entry point on, and the first one that carries the
    // object's bit ends the walk.
    for (float i = 0.0f; i < length; i += 1.0f) {
        const int x = static_cast<int>(s[0]);
        const int y = static_cast<int>(s[1]);
        const int z = static_cast<int>(s[2]);
        // The index tables reach four voxels past each edge; rounding never goes further.
        if (x >= -4 && y >= -4 && z >= -4 && x < m_size[0] + 4 && y < m_size[1] + 4 && z < m_size[2] + 4 &&
            (base[xs[x] + ys[y] + zs[z]] & m_objectBit) != 0)
            return 1;
        s[0] += step[0];
        s[1] += step[1];
        s[2] += step[2];
    }
    return 0;
}

// Visits the same lattice as Render. A mark covers 2 by 2 pixels, with the coloured one at the top
// left.
int CVUIDisplayObject::DrawPoints(CDC* dc)
{
    for (int y = 0; y < m_height; y += m_stepY)
        for (int x = 0; x < m_width; x += m_stepX)
            if (m_grid[static_cast<size_t>(y) * m_stride + x] != 0) {
                dc->SetPixelV(x, y, m_pointColour);
                dc->SetPixelV(x + 1, y, m_shadowColour);
                dc->SetPixelV(x + 1, y + 1, m_shadowColour);
                dc->SetPixelV(x, y + 1, m_shadowColour);
            }
    return 2;
}

// Paints straight into the window, without waiting for a Draw, and only inside the rectangle of
// the last cast. Each DC obtained here must go back through ReleaseDC.
int CVUIDisplayObject::DrawUpdatePoints()
{
    IVRelationManager* relations = vuidisplayobject::Relations();
    CVView* root = RootView();
    CWnd* window = relations != nullptr && root != nullptr ? relations->GetWnd(root, 0) : nullptr;
    CDC* dc = window != nullptr && window->GetSafeHwnd() != nullptr ? window->GetDC() : nullptr;
    if (dc == nullptr)
        return 0;
    // Starts on the lattice point at or before the edge: a top of 13 with step 5 gives 10. The
    // rectangle was clipped to the grid, so the remainder is not negative.
    for (int y = m_screen.top - m_screen.top % m_stepY; y < m_screen.bottom; y += m_stepY)
        for (int x = m_screen.left - m_screen.left % m_stepX; x < m_screen.right; x += m_stepX)
            if (GetCheck(x, y) != 0) {
                dc->SetPixelV(x, y, m_pointColour);
                dc->SetPixelV(x + 1, y, m_shadowColour);
                dc->SetPixelV(x + 1, y + 1, m_shadowColour);
                dc->SetPixelV(x, y + 1, m_shadowColour);
            }
    window->ReleaseDC(dc);
    return 2;
}

int CVUIDisplayObject::ObjectUpdate()
{
    CVVolumeData* volume = nullptr;
    CVVolumeObject* object = VolumeObject(&volume);
    if (object == nullptr || volume == nullptr)
        return -1;
    int region[6] = {0, 0, 0, 0, 0, 0};
    void* mask = nullptr;
    object->GetParam(vuidisplayobject::kDisplay, region, &mask);
    m_box[0] = region[0];
    // The region's upper bounds are inclusive, those of m_box exclusive: 10 to 19 becomes 10 to
    // 20.
    m_box[1] = region[1] + 1;
    m_box[2] = region[2];
    m_box[3] = region[3] + 1;
    m_box[4] = region[4];
    m_box[5] = region[5] + 1;
    // Tells PrepareRendering to keep this box, so that only the screen area of the changed region
    // is cast.
    m_external = mask != nullptr ? 1 : 0;
    return 2;
}

int CVUIDisplayObject::Draw(CDC* dc)
{
    if (dc == nullptr || m_hasPoints == 0 || m_enabled == 0 || GetObjectVirtualIndex() < 0)
        return 0;
    if (NeedToRender() == 1) {
        ClearImage();
        if (GenImage() != 2)
            return 0;
    }
    return DrawPoints(dc);
}

int CVUIDisplayObject::Update(CVSubject*, std::uint64_t packedId)
{
    using namespace vuidisplayobject;
    CVView* root = RootView();
    if (m_enabled == 0 || root == nullptr)
        return 0;
    const CString name = CVParamIDGen::FetchFUName(packedId);
    CString rootName;
    root->GetFUName(rootName);
    // A notice without a name passes; a named one must come from the root view's own function
    // unit.
    if ((!name.IsEmpty() && name != rootName) || name == L"MPR" || ViewParameter() == nullptr)
        return 0;
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    if (In(kClearIds, id)) {
        ClearImage();
        return 2;
    }
    if (In(kRecastIds, id)) {
        ClearImage();
        return GenImage() == 2 ? 2 : 0;
    }
    if (id == kDisplay) {
        // No ClearImage here: the marks of the changed region join those already present.
        if (ObjectUpdate() == 2 && GenImage() == 2)
            DrawUpdatePoints();
        // Reset whatever the outcome, so that the next cast covers the whole volume again.
        m_external = 0;
    }
    return 0;
}
