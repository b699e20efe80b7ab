#include "api/instance/VDataFrameInfo.h"

void CVDataFrameInfo::Get3DPosition(CVPoint3D<double>* position) const
{
    if (position != nullptr)
        *position = m_position;
}
