/*
 * Reuses the sampling buffers between calls: Entries follows the sample count, Axis holds two
 * points, and a Lease moves the workspace out of the tool and back.
 */
#include "mpr/MPRSampleWorkspace.h"

namespace mpr {

CPtrArray& SampleWorkspace::Entries()
{
    const INT_PTR count = static_cast<INT_PTR>(m_samples.size());
    const INT_PTR size = m_entries.GetSize();
    // Only added entries are cleared.
    if (size < count)
        m_entries.InsertAt(size, nullptr, count - size);
    else if (size > count)
        m_entries.RemoveAt(count, size - count);
    return m_entries;
}

CPtrArray& SampleWorkspace::Axis(const CVPoint3D<double>& start, const CVPoint3D<double>& end)
{
    m_axis.Resize(2);
    m_axis.At(0) = start;
    m_axis.At(1) = end;
    return m_axis.array;
}

SampleWorkspace::Lease::Lease(std::unique_ptr<SampleWorkspace>& home)
    : m_home(home), m_held(home ? std::move(home) : std::make_unique<SampleWorkspace>())
{
}

SampleWorkspace::Lease::~Lease()
{
    // With nested leases the inner one, made fresh, ends first and fills m_home; the outer one
    // then finds it taken and frees its own.
    if (!m_home)
        m_home = std::move(m_held);
}

} // namespace mpr
