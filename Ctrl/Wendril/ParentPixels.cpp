#include "Wendril/ParentPixels.h"

#include "ui/ClientDC.h"
#include "ui/Wnd.h"

void CopyParentPixels(CWnd& wnd, CDC& target)
{
    CWnd* parent = wnd.GetParent();
    if (!parent) return;
    CRect client;
    wnd.GetClientRect(&client);
    CRect onParent = client;
    wnd.MapWindowPoints(parent, &onParent);
    CClientDC parentDc(parent);
    target.BitBlt(0, 0, client.Width(), client.Height(), &parentDc, onParent.left, onParent.top, SRCCOPY);
}
