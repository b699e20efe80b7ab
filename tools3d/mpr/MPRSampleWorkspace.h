// What sampling a curve needs from one mouse move to the next, kept by the tool so that a move
// neither allocates nor clears memory it writes whole: the control points in gantry space, the
// curve through them, its samples, the arrays they and the depth axis are handed to the unit in.
#pragma once

#include "mpr/MPRPointArray.h"

#include "api/framework/VCurve.h"
#include "api/framework/VPoint3D.h"
#include "base/PtrArray.h"

#include <memory>
#include <vector>

namespace mpr {

class SampleWorkspace {
public:
    // The curve through the points that set writes for k = 0 ... count - 1.
    template <class Set>
    CVCurve& Curve(int count, Set&& set)
    {
        m_controls.Resize(count);
        for (int k = 0; k < count; ++k)
            m_controls.At(k) = set(k);
        m_curve.Reset();
        m_curve.AddPtrArray(&m_controls.array);
        return m_curve;
    }

    std::vector<CVPoint3D<double>>& Samples() { return m_samples; }
    // The array the samples' addresses are handed over in, of one entry a sample; the caller
    // writes every entry.
    CPtrArray& Entries();
    // The depth axis from start to end, as the unit takes it.
    CPtrArray& Axis(const CVPoint3D<double>& start, const CVPoint3D<double>& end);

    // The tool's workspace for one sampling, back to the tool at the end; a fresh one while
    // another sampling holds it (a unit that samples again when told of a write).
    class Lease {
    public:
        explicit Lease(std::unique_ptr<SampleWorkspace>& home);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        SampleWorkspace& operator*() const { return *m_held; }
        SampleWorkspace* operator->() const { return m_held.get(); }

    private:
        std::unique_ptr<SampleWorkspace>& m_home;
        std::unique_ptr<SampleWorkspace> m_held;
    };

private:
    PointArray m_controls;
    PointArray m_axis;
    CVCurve m_curve;
    std::vector<CVPoint3D<double>> m_samples;
    CPtrArray m_entries;
};

} // namespace mpr
