#include "Ylvane/YlvaneResources.h"

#include "ui/DialogTemplate.h"

namespace ylvane {

void RegisterResources(HINSTANCE)
{
    // The transient message: a visible popup without caption or controls.
    AfxRegisterDialogTemplate(IDD_XTIME_MSG,
                              CDialogTemplate(L"", WS_POPUP | WS_VISIBLE, 0, 0, 310, 39, L"Tahoma", 9));
}

} // namespace ylvane
