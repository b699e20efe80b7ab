// What the shutter components share: the parameter of their root view, the image index of
// their cell, the view's tool state, the move cursor and the "Option" menu.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "base/Types.h"
#include "ui/Rect.h"

#include <cstdint>

class CDC;
class CVUIComponent;
class CVView;
class CVWnd;
class IVParameter;

namespace fendrixshutter {

// The root view of the component, null when it has none.
FENDRIX_EXPORT CVView* RootView(CVUIComponent* component);
// The parameter related to the root view, null without one.
FENDRIX_EXPORT IVParameter* RootParam(CVUIComponent* component);
// The view window related to the root view, null without one.
FENDRIX_EXPORT CVWnd* RootWindow(CVUIComponent* component);
// The first image of the view (10419) plus the component id of the parent cell.
FENDRIX_EXPORT int ImageIndex(CVUIComponent* component, IVParameter* param);
// The current tool state of the root view, 0 without one.
FENDRIX_EXPORT DWORD ToolState(CVUIComponent* component);
// 1 while the image is shown through a presentation state (31008).
FENDRIX_EXPORT int PresentationStateFlag(IVParameter* param, int imageIndex);
// The parent cell's rectangle, the component's own without a parent.
FENDRIX_EXPORT CRect ParentRect(CVUIComponent* component);
// Marks the cursor as set on the root view and shows the move cursor.
FENDRIX_EXPORT void SetMoveCursor(CVUIComponent* component);
// Sets the window cursor to the library's cursor resource and marks it set on the root view.
FENDRIX_EXPORT void SetCursor(CVUIComponent* component, unsigned short cursor);
// The "Option" menu with "Apply to whole series"; 2 whether or not it could be shown.
FENDRIX_EXPORT int ShowOptionMenu(CVUIComponent* component);
// The notices after which a shutter re-reads its shape: the image or its display geometry
// changed.
FENDRIX_EXPORT bool IsGeometryNotice(unsigned int id);
// Box geometry shared by the shutters and their outlines (view pixels): the edge midpoints
// in the order left, top, right, bottom; the handle hit (2 to 5) of a 10 x 10 box around
// each; the 1 of the ring 5 pixels either side of the box's border (of its inscribed ellipse
// when ellipse is set); 0 for neither.
FENDRIX_EXPORT void EdgeMidpoints(const RECT& box, POINT out[4]);
FENDRIX_EXPORT int HandleHit(const RECT& box, const POINT& point);
FENDRIX_EXPORT int RingHit(const RECT& box, const POINT& point, bool ellipse);
FENDRIX_EXPORT RECT Normalised(const RECT& box);
FENDRIX_EXPORT bool IsNoBox(const RECT& box);
// Moves the whole box (part 1) or one edge (parts 2 to 5) by (dx, dy).
FENDRIX_EXPORT void MoveBoxPart(RECT& box, int part, int dx, int dy);
// The dotted white outline of the box or its inscribed ellipse, not filled.
FENDRIX_EXPORT void DrawDottedOutline(CDC* dc, const RECT& box, bool ellipse);
// The packed id of a shutter parameter at an image index.
FENDRIX_EXPORT std::uint64_t ShutterId(unsigned int id, int imageIndex);

} // namespace fendrixshutter
