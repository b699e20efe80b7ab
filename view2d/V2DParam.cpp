#include "view2d/V2DParam.h"

CV2DParam::CV2DParam(int index) : CVParam2D(index) {}

CV2DParam::CV2DParam(const CV2DParam& source) : CVParam2D(source), m_deleted(source.m_deleted), m_koState(source.m_koState) {}

CV2DParam::~CV2DParam() = default;

int CV2DParam::GetParam(std::uint64_t id, void* value, void* extra)
{
    return IsValid() ? 0 : -1;
}

int CV2DParam::SetParam(std::uint64_t id, void* value, void* extra)
{
    return 0;
}
