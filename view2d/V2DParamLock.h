// A parameter's own (recursive) lock, taken for a scope and given back on every way out.
#pragma once

#include "api/framework/VParameter.h"

class CV2DParamLock {
public:
    explicit CV2DParamLock(CVParameter& param) : m_param(param) { m_param.LockParam(); }
    ~CV2DParamLock() { m_param.UnlockParam(); }
    CV2DParamLock(const CV2DParamLock&) = delete;
    CV2DParamLock& operator=(const CV2DParamLock&) = delete;

private:
    CVParameter& m_param;
};
