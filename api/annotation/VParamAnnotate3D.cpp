#include "api/annotation/VParamAnnotate3D.h"

CVParamAnnotate3D::CVParamAnnotate3D() = default;

CVParamAnnotate3D::~CVParamAnnotate3D() = default;

int CVParamAnnotate3D::Reset(int /*flag*/)
{
    return 2;
}

int CVParamAnnotate3D::SaveParam(void* /*node*/)
{
    return 2;
}

int CVParamAnnotate3D::SaveParam(CVPresentationStateAgent* /*agent*/)
{
    return 2;
}

int CVParamAnnotate3D::LoadParam(void* /*node*/)
{
    return 2;
}

int CVParamAnnotate3D::LoadParam(CVPresentationStateAgent* /*agent*/)
{
    return 2;
}
