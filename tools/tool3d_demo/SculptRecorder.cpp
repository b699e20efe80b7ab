/*
 * Turns each of the three sculpt calls into a Request and passes it to Keep, which stores it,
 * tells the listener and answers 1. Points and mask are copied, so a stored request does not
 * depend on the caller's buffers.
 */
#include "tool3d_demo/SculptRecorder.h"

#include "base/PtrArray.h"

namespace tool3d {

namespace {

// A null list gives an empty vector; the list is untyped, so its elements must point to CVVect4D.
std::vector<CVVect4D> Copies(CPtrArray* points)
{
    std::vector<CVVect4D> out;
    for (int i = 0; points != nullptr && i < points->GetSize(); ++i)
        out.push_back(*static_cast<const CVVect4D*>(points->GetAt(i)));
    return out;
}

} // namespace

int SculptRecorder::Keep(Request request)
{
    requests.push_back(std::move(request));
    // The reference points into requests and may dangle after the next push_back, so a listener
    // copies what it keeps.
    if (onRequest)
        onRequest(requests.back());
    return 1;
}

int SculptRecorder::DoSculpt(const BYTE* region, CSize size, int viewId, CVPoint2D<int> offset)
{
    Request r;
    r.kind = "region";
    r.view = viewId;
    r.width = size.cx;
    r.height = size.cy;
    r.originX = offset.x;
    r.originY = offset.y;
    if (region != nullptr && size.cx > 0 && size.cy > 0)
        r.mask.assign(region, region + static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy));
    return Keep(std::move(r));
}

int SculptRecorder::DoSculptLine(int viewId, CPtrArray* points)
{
    return Keep({"line", viewId, Copies(points), {}, 0, 0, 0, 0});
}

int SculptRecorder::DoSculptPlane(int viewId, CPtrArray* points)
{
    return Keep({"plane", viewId, Copies(points), {}, 0, 0, 0, 0});
}

} // namespace tool3d
