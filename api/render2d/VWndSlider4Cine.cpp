#include "api/render2d/VWndSlider4Cine.h"

#include "Wendril/EXMultiSliderCtrl.h"
#include "Wendril/EXMultiSliderCtrlTheme.h"
#include "Wendril/EXResMngr.h"
#include "api/framework/ApiHelpers.h"
#include "api/render2d/VUICineControl.h"
#include "api/render2d/VUIMpegControl.h"
#include "api/render2d/VWndCineControl.h"
#include "ui/User.h"
#include "ui/WinStyles.h"

CVWndSlider4Cine::CVWndSlider4Cine(CVUICineControl* owner) : m_cineOwner(owner) {}

CVWndSlider4Cine::CVWndSlider4Cine(CVUIMpegControl* owner) : m_mpegOwner(owner) {}

CVWndSlider4Cine::~CVWndSlider4Cine()
{
    if (m_slider && ::IsWindow(m_slider->GetSafeHwnd()))
        m_slider->DestroyWindow();
}

int CVWndSlider4Cine::OnCreate()
{
    m_slider = std::make_unique<CEXMultiSliderCtrl>();
    if (!m_slider->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kSliderId))
        return -1;
    CRect window;
    GetWindowRect(&window);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(window.CenterPoint()));
    if (auto* theme = resources != nullptr ? dynamic_cast<CEXMultiSliderCtrlTheme*>(
                                                 resources->GetTheme(CVWndCineControl::kThemeId))
                                           : nullptr) {
        m_theme = std::make_unique<CEXMultiSliderCtrlTheme>(*theme);
        m_slider->SetTheme(m_theme.get(), FALSE);
    }
    m_slider->TickDrawing(TRUE);
    m_slider->AddSelGrip(1);
    m_slider->SetCurGrip(0);
    return 0;
}

LRESULT CVWndSlider4Cine::OnGripMove(WPARAM wParam, LPARAM lParam)
{
    const auto* grip = reinterpret_cast<const SGripInfo*>(lParam);
    if (wParam == 0 || grip == nullptr || grip->nID != 0)
        return 0;
    const int value = static_cast<int>(grip->dValue + 0.5);
    if (m_cineOwner != nullptr)
        m_cineOwner->ProcessSliderAction(GetSafeHwnd(), value);
    else if (m_mpegOwner != nullptr)
        m_mpegOwner->ProcessSliderAction(GetSafeHwnd(), value);
    return 0;
}

BOOL CVWndSlider4Cine::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT answer = 0;
    switch (message) {
    case WM_CREATE:
        CWnd::OnWndMsg(message, wParam, lParam, &answer);
        if (answer != -1)
            answer = OnCreate();
        break;
    case WM_DESTROY:
        CWnd::OnWndMsg(message, wParam, lParam, &answer);
        if (m_slider && ::IsWindow(m_slider->GetSafeHwnd()))
            m_slider->DestroyWindow();
        m_slider.reset();
        break;
    case WM_SIZE: {
        CWnd::OnWndMsg(message, wParam, lParam, &answer);
        CRect client;
        GetClientRect(&client);
        if (m_slider && ::IsWindow(m_slider->GetSafeHwnd()))
            m_slider->MoveWindow(&client, TRUE);
        break;
    }
    case WM_EXMULTISLIDER_MOVED:
    case WM_EXMULTISLIDER_DONE: answer = OnGripMove(wParam, lParam); break;
    default: return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
    if (result != nullptr)
        *result = answer;
    return TRUE;
}
