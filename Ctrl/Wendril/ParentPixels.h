// What the parent window shows under a child: copied into the child's drawing where the child
// lets its parent show through (transparent labels, progress bars, group boxes).
#pragma once

class CDC;
class CWnd;

// Copies the parent's pixels under the window's client area to (0, 0) of the target; read
// through a client context of the parent, so its pending update region is left alone.
void CopyParentPixels(CWnd& wnd, CDC& target);
