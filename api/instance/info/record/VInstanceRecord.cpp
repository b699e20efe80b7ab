#include "api/instance/info/record/VInstanceRecord.h"

#include "api/instance/LImage.h"

CVInstanceRecord::CVInstanceRecord(int index, CVDataSeriesInfo* series)
    : m_nIndex(index), m_pParentSeries(series), m_pImage(std::make_shared<CLImage>())
{
}
