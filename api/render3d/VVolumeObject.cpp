#include "api/render3d/VVolumeObject.h"

#include "api/framework/VOTFParam.h"
#include "api/framework/VOTFParamSet.h"
#include "api/study/VDataUnit.h"

CVVolumeObject::CVVolumeObject(CVDataUnit* unit) : m_pUnit(unit), m_pOTFSet(new CVOTFParamSet())
{
    for (int kind = 0; kind < kTransferFunctionCount; ++kind)
        m_pOTFSet->AddComponent(new CVOTFParam(kind));
    AddComponent(m_pOTFSet);
}

CVVolumeObject::~CVVolumeObject() = default;

CVVolumeData* CVVolumeObject::GetVolumeData() const
{
    return m_pUnit != nullptr ? m_pUnit->GetVolumeData() : nullptr;
}

int CVVolumeObject::Reset(int flag)
{
    CVParameter::Reset(flag);
    return 2;
}

int CVVolumeObject::SaveParam(CVPresentationStateAgent* /*agent*/)
{
    return 2;
}

int CVVolumeObject::LoadParam(CVPresentationStateAgent* /*agent*/)
{
    return 2;
}

int CVVolumeObject::SaveParam(void* /*node*/)
{
    return 2;
}

int CVVolumeObject::LoadParam(void* /*node*/)
{
    return 2;
}
