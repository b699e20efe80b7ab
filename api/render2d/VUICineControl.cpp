#include "api/render2d/VUICineControl.h"

#include "Wendril/EXMultiSliderCtrl.h"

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

CString CVUICineControl::MakeTickTextForSpeed(SGripInfo grip)
{
    CString text;
    text.Format(L"%.0ffps", grip.dValue + 1.0);
    return text;
}
