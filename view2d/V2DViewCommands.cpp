// The command dispatcher of the 2D view.
#include "view2d/V2DView.h"

int CV2DView::CmdExcute(int command)
{
    (void)command;
    return 2;
}
