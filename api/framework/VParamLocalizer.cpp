#include "api/framework/VParamLocalizer.h"

#include "api/framework/VParamIDGen.h"

#include <algorithm>

namespace vparamlocalizer {

class LocalizerLock {
public:
    explicit LocalizerLock(CVParameter& param) : m_param(param) { m_param.LockParam(); }
    ~LocalizerLock() { m_param.UnlockParam(); }
    LocalizerLock(const LocalizerLock&) = delete;
    LocalizerLock& operator=(const LocalizerLock&) = delete;

private:
    CVParameter& m_param;
};

} // namespace vparamlocalizer

CVParamLocalizer::CVParamLocalizer() = default;

CVParamLocalizer::CVParamLocalizer(const CVParamLocalizer& source) : CVParameter(source)
{
    std::copy(source.m_point, source.m_point + 3, m_point);
}

CVParamLocalizer::~CVParamLocalizer() = default;

int CVParamLocalizer::GetParam(std::uint64_t id, void* value, void* /*extra*/)
{
    if (CVParamIDGen::FetchID(id) != kPoint || value == nullptr)
        return 0;
    const vparamlocalizer::LocalizerLock lock(*this);
    std::copy(m_point, m_point + 3, static_cast<double*>(value));
    return 2;
}

int CVParamLocalizer::SetParam(std::uint64_t id, void* value, void* /*extra*/)
{
    if (CVParamIDGen::FetchID(id) != kPoint || value == nullptr)
        return 0;
    const vparamlocalizer::LocalizerLock lock(*this);
    const auto* point = static_cast<const double*>(value);
    std::copy(point, point + 3, m_point);
    return 2;
}

int CVParamLocalizer::Reset(int /*flag*/)
{
    const vparamlocalizer::LocalizerLock lock(*this);
    std::fill(m_point, m_point + 3, 0.0);
    return 2;
}

IVParameter* CVParamLocalizer::Duplicate()
{
    auto* copy = new CVParamLocalizer();
    const vparamlocalizer::LocalizerLock lock(*this);
    std::copy(m_point, m_point + 3, copy->m_point);
    return copy;
}
