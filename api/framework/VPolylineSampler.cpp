#include "api/framework/VPolylineSampler.h"

#include "base/PtrArray.h"

#include <cmath>

namespace {

double SquaredLength(const CVPoint3D<double>& s, const CVPoint3D<double>& e)
{
    const double dx = e.x - s.x;
    const double dy = e.y - s.y;
    const double dz = e.z - s.z;
    return dx * dx + dy * dy + dz * dz;
}

// The segments' lengths and their sum; false for a step the walk refuses.
bool MeasurePolyline(const std::vector<CVPoint3D<double>>& points, double step, std::vector<double>& lengths,
                     double& total)
{
    if (!(step > 0.0))
        return false;
    const size_t segments = points.size() > 1 ? points.size() - 1 : 0;
    lengths.resize(segments);
    size_t i = 0;
    // The sum, in two lanes where the roots come in pairs: it differs from the sum in order by
    // rounding only, so a length well inside the limit is inside it either way (the walk never
    // reads the sum); near the limit, or not finite, the sum is taken in order.
    double estimate = 0.0;
#ifdef __SSE2__
    // Two square roots in one instruction; each rounds as the scalar one does.
    typedef double Pair __attribute__((vector_size(16)));
    Pair sums = {0.0, 0.0};
    for (; i + 1 < segments; i += 2) {
        const Pair roots = __builtin_ia32_sqrtpd(Pair{SquaredLength(points[i], points[i + 1]),
                                                      SquaredLength(points[i + 1], points[i + 2])});
        lengths[i] = roots[0];
        lengths[i + 1] = roots[1];
        sums += roots;
    }
    estimate = sums[0] + sums[1];
#endif
    for (; i < segments; ++i) {
        lengths[i] = std::sqrt(SquaredLength(points[i], points[i + 1]));
        estimate += lengths[i];
    }
    if (std::isfinite(estimate) && estimate / step <= 0.5 * CVPolylineSampler::kMaxSamples) {
        total = estimate;
        return true;
    }
    total = 0.0;
    for (const double length : lengths)
        total += length;
    return std::isfinite(total) && total / step <= CVPolylineSampler::kMaxSamples;
}

// The walk itself over measured segments, inlined for each kind of visitor.
template <class Visit, class SegmentStart>
void WalkMeasured(const std::vector<CVPoint3D<double>>& points, const std::vector<double>& lengths, double step,
                  Visit&& visit, SegmentStart&& segmentStart)
{
    if (points.size() < 2)
        return;
    double carry = 0.0;
    const int segments = static_cast<int>(points.size()) - 1;
    for (int k = 0; k < segments; ++k) {
        segmentStart(k);
        const CVPoint3D<double>& s = points[static_cast<size_t>(k)];
        const CVPoint3D<double>& e = points[static_cast<size_t>(k) + 1];
        const double len = lengths[static_cast<size_t>(k)];
        if (len > carry) {
            const double vx = (e.x - s.x) / len;
            const double vy = (e.y - s.y) / len;
            const double vz = (e.z - s.z) / len;
            do {
                if (!visit(k, CVPoint3D<double>(s.x + vx * carry, s.y + vy * carry, s.z + vz * carry)))
                    return;
                carry += step;
            } while (carry < len);
        }
        carry -= len;
    }
    if (carry == 0.0)
        visit(segments - 1, points.back());
}

} // namespace

int CVPolylineSampler::Walk(const std::vector<CVPoint3D<double>>& points, double step, const Visit& visit,
                            const SegmentStart& segmentStart)
{
    std::vector<double> lengths;
    double total = 0.0;
    if (!MeasurePolyline(points, step, lengths, total))
        return 0;
    WalkMeasured(points, lengths, step, visit, [&segmentStart](int k) {
        if (segmentStart)
            segmentStart(k);
    });
    return 1;
}

int CVPolylineSampler::AppendPositions(const std::vector<CVPoint3D<double>>& points, double step,
                                       std::vector<CVPoint3D<double>>& out)
{
    std::vector<double> lengths;
    double total = 0.0;
    if (!MeasurePolyline(points, step, lengths, total))
        return 0;
    // Room for the positions the length allows, written in place by a walk that makes no
    // call, so the carried length stays in a register. Should rounding give more, the walk
    // is made again with room made as it goes.
    const size_t before = out.size();
    out.resize(before + static_cast<size_t>(total / step) + 3);
    CVPoint3D<double>* slot = out.data() + before;
    CVPoint3D<double>* const room = out.data() + out.size();
    bool full = false;
    WalkMeasured(points, lengths, step, [&slot, room, &full](int, const CVPoint3D<double>& p) {
        if (slot == room) {
            full = true;
            return false;
        }
        *slot++ = p;
        return true;
    }, [](int) {});
    if (full) {
        out.resize(before);
        WalkMeasured(points, lengths, step, [&out](int, const CVPoint3D<double>& p) {
            out.push_back(p);
            return true;
        }, [](int) {});
        return 1;
    }
    out.resize(static_cast<size_t>(slot - out.data()));
    return 1;
}

int CVPolylineSampler::FindSegment(const std::vector<CVPoint3D<double>>& points, double step,
                                   const CVPoint3D<double>& position)
{
    int found = -1;
    Walk(points, step, [&](int segment, const CVPoint3D<double>& p) {
        if (p.x == position.x && p.y == position.y && p.z == position.z) {
            found = segment;
            return false;
        }
        return true;
    });
    return found;
}

void CVPolylineSampler::FreePointArray(CPtrArray* array)
{
    if (array == nullptr)
        return;
    for (INT_PTR i = 0; i < array->GetSize(); ++i)
        delete static_cast<CVPoint3D<double>*>(array->GetAt(i));
    array->RemoveAll();
}

int CVPolylineSampler::CopyToPointArray(const std::vector<CVPoint3D<double>>& points, CPtrArray* array)
{
    if (array == nullptr)
        return 0;
    FreePointArray(array);
    for (const CVPoint3D<double>& point : points)
        array->Add(new CVPoint3D<double>(point));
    return static_cast<int>(points.size());
}

std::vector<CVPoint3D<double>> CVPolylineSampler::ReadPointArray(const CPtrArray* array)
{
    std::vector<CVPoint3D<double>> points;
    if (array == nullptr || array->GetSize() <= 0)
        return points;
    // Paths of the curved MPR tools carry some thousands of points at every mouse move.
    const INT_PTR n = array->GetSize();
    points.reserve(static_cast<std::size_t>(n));
    void* const* slots = const_cast<CPtrArray*>(array)->GetData();
    for (INT_PTR i = 0; i < n; ++i) {
        if (const auto* point = static_cast<const CVPoint3D<double>*>(slots[i]))
            points.push_back(*point);
    }
    return points;
}
