/*
 * Draws up to two small keys for the state of the image in a cell and passes on a click that
 * should toggle it. No state is kept here: Draw reads it anew through ReadState, and StartDragging
 * sends its request to the same parameter. Both address the image by the first image's index from
 * the root's parameter set plus the cell's component id. SetPosition derives the key size from the
 * width of the cell, and DrawKey builds each key from plain shapes.
 */
#include "api/render2d/VUIKO.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

#include <algorithm>

namespace vuiko {

constexpr unsigned int kFirstImage = 10419;
constexpr unsigned int kLeftButton = 0x1;
constexpr unsigned int kRightButton = 0x2;
constexpr COLORREF kOutline = RGB(0x32, 0x32, 0x32);
constexpr COLORREF kSecondKey = 0x0000C8;

IVRelationManager* RelationsOfKeyMark()
{
    return GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
}

} // namespace vuiko

CVUIKO::CVUIKO() : CVUIComponent(0) {}

// Takes over the id, which assignment does not; neither of them copies the visible and enabled
// flags.
CVUIKO::CVUIKO(const CVUIKO& other)
    : CVUIComponent(const_cast<CVUIKO&>(other).GetComponentID()), m_colour(other.m_colour), m_keySize(other.m_keySize)
{
}

CVUIKO& CVUIKO::operator=(const CVUIKO& other)
{
    m_colour = other.m_colour;
    m_keySize = other.m_keySize;
    return *this;
}

CVUIKO::~CVUIKO() = default;

int CVUIKO::Show(int show)
{
    m_visible = show;
    return 0;
}

int CVUIKO::Enable(int enable)
{
    m_enabled = enable;
    return 0;
}

int CVUIKO::SetPosition(RECT* rect)
{
    if (rect != nullptr)
        m_keySize = static_cast<int>((rect->right - rect->left) / 40.0 + 1.0);
    return 2;
}

CVView* CVUIKO::Cell()
{
    return dynamic_cast<CVView*>(GetParent());
}

CVView* CVUIKO::RootView()
{
    return dynamic_cast<CVView*>(GetRoot());
}

// Null when either the relation manager or the root view is missing; callers must test it before
// FirstImage, which uses the pointer unchecked.
IVParameter* CVUIKO::RootParameters()
{
    IVRelationManager* relations = vuiko::RelationsOfKeyMark();
    CVView* root = RootView();
    return relations != nullptr && root != nullptr ? relations->GetParamSet(root, 0) : nullptr;
}

int CVUIKO::FirstImage(IVParameter* params)
{
    // Stays 0 when the parameter set writes no value, so the cell's id alone then selects the
    // image.
    int first = 0;
    params->GetParam(CVParamIDGen::GenID(CString(), 0, vuiko::kFirstImage, -1), &first, nullptr);
    return first;
}

int CVUIKO::ReadState()
{
    IVParameter* params = RootParameters();
    CVView* cell = Cell();
    if (params == nullptr || cell == nullptr)
        return 0;
    // With a first image of 12, the cell with id 3 shows image 15. StartDragging must compute the
    // same index, or a click would change another image than the one marked.
    const int image = FirstImage(params) + cell->GetComponentID();
    int state = 0;
    params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DKeyObject, image), &state, nullptr);
    return state;
}

int CVUIKO::StartDragging(unsigned int flags, POINT*)
{
    if (!(flags & vuiko::kLeftButton))
        return 0;
    CVView* cell = Cell();
    if (cell == nullptr || cell->GetToolAttribute() != kKeyObjectTool)
        return 0;
    IVParameter* params = RootParameters();
    if (params == nullptr)
        return 0;
    const int image = FirstImage(params) + cell->GetComponentID();
    // No value is passed: the call is only the request, and the new state shows at the next
    // ReadState.
    params->SetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DKeyObject, image), nullptr, nullptr);
    return 2;
}

int CVUIKO::Dragging(unsigned int flags, POINT*)
{
    CVView* root = RootView();
    IVRelationManager* relations = vuiko::RelationsOfKeyMark();
    if (root == nullptr || relations == nullptr || root->GetToolAttribute() != kKeyObjectTool)
        return 0;
    CVWnd* window = relations->GetWnd(root, 0);
    // The cursor flag on the root keeps the cursor from being set again on each move. The return
    // value is 0 in any case, so the movement is not reported as handled.
    if (window != nullptr && root->GetCursorFlag() == 0 && !(flags & vuiko::kRightButton)) {
        window->ChangeMouseCursor(kKeyCursor, GetLibraryInstance());
        root->SetCursorFlag(1);
    }
    return 0;
}

