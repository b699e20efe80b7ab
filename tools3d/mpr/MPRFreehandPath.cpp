/*
 * Carries a freehand path between view coordinates and NVS, and turns it into evenly ordered
 * sample positions for the parameters. StorePath maps the drawn points through the inverse view
 * matrix and writes them with an owner name; LoadPath maps them back through the view matrix in
 * force at that moment, so a stored path follows later view changes. SamplePath works on view
 * points directly and fills a PathSamples, which WritePathSamples then hands on. Nothing is kept
 * here between calls: state lives in the IVParameter, the KeptInverses and the SampleWorkspace
 * passed in.
 */
#include "mpr/MPRFreehandPath.h"

#include "mpr/MPRKeptInverses.h"
#include "mpr/MPRSampleDirection.h"

#include "api/framework/IVParameter.h"
#include "api/framework/MPRParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "base/PtrArray.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/framework/VPolylineSampler.h"
#include "api/framework/VVect4D.h"

#include <cmath>

namespace mprfreehandpath {

// An overflow during mapping ends as infinity or NaN, so testing a mapped point also rejects input
// that was finite but too large.
bool Finite(const CVPoint3D<double>& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The matrix times (x, y, z, 1), in the matrix product's own order, kept inline: a move maps
// some thousands of points.
inline CVPoint3D<double> Apply(const CVMatrix4D& m, double x, double y, double z)
{
    // The fourth row is ignored and nothing is divided by w, so the matrix must be affine.
    return CVPoint3D<double>(m.m[0][0] * x + m.m[0][1] * y + m.m[0][2] * z + m.m[0][3] * 1.0,
                             m.m[1][0] * x + m.m[1][1] * y + m.m[1][2] * z + m.m[1][3] * 1.0,
                             m.m[2][0] * x + m.m[2][1] * y + m.m[2][2] * z + m.m[2][3] * 1.0);
}

} // namespace mprfreehandpath

namespace mpr {

std::vector<CVPoint3D<double>> PointsOf(const CVFreehandLine& line)
{
    std::vector<CVPoint3D<double>> points;
    points.reserve(static_cast<std::size_t>(line.GetNumPoint()));
    for (int i = 0; i < line.GetNumPoint(); ++i)
        points.push_back(line.GetPointAt(i));
    return points;
}

// Every point is mapped before out is touched: on false out keeps its old content, and line and
// out may be the same object. An empty line succeeds and leaves out empty.
bool MapLine(const CVFreehandLine& line, const CVMatrix4D& m, CVFreehandLine& out)
{
    using namespace mprfreehandpath;
    const int n = line.GetNumPoint();
    std::vector<CVPoint3D<double>> points(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const CVPoint3D<double> p = line.GetPointAt(i);
        const CVPoint3D<double> q = Apply(m, p.x, p.y, p.z);
        if (!Finite(p) || !Finite(q))
            return false;
        points[static_cast<std::size_t>(i)] = q;
    }
    // One append under the line's lock, not one a point.
    CPtrArray entries;
    if (n > 0)
        entries.InsertAt(0, nullptr, n);
    void** slots = entries.GetData();
    for (int i = 0; i < n; ++i)
        slots[i] = &points[static_cast<std::size_t>(i)];
    // Filled in place: the line's assignment answers a copy, two copies of every point.
    out.Reset();
    // The slots hold addresses inside points, so that vector must not be resized or destroyed
    // before this call.
    out.AddPtrArray(&entries);
    return true;
}

// Answers 2 when written and 0 when refused: null params, fewer than two points, a view matrix
// without inverse or a non-finite result. A refusal writes nothing. With a view matrix that scales
// x by 512, a point drawn at x = 256 is stored at 0.5.
int StorePath(IVParameter* params, const CVFreehandLine& path, int fuIndex, int component, const CString& owner,
              KeptInverses& inverses)
{
    if (params == nullptr || path.GetNumPoint() < 2)
        return 0;
    CVMatrix4D toView;
    params->GetParam(CVParamIDGen::GenID(CString(), fuIndex, corbant::kViewing3DMatrix, component), &toView, nullptr);
    CVMatrix4D toNvs;
    CVFreehandLine nvs;
    if (inverses.TryInverse(toView, toNvs) == 0 || !MapLine(path, toNvs, nvs))
        return 0;
    CString name = owner;
    // The owner is kept under index 0 whatever fuIndex is, so units sharing a component share one
    // owner, while the path has its own entry per fuIndex.
    params->SetParam(CVParamIDGen::GenID(CString(), 0, corbant::kMPRFreehandOwner, component), &name, nullptr);
    params->SetParam(CVParamIDGen::GenID(CString(), fuIndex, corbant::kMPRFreehand, component), &nvs, nullptr);
    return 2;
}

// Requires non-null params, unlike StorePath. A point that does not map to finite coordinates
// gives an empty line, not a partial one.
CVFreehandLine LoadPath(IVParameter* params, int fuIndex, int component)
{
    CVMatrix4D toView;
    params->GetParam(CVParamIDGen::GenID(CString(), fuIndex, corbant::kViewing3DMatrix, component), &toView, nullptr);
    CVFreehandLine nvs;
    params->GetParam(CVParamIDGen::GenID(CString(), fuIndex, corbant::kMPRFreehand, component), &nvs, nullptr);
    CVFreehandLine view;
    if (!MapLine(nvs, toView, view))
        view.Reset();
    return view;
}

CString ReadPathOwner(IVParameter* params, int component)
{
    CString owner;
    params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kMPRFreehandOwner, component), &owner, nullptr);
    return owner;
}

