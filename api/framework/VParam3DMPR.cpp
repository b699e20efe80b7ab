#include "api/framework/VParam3DMPR.h"

CVParam3DMPR::CVParam3DMPR() = default;

CVParam3DMPR::~CVParam3DMPR() = default;

int CVParam3DMPR::Reset(int /*flag*/)
{
    return 2;
}

int CVParam3DMPR::SaveParam(void* /*node*/)
{
    return 2;
}

int CVParam3DMPR::SaveParam(CVPresentationStateAgent* /*agent*/)
{
    return 2;
}

int CVParam3DMPR::LoadParam(void* /*node*/)
{
    return 2;
}

int CVParam3DMPR::LoadParam(CVPresentationStateAgent* /*agent*/)
{
    return 2;
}
