#include "api/instance/info/record/VInstanceRecord.h"

#include "api/instance/VDataInstanceInfo.h"
#include "api/instance/LImage.h"

// Every part is a base of the whole record, and a record is only ever made as a whole one.
CVDataInstanceInfo& CVInstanceRecord::Self()
{
    return static_cast<CVDataInstanceInfo&>(*this);
}

const CVDataInstanceInfo& CVInstanceRecord::Self() const
{
    return static_cast<const CVDataInstanceInfo&>(*this);
}

CVInstanceRecord::CVInstanceRecord(int index, CVDataSeriesInfo* series)
    : m_nIndex(index), m_pParentSeries(series), m_pImage(std::make_shared<CLImage>())
{
}