void ClearStoredPath(IVParameter* params, const CVFreehandLine& path, int component)
{
    if (params == nullptr || path.GetNumPoint() < 3)
        return;
    CString empty;
    params->SetParam(CVParamIDGen::GenID(CString(), 0, corbant::kMPRFreehandOwner, component), &empty, nullptr);
    CPtrArray none;
    params->SetParam(CVParamIDGen::GenID(CString(L"MPR"), 3, corbant::kMPRSamples, 0), &none, nullptr);
    params->SetParam(CVParamIDGen::GenID(CString(L"MPR"), 3, corbant::kMPRCleared, 0), nullptr, nullptr);
}

// On false out may be partly overwritten, so its content must not be used.
bool SamplePath(const std::vector<CVPoint3D<double>>& path, const CVPoint3D<double>& shift, const CVMatrix4D& toView,
                const double extent[2], CVCoordinateConverter& converter, KeptInverses& inverses, PathSamples& out)
{
    using namespace mprfreehandpath;
    CVMatrix4D toNvs;
    if (path.size() < 2 || !std::isfinite(extent[0]) || !std::isfinite(extent[1]) ||
        inverses.TryInverse(toView, toNvs) == 0)
        return false;
    // The converter's matrices once: each of its conversions inverts one.
    const CVMatrix4D nvsToGcs = inverses.Inverse(converter.GetMatrixGCStoNVS()) * toNvs;
    // Like nvsToGcs, this takes view points despite its name: toNvs is applied first, then the
    // converter's matrix.
    const CVMatrix4D nvsToRvs = converter.GetMatrixNVStoRVS() * toNvs;
    const CVMatrix4D gcsToRvs = inverses.Inverse(converter.GetMatrixRVStoGCS());
    const auto shifted = [&path, &shift](std::size_t k) {
        return CVPoint3D<double>(path[k].x + shift.x, path[k].y + shift.y, path[k].z + shift.z);
    };
    const CVPoint3D<double> first = shifted(0), last = shifted(path.size() - 1);
    const CVPoint3D<double> a = Apply(nvsToGcs, first.x, first.y, first.z);
    const CVPoint3D<double> b = Apply(nvsToGcs, last.x, last.y, last.z);
    // The depth direction is the difference of two mapped points, which cancels the matrix's
    // translation.
    const CVPoint3D<double> d0 = Apply(nvsToGcs, 0.0, 0.0, extent[0]);
    const CVPoint3D<double> d1 = Apply(nvsToGcs, 0.0, 0.0, extent[1]);
    out.flipPath = 0;
    out.flipDepth = 0;
    FindSampleFlips(CVVect4D(b.x - a.x, b.y - a.y, b.z - a.z), CVVect4D(d1.x - d0.x, d1.y - d0.y, d1.z - d0.z),
                    &out.flipPath, &out.flipDepth);
    const CVPoint3D<double> r0 = Apply(nvsToRvs, 0.0, 0.0, extent[0]);
    const CVPoint3D<double> r1 = Apply(nvsToRvs, 0.0, 0.0, extent[1]);
    out.axis[0] = out.flipDepth != 0 ? r1 : r0;
    out.axis[1] = out.flipDepth != 0 ? r0 : r1;
    // The path is laid at the depth that became axis[0]: with extent {-10, 20} and flipDepth set,
    // axis[0] comes from 20 and so does depth.
    const double depth = out.flipDepth != 0 ? extent[1] : extent[0];
    std::vector<CVPoint3D<double>>& gantry = out.gantry;
    gantry.resize(path.size());
    const std::size_t n = path.size();
    for (std::size_t k = 0; k < n; ++k) {
        // With five points and flipPath set, k = 0 takes point 4 and k = 4 takes point 0.
        const CVPoint3D<double> p = shifted(out.flipPath != 0 ? n - 1 - k : k);
        // The point's own z is replaced by depth, so shift.z can influence the flips above but not
        // the sampled positions.
        gantry[k] = Apply(nvsToGcs, p.x, p.y, depth);
        if (!Finite(gantry[k]))
            return false;
    }
    out.samples.clear();
    // Sampling comes before the mapping to RVS, so the 1.0 applies to GCS coordinates.
    if (CVPolylineSampler::AppendPositions(gantry, 1.0, out.samples) == 0)
        return false;
    for (CVPoint3D<double>& s : out.samples) {
        s = Apply(gcsToRvs, s.x, s.y, s.z);
        if (!Finite(s))
            return false;
    }
    return Finite(out.axis[0]) && Finite(out.axis[1]);
}

void WritePathSamples(IVParameter* params, SampleWorkspace& work, PathSamples& samples, std::uint64_t axisId,
                      int* axisExtra, std::uint64_t samplesId)
{
    // The unit copies what it keeps: the samples go by address, not as a thousand allocations.
    work.Samples().swap(samples.samples);
    CPtrArray& entries = work.Entries();
    // The loop writes through the raw array and never grows it, so Entries must already have a
    // slot for each sample swapped in.
    void** slots = entries.GetData();
    for (std::size_t k = 0; k < work.Samples().size(); ++k)
        slots[k] = &work.Samples()[k];
    params->SetParam(axisId, &work.Axis(samples.axis[0], samples.axis[1]), axisExtra);
    params->SetParam(samplesId, &entries, nullptr);
    // Returns the samples to the caller. Swapping vectors keeps element addresses, so the entries
    // now point into samples.samples and hold only until that vector changes.
    work.Samples().swap(samples.samples);
}

} // namespace mpr
