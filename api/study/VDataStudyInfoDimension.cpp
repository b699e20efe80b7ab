// The study's dimension organisations as the instances of the archive's answer name them.
#include "api/study/VDataStudyInfo.h"

void CVDataStudyInfo::AddDimensionInfo(CString sopInstanceUID, CString dimensionUID)
{
    for (_DIMENSION_INFO& info : m_dimensionInfos) {
        if (info.strDimensionUID == dimensionUID) {
            info.referencedInstanceUIDs.push_back(sopInstanceUID);
            return;
        }
    }
    _DIMENSION_INFO info;
    info.strDimensionUID = dimensionUID;
    info.referencedInstanceUIDs.push_back(sopInstanceUID);
    m_dimensionInfos.push_back(std::move(info));
}