int CVUIKO::Draw(CDC* dc)
{
    CVView* cell = Cell();
    if (dc == nullptr || cell == nullptr)
        return 0;
    const int state = ReadState();
    bool first = false;
    bool second = false;
    COLORREF colour = RGB(0, 255, 0);
    // State 1 shows the right key, 2 to 4 the left one, 5 both; 0 and unknown values draw nothing.
    // COLORREF holds red in its low byte, so 0x00FF32 is a green with a little red and kSecondKey
    // a dark red.
    switch (state) {
    case 1: second = true; break;
    case 2:
    case 4: first = true; break;
    case 3: first = true; colour = 0x00FF32; break;
    case 5: first = second = true; break;
    default: return 0;
    }
    // The lower limit of 5 makes the key 10 wide, which still gives teeth of one pixel; a height
    // of 4 would cut them to 0.
    const int h = std::max(5, m_keySize - 3);
    const CRect rect = cell->GetPosition();
    const int middle = (rect.left + rect.right) / 2;
    // For a key size of 16, h is 13 and the key 26 wide; the centres lie 32 left and right of the
    // middle, which leaves a gap of 38 between the keys.
    const int shift = static_cast<int>(2.5 * h);
    const int y = rect.top + h;
    const POINT around[4] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    if (first) {
        const POINT c{middle - shift, y};
        // Four dark copies, each one pixel off diagonally, go first and the coloured key over
        // them, so that a thin outline remains visible on any image.
        for (const POINT& d : around)
            DrawKey(dc, POINT{c.x + d.x, c.y + d.y}, 0, h, vuiko::kOutline, 0);
        DrawKey(dc, c, 0, h, colour, 0);
    }
    if (second) {
        const POINT c{middle + shift, y};
        for (const POINT& d : around)
            DrawKey(dc, POINT{c.x + d.x, c.y + d.y}, 0, h, vuiko::kOutline, 1);
        DrawKey(dc, c, 0, h, vuiko::kSecondKey, 1);
    }
    return 0;
}

void CVUIKO::DrawKey(CDC* dc, POINT centre, int width, int height, COLORREF colour, int mirrored)
{
    if (dc == nullptr)
        return;
    // A given width sets the height, 20 giving 11; a width of 0 takes twice the height instead.
    int w = width;
    int b = height;
    if (w != 0)
        b = static_cast<int>((w + 2) * 0.5);
    else
        w = 2 * b;
    // Offsets, line widths and radius are cut to whole pixels: a width of 26 and height of 13 give
    // a tooth spacing of 5, a shaft of 3, teeth of 2 and a bow radius of 4.
    const int off = static_cast<int>(w * 0.2);
    const int f = static_cast<int>(w * 0.15);
    const int g = static_cast<int>(w * 0.1);
    const int r = b / 3;
    const int x = centre.x;
    const int y = centre.y;
    const int x0 = x - w / 2;
    const int x1 = x0 + w;
    const int yb = y - b / 2 + b;
    // The bow's centre lies one radius inside the end of the key, so the ring's path touches that
    // end.
    const int bow = mirrored ? x0 + r : x1 - r;

    CPen ring(PS_SOLID, f, colour);
    {
        // The null brush leaves the image visible through the bow. The block ends before the thin
        // pen and the solid brush are selected for the shaft and teeth.
        const CSelectedObject penScope(dc->GetSafeHdc(), ring.GetSafeHandle());
        const CSelectedObject brushScope(dc->GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
        dc->Ellipse(bow - r, y - r, bow + r, y + r);
    }
    CPen edge(PS_SOLID, 1, colour);
    CBrush fill(colour);
    const CSelectedObject penScope(dc->GetSafeHdc(), edge.GetSafeHandle());
    const CSelectedObject brushScope(dc->GetSafeHdc(), fill.GetSafeHandle());
    const int top = y - f / 2;
    // Both branches draw shaft, end tooth and inner tooth in that order. The shaft stops at the
    // ring's inner overlap rather than at its centre, which keeps the bow open.
    if (mirrored) {
        dc->Rectangle(bow + r - f / 2, top, x1, top + f);
        dc->Rectangle(x1 - g, top, x1, yb);
        dc->Rectangle(x1 - g - off, top, x1 - off, yb);
    } else {
        dc->Rectangle(x0, top, bow + f / 2 - r, top + f);
        dc->Rectangle(x0, top, x0 + g, yb);
        dc->Rectangle(x0 + off, top, x0 + g + off, yb);
    }
}
