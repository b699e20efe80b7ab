/*
 * Answers every reset, save and load with 2, the handled answer of the other parameters, without
 * touching the node or agent it is given.
 */
#include "api/framework/VParamBatch.h"

CVParamBatch::CVParamBatch() = default;

CVParamBatch::~CVParamBatch() = default;

int CVParamBatch::Reset(int /*flag*/)
{
    return 2;
}

int CVParamBatch::SaveParam(void* /*node*/)
{
    return 2;
}

int CVParamBatch::SaveParam(CVPresentationStateAgent* /*agent*/)
{
    return 2;
}

int CVParamBatch::LoadParam(void* /*node*/)
{
    return 2;
}

int CVParamBatch::LoadParam(CVPresentationStateAgent* /*agent*/)
{
    return 2;
}
