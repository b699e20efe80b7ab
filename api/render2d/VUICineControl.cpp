#include "api/render2d/VUICineControl.h"

CVUICineControl::CVUICineControl() : CVUIComponent(0) {}

CVUICineControl::~CVUICineControl() = default;

int CVUICineControl::EraseCine()
{
    ++m_erased;
    m_stale = 1;
    return 2;
}

int CVUICineControl::SetDibInfo()
{
    m_stale = 1;
    return 2;
}
