#include "api/framework/VParamColon.h"

CVParamColon::CVParamColon() = default;

CVParamColon::~CVParamColon() = default;

int CVParamColon::Reset(int /*flag*/)
{
    return 2;
}

int CVParamColon::SaveParam(void* /*node*/)
{
    return 2;
}

int CVParamColon::SaveParam(CVPresentationStateAgent* /*agent*/)
{
    return 2;
}

int CVParamColon::LoadParam(void* /*node*/)
{
    return 2;
}

int CVParamColon::LoadParam(CVPresentationStateAgent* /*agent*/)
{
    return 2;
}
