#include "api/render2d/V2DParamWindowing.h"

#include "api/framework/VParamIDGen.h"

CV2DParamWindowing::CV2DParamWindowing() = default;

CV2DParamWindowing::~CV2DParamWindowing() = default;

int CV2DParamWindowing::GetParam(std::uint64_t id, void* value, void* extra)
{
    const std::lock_guard<std::recursive_mutex> guard(m_windowLock);
    int answer;
    switch (CVParamIDGen::FetchID(id)) {
    case 10422:
        answer = m_invert;
        break;
    case 10701:
        answer = m_windowWidth;
        break;
    case 10702:
        answer = m_windowCenter;
        break;
    case 10802:
        answer = m_presentationShape;
        break;
    default:
        return -1;
    }
    if (value != nullptr)
        *static_cast<int*>(value) = answer;
    return 2;
}

int CV2DParamWindowing::Reset(int flag)
{
    const std::lock_guard<std::recursive_mutex> guard(m_windowLock);
    m_windowCenter = 0;
    m_windowWidth = -1;
    m_invert = 0;
    if (m_hasVOI == 0)
        m_hasVOI = m_voiTable.empty() ? 0 : 1;
    m_windowDescription = m_useVOI != 0 ? m_voiExplanation : CString();
    return 2;
}

IVParameter* CV2DParamWindowing::Duplicate()
{
    const std::lock_guard<std::recursive_mutex> guard(m_windowLock);
    auto* copy = new CV2DParamWindowing;
    copy->m_useVOI = m_useVOI;
    copy->m_bitsStored = m_bitsStored;
    copy->m_windowCenter = m_windowCenter;
    copy->m_windowWidth = m_windowWidth;
    copy->m_maxValue = m_maxValue;
    copy->m_minValue = m_minValue;
    copy->m_tableSize = m_tableSize;
    copy->m_modalityEntries = m_modalityEntries;
    copy->m_presentationShape = m_presentationShape;
    copy->m_rescale = m_rescale;
    copy->m_slope = m_slope;
    copy->m_intercept = m_intercept;
    copy->m_hasVOI = m_hasVOI;
    copy->m_postIntercept = m_postIntercept;
    copy->m_padding = m_padding;
    copy->m_paddingValue = m_paddingValue;
    copy->m_paddingLimit = m_paddingLimit;
    copy->m_previousMin = m_previousMin;
    copy->m_previousMax = m_previousMax;
    copy->m_rangeChanged = m_rangeChanged;
    copy->m_lutStrength = m_lutStrength;
    copy->m_lutFunction = m_lutFunction;
    copy->m_windowTable = m_windowTable;
    return copy;
}

CVParameter& CV2DParamWindowing::operator=(const CVParameter& source)
{
    const auto* other = dynamic_cast<const CV2DParamWindowing*>(&source);
    if (other != nullptr && other != this) {
        const std::lock_guard<std::recursive_mutex> guard(m_windowLock);
        m_bitsStored = other->m_bitsStored;
        m_windowCenter = other->m_windowCenter;
        m_windowWidth = other->m_windowWidth;
        m_maxValue = other->m_maxValue;
        m_minValue = other->m_minValue;
        m_tableSize = other->m_tableSize;
        m_rescale = other->m_rescale;
        m_slope = other->m_slope;
        m_intercept = other->m_intercept;
        m_windowTable = other->m_windowTable;
    }
    return CVParameter::operator=(source);
}

int CV2DParamWindowing::SetCommonImageAttribute(_IMAGE_COMMON& image)
{
    const std::lock_guard<std::recursive_mutex> guard(m_windowLock);
    m_windowWidth = image.windowWidth;
    m_windowCenter = image.windowCenter;
    m_minValue = image.minValue;
    m_maxValue = image.maxValue;
    m_invert = image.invert;
    m_invertAgain = image.invert;
    return 2;
}

int CV2DParamWindowing::SetPixelPaddingInfo(int flag, unsigned short value, unsigned short limit)
{
    const std::lock_guard<std::recursive_mutex> guard(m_windowLock);
    m_padding = flag;
    m_paddingValue = value;
    m_paddingLimit = limit;
    return 2;
}

int CV2DParamWindowing::SetRescale(int flag, double slope, double intercept)
{
    const std::lock_guard<std::recursive_mutex> guard(m_windowLock);
    m_rescale = flag;
    m_slope = slope;
    m_intercept = intercept;
    return 2;
}

int CV2DParamWindowing::SetPostIntercept(double value)
{
    const std::lock_guard<std::recursive_mutex> guard(m_windowLock);
    m_postIntercept = value;
    return 2;
}
