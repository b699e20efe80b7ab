/*
 * Paints black over the part of the cell that lies outside the display shutters of its image. A
 * notice with a listed id makes Update read the shapes again through UpdateParam, which replaces
 * the stored list and sets the flag that Draw tests. Draw then lets DrawShutter turn the list into
 * one region and fill it. The list is shared between reading, copying and drawing, so each of
 * these holds m_lock while it touches the list.
 */
#include "Fendrix/VUIDICOMShutter.h"

#include "Fendrix/ShutterTools.h"
#include "api/framework/IVParameter.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VStateVariables.h"
#include "api/framework/ZeltoTrace.h"
#include "api/instance/VDataInstanceInfo.h"
#include "base/SystemError.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Rgn.h"
#include "ui/WinUserConst.h"

#include <exception>

namespace dicomshutter {

bool IsShapeNotice(unsigned int id)
{
    static constexpr unsigned int kIds[] = {0,     1,     2,     10002, 10005, 10101, 10102, 10106, 10107,
                                            10115, 10116, 10412, 10420, 10421, 10460, 31096};
    for (unsigned int known : kIds)
        if (known == id)
            return true;
    return false;
}

// The region a shape leaves visible, empty when the shape has none.
bool MakeShapeRegion(const _DICOM_SHUTTER& shutter, CRgn& region)
{
    if (shutter.shape == 1) {
        const RECT box = fendrixshutter::Normalised(RECT{shutter.left, shutter.top, shutter.right, shutter.bottom});
        return region.CreateRectRgnIndirect(&box) != FALSE;
    }
    if (shutter.shape == 0) {
        const RECT box = fendrixshutter::Normalised(RECT{shutter.left, shutter.top, shutter.right, shutter.bottom});
        return region.CreateEllipticRgnIndirect(&box) != FALSE;
    }
    // Six numbers are three x,y pairs, the fewest that make a polygon; with fewer the shape has no
    // region. A trailing odd value is ignored: seven numbers still give three points.
    if (shutter.shape == 2 && shutter.vertices.size() >= 6) {
        std::vector<POINT> points;
        for (size_t i = 0; i + 1 < shutter.vertices.size(); i += 2)
            points.push_back(POINT{shutter.vertices[i], shutter.vertices[i + 1]});
        return region.CreatePolygonRgn(points.data(), static_cast<int>(points.size()), WINDING) != FALSE;
    }
    return false;
}

} // namespace dicomshutter

CVUIDICOMShutter::CVUIDICOMShutter() : CVUIComponent(0) {}

CVUIDICOMShutter::~CVUIDICOMShutter()
{
    ClearDICOMShutter();
}

// Hands out copies, so the caller can go on using them after the lock is released and the list is
// replaced.
std::vector<_DICOM_SHUTTER> CVUIDICOMShutter::Shapes() const
{
    const std::lock_guard<std::recursive_mutex> guard(m_lock);
    std::vector<_DICOM_SHUTTER> out;
    for (const auto& shutter : m_shutters)
        out.push_back(*shutter);
    return out;
}

void CVUIDICOMShutter::ClearDICOMShutter()
{
    const std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_shutters.clear();
}

int CVUIDICOMShutter::UpdateParam()
{
    IVParameter* param = fendrixshutter::RootParam(this);
    if (param == nullptr)
        return 0;
    const int index = fendrixshutter::ImageIndex(this, param);
    // The old shapes go first, so that those of the previous image do not remain when the read
    // delivers nothing.
    ClearDICOMShutter();
    const std::lock_guard<std::recursive_mutex> guard(m_lock);
    param->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DRegions, index), &m_shutters, nullptr);
    // The flag follows from the list itself, not from the result of the read.
    m_hasShutters = m_shutters.empty() ? 0 : 1;
    return 0;
}

int CVUIDICOMShutter::Update(CVSubject*, std::uint64_t packedId)
{
    return dicomshutter::IsShapeNotice(CVParamIDGen::FetchID(packedId)) ? UpdateParam() : 0;
}

int CVUIDICOMShutter::DrawShutter(CDC* dc)
{
    if (m_hasShutters == 0)
        return 0;
    const CRect view = fendrixshutter::ParentRect(this);
    CRgn masked;
    // CombineRgn needs an existing region as its target. It starts empty, so when every shape is
    // skipped nothing turns black.
    masked.CreateRectRgn(0, 0, 0, 0);
    {
        const std::lock_guard<std::recursive_mutex> guard(m_lock);
        for (const auto& shutter : m_shutters) {
            CRgn shape;
            if (shutter == nullptr || !dicomshutter::MakeShapeRegion(*shutter, shape))
                continue;
            // Outside this shape is black: with several shapes only their common part shows.
            CRgn outside;
            outside.CreateRectRgnIndirect(&view);
            // For a view 0 to 100 wide, shapes spanning 0 to 60 and 40 to 100 add 60 to 100 and 0
            // to 40 to the mask, which leaves 40 to 60 visible.
            outside.CombineRgn(&outside, &shape, RGN_DIFF);
            masked.CombineRgn(&masked, &outside, RGN_OR);
        }
    }
    CBrush black(RGB(0, 0, 0));
    dc->FillRgn(&masked, &black);
    return 2;
}

int CVUIDICOMShutter::Draw(CDC* dc)
{
    if (dc == nullptr || m_enabled == 0)
        return 0;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    try {
        if (m_hasShutters != 0)
            DrawShutter(dc);
    } catch (const std::exception&) {
        // The background mode belongs to the caller's DC and is put back on this exit as well as
        // on the normal one.
        dc->SetBkMode(oldMode);
        ZeltoTraceEx(L"[ CVUIDICOMShutter ] Exception (%d)\n", static_cast<int>(::GetLastError()));
        return 0;
    }
    dc->SetBkMode(oldMode);
    return 2;
}
