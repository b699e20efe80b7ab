#include "Marnoc/WLRTFSimpleReportView.h"

#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinUserConst.h"

namespace marnoc {

CWLRTFSimpleReportView::KeyAction CWLRTFSimpleReportView::ActionFor(UINT message, WPARAM key, bool ctrlDown)
{
    constexpr WPARAM kLetterC = 0x43;
    constexpr WPARAM kNumpad3 = 0x63;
    if (!ctrlDown || (message != WM_KEYDOWN && message != WM_KEYUP))
        return KeyAction::Pass;
    if (message == WM_KEYDOWN && (key == kLetterC || key == kNumpad3))
        return KeyAction::CopyAndEat;
    return KeyAction::Eat;
}

BOOL CWLRTFSimpleReportView::PreTranslateMessage(MSG* msg)
{
    const KeyAction action = ActionFor(msg->message, msg->wParam, GetKeyState(VK_CONTROL) < 0);
    if (action == KeyAction::CopyAndEat)
        Copy();
    if (action != KeyAction::Pass)
        return TRUE;
    return CRichEditCtrl::PreTranslateMessage(msg);
}

} // namespace marnoc
