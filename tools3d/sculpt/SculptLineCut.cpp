#include "sculpt/SculptLineCut.h"

#include "api/framework/VCoordinateConverter.h"
#include "api/framework/VMatrix4D.h"
#include "api/render3d/VVect4D.h"
#include "base/PtrArray.h"
#include "sculpt/SculptFrame.h"

#include <algorithm>
#include <cmath>

CVPoint2D<double>* CVSculptLineCut::MakeOffsets(int k, double d, int& count)
{
    k = std::max(1, k);
    count = k * k;
    auto* offsets = new CVPoint2D<double>[static_cast<std::size_t>(count)];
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
    const double front = frame.ReadFrontDepth(0);
    for (int i = 0; i < samples.GetSize(); ++i) {
        const auto* s = static_cast<const CVPoint3D<double>*>(samples.GetAt(i));
        for (int o = 0; o < count; ++o) {
            const CVVect4D nvs = toVolume * CVVect4D(s->x + offsets[o].x, s->y + offsets[o].y, front);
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
    for (int i = 0; i < samples.GetSize(); ++i)
        delete static_cast<CVPoint3D<double>*>(samples.GetAt(i));
    samples.RemoveAll();
}
