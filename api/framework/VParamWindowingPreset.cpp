#include "api/framework/VParamWindowingPreset.h"

CVParamWindowingPreset::CVParamWindowingPreset() = default;

CVParamWindowingPreset::~CVParamWindowingPreset() = default;

int CVParamWindowingPreset::Reset(int /*flag*/)
{
    return 2;
}

int CVParamWindowingPreset::SaveParam(void* /*node*/)
{
    return 2;
}

int CVParamWindowingPreset::SaveParam(CVPresentationStateAgent* /*agent*/)
{
    return 2;
}

int CVParamWindowingPreset::LoadParam(void* /*node*/)
{
    return 2;
}

int CVParamWindowingPreset::LoadParam(CVPresentationStateAgent* /*agent*/)
{
    return 2;
}
