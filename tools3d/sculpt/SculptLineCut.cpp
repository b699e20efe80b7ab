/*
 * Turns a drawn line into RVS points and hands them to the sculpt manager. AlongCurve and
 * AlongFreehand size a grid from width and zoom, sample the line and pass both to Cut, which takes
 * each widened sample through the inverse view matrix and the converter into the caller's list.
 * Cut frees the samples even when it fails. Send owns its list and deletes the points once the
 * manager's call returns.
 */
#include "sculpt/SculptLineCut.h"

#include "api/render3d/VCoordinateConverter.h"
#include "api/framework/VCurve.h"
#include "api/framework/VFreehandLine.h"
#include "api/render3d/IVSculptManager.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VPolylineSampler.h"
#include "api/framework/VVect4D.h"
#include "base/PtrArray.h"
#include "sculpt/SculptFrame.h"

#include <algorithm>
#include <cmath>
#include <memory>

CVPoint2D<double>* CVSculptLineCut::MakeOffsets(int k, double d, int& count)
{
    // A k of 0 or less still gives one offset, at (0, 0).
    k = std::max(1, k);
    count = k * k;
    auto* offsets = new CVPoint2D<double>[static_cast<std::size_t>(count)];
    // Centres the grid: k = 3, d = 1 gives -1, 0, 1 and k = 2 gives -0.5, 0.5.
    const double half = (k - 1) * d / 2;
    for (int r = 0; r < k; ++r)
        for (int c = 0; c < k; ++c)
            offsets[r * k + c] = {c * d - half, r * d - half};
    return offsets;
}

int CVSculptLineCut::FindSamePoint(const CVVect4D& p, int count, double tolerance, const CPtrArray* list)
{
    if (list == nullptr)
        return 0;
    const int size = static_cast<int>(list->GetSize());
    // A sample adds at most count points, so this window still covers the whole preceding sample
    // while the current one is added. A line that later returns to the same place may add its
    // points again.
    for (int i = std::max(0, size - 2 * count); i < size; ++i) {
        const auto* q = static_cast<const CVVect4D*>(list->GetAt(i));
        if (std::sqrt((q->x - p.x) * (q->x - p.x) + (q->y - p.y) * (q->y - p.y) + (q->z - p.z) * (q->z - p.z)) <
            tolerance)
            return 1;
    }
    return 0;
}

int CVSculptLineCut::Cut(const CVSculptFrame& frame, const CVCoordinateConverter& converter, CPtrArray& samples,
                         const CVPoint2D<double>* offsets, int count, double tolerance, CPtrArray* list)
{
    CVMatrix4D toView;
    if (list == nullptr || frame.ReadMatrix(toView) == 0) {
        DeleteSamples(samples);
        return 0;
    }
    const CVMatrix4D toVolume = toView.Inverse();
    // The sample's own z is ignored; every widened point takes this one depth.
    const double front = frame.ReadFrontDepth(0);
    for (int i = 0; i < samples.GetSize(); ++i) {
        const auto* s = static_cast<const CVPoint3D<double>*>(samples.GetAt(i));
        for (int o = 0; o < count; ++o) {
            const CVVect4D nvs =
                CVSculptFrame::Dehomogenised(toVolume * CVVect4D(s->x + offsets[o].x, s->y + offsets[o].y, front));
            const CVVect4D rvs = converter.ConvertNVStoRVS(CVVect4D(nvs.x, nvs.y, nvs.z));
            if (!FindSamePoint(rvs, count, tolerance, list))
                list->Add(new CVVect4D(rvs));
        }
    }
    DeleteSamples(samples);
    return 2;
}

void CVSculptLineCut::DeleteSamples(CPtrArray& samples)
{
    CVPolylineSampler::FreePointArray(&samples);
}

CVPoint2D<double>* CVSculptLineCut::CurveOffsets(double zoom, int width, int& count)
{
    const double across = width + 1.0;
    if (!(zoom > 0))
        zoom = 1.0; // a view without a zoom widens as at 1
    // From zoom 1 up the spacing stays at 1. Below it the grid gets finer: width 2 at zoom 0.5
    // gives ceil(3 / 0.5) = 6, so 6 x 6 offsets 0.5 apart.
    if (zoom >= 1.0)
        return MakeOffsets(static_cast<int>(std::ceil(across)), 1.0, count);
    return MakeOffsets(static_cast<int>(std::ceil(across / zoom)), zoom, count);
}

CVPoint2D<double>* CVSculptLineCut::FreehandOffsets(double zoom, int width, int& count)
{
    if (!(zoom > 0))
        zoom = 1.0;
    // Rounds to the nearest count and thins the grid above zoom 1 as well: width 3 at zoom 2 gives
    // 2 x 2 offsets 2 apart. Width 1 at zoom 8 gives 0, which MakeOffsets raises to 1.
    return MakeOffsets(static_cast<int>((width + 1) / zoom + 0.5), zoom, count);
}

int CVSculptLineCut::AlongCurve(const CVSculptFrame& frame, CVCurve& curve, int width, CPtrArray* list)
{
    CVCoordinateConverter* converter = frame.Converter();
    const double zoom = frame.ReadZoom();
    if (converter == nullptr || list == nullptr || !(zoom > 0))
        return 0;
    int count = 0;
    const std::unique_ptr<CVPoint2D<double>[]> offsets(CurveOffsets(zoom, width, count));
    double tolerance = 0.5;
    // Below zoom 1 the caller's own curve is resampled to match the finer grid, and the repeat
    // distance shrinks with it; otherwise its existing samples are used.
    if (zoom < 1.0) {
        curve.MakeSamplePoint(zoom);
        tolerance = zoom * 0.5;
    }
    CPtrArray samples;
    curve.GetSamplePoint(&samples);
    return Cut(frame, *converter, samples, offsets.get(), count, tolerance, list);
}

int CVSculptLineCut::AlongFreehand(const CVSculptFrame& frame, CVFreehandLine& line, int width, CPtrArray* list)
{
    CVCoordinateConverter* converter = frame.Converter();
    const double zoom = frame.ReadZoom();
    if (converter == nullptr || list == nullptr || !(zoom > 0))
        return 0;
    int count = 0;
    const std::unique_ptr<CVPoint2D<double>[]> offsets(FreehandOffsets(zoom, width, count));
    line.MakeSamplePoint(std::min(zoom, 1.0));
    CPtrArray samples;
    line.GetSamplePoint(&samples);
    return Cut(frame, *converter, samples, offsets.get(), count, kFreehandTolerance, list);
}

int CVSculptLineCut::Send(const CVSculptFrame& frame, const std::function<int(CPtrArray*)>& build)
{
    CPtrArray list;
    int sent = 0;
    if (build(&list)) {
        IVSculptManager* manager = CVSculptFrame::SculptManager();
        sent = manager != nullptr ? 1 : -1;
        if (manager != nullptr)
            manager->DoSculptLine(frame.ViewRelationId(), &list);
    }
    // Runs on each path, since a failed build may already have added points.
    CVSculptFrame::ClearPoints(list);
    return sent;
}

void CVSculptLineCut::StepWidth(int& width, short delta)
{
    // Only the sign of delta counts, so 120 and 240 both move one step.
    if (delta > 0 && width < 3)
        ++width;
    else if (delta < 0 && width > 1)
        --width;
}
