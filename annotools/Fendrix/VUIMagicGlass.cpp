/*
 * Shows a movable magnifying glass over a view and lets the mouse open, move, resize, zoom and
 * close it. The glass itself lives in the root view's parameters: the mouse handlers send
 * position, size and zoom steps there through GlassParam, and Draw reads the finished picture and
 * its centre back. Whether it shows is held in m_glassVisible and shared through the state
 * variables manager, where Publish writes the flag and RefreshVisible reads it. StartDragging must
 * come before a drag, since it decides whether the press belongs to the glass, and EndDragging
 * clears that again.
 */
#include "Fendrix/VUIMagicGlass.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/ShutterTools.h"
#include "api/config/VProperties.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/IVParameter.h"
#include "api/framework/MagicGlassParamIds.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VDib.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VStateVariables.h"
#include "api/framework/VSubject.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VView.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"
#include "ui/WinUserConst.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>

namespace magicglass {

constexpr unsigned int kToolGroup = 10100;
constexpr unsigned int kDefaultState = 10101;
constexpr unsigned int kGlassState = 10105;
// Same number as kDefaultState, but this one is a parameter id passed to GlassParam, not a tool
// state.
constexpr unsigned int kViewZoom = 10101;
constexpr unsigned int kSideSetting = 12027;
constexpr unsigned int kZoomSetting = 12028;
constexpr unsigned short kGlassCursor = 1087;
constexpr unsigned short kIdleCursor = 1000;
// Sent with a sign, as a step for the size or the zoom offset. The zoom offset counts hundredths,
// so 24 there means 0.24.
constexpr int kDragStep = 24;
constexpr int kWheelStep = 4;
constexpr int kStateManagerSubject = 13;

CVStateVariablesManager* States()
{
    return static_cast<CVStateVariablesManager*>(GetViewerObjectUI1(corbant::kViewerStateVariablesManager));
}

CVProperties* Settings2D()
{
    auto* properties = static_cast<IVPropertyManager*>(GetViewerObjectUI1(corbant::kViewerPropertyManager));
    return properties != nullptr ? properties->GetProperties(CString(L"2D")) : nullptr;
}

} // namespace magicglass

CVUIMagicGlass::CVUIMagicGlass() : CVUIComponent(0) {}

CVUIMagicGlass::~CVUIMagicGlass() = default;

// The width is first cut down to a multiple of four, the height is not, so the glass can be
// slightly taller than wide: side 226 gives halves of 112 and 113.
void CVUIMagicGlass::HalfExtent(int side, int& halfWidth, int& halfHeight)
{
    halfHeight = side / 2;
    halfWidth = (side / 4 * 4) / 2;
}

// zoomValue is an offset in hundredths from a base magnification of 2. With offset 24, view zoom
// 1.5 and ratio 1 the text is 2.24 * 1.5 * 100, "Z : 336.00%".
CString CVUIMagicGlass::ZoomText(int zoomValue, double viewZoom, float ratio)
{
    const float zoom = (static_cast<float>(zoomValue) * 0.01F + 2.0F) * static_cast<float>(viewZoom) * 100.0F * ratio;
    CString text;
    text.Format(L"Z : %4.2f%%", static_cast<double>(zoom));
    return text;
}

// False means that there is no root view, manager or variables for the view's state name. On true,
// group and state are still 0 if GetParam wrote nothing, which matches no tool here.
bool CVUIMagicGlass::CurrentState(unsigned int& group, unsigned int& state)
{
    CVView* root = fendrixshutter::RootView(this);
    CVStateVariablesManager* manager = magicglass::States();
    CVStateVariables* variables = root != nullptr && manager != nullptr ? manager->GetStateVariable(root->GetStateName())
                                                                        : nullptr;
    if (variables == nullptr)
        return false;
    group = 0;
    state = 0;
    variables->GetParam(1, &group, &state);
    return true;
}

void CVUIMagicGlass::Publish(int visible)
{
    CVStateVariablesManager* manager = magicglass::States();
    if (manager == nullptr)
        return;
    std::uint64_t state = CVParamIDGen::GenID(L"BASIC", magicglass::kGlassState);
    int flag = visible;
    manager->SetParam(CVParamIDGen::GenID(L"BASIC", magicglass::kToolGroup), &state, &flag);
}

// Starts from the view's own flag and takes over the shared one only while the glass state is the
// one stored for the tool group; otherwise m_glassVisible stays as it was.
void CVUIMagicGlass::RefreshVisible()
{
    CVStateVariablesManager* manager = magicglass::States();
    if (manager == nullptr)
        return;
    unsigned int state = 0;
    int flag = m_glassVisible;
    if (manager->GetParam(magicglass::kToolGroup, &state, &flag) == 2 && state == magicglass::kGlassState)
        m_glassVisible = flag;
}

// Reads or writes one parameter of the image this component sits on, addressed by the root view's
// unit name, unit index and image index. Returns -1 without a root view or its parameters, and
// then leaves value untouched, so callers set their defaults beforehand.
int CVUIMagicGlass::GlassParam(unsigned int id, void* value, void* extra, bool set)
{
    IVParameter* param = fendrixshutter::RootParam(this);
    CVView* root = fendrixshutter::RootView(this);
    if (param == nullptr || root == nullptr)
        return -1;
    CString unit;
    root->GetFUName(unit);
    const std::uint64_t packed =
        CVParamIDGen::GenID(unit, root->GetFUIndex(), id, fendrixshutter::ImageIndex(this, param));
    return set ? param->SetParam(packed, value, extra) : param->GetParam(packed, value, extra);
}

// Folds the size and zoom changed since the glass opened into the settings, so that the view's
// glass keeps its size and zoom while the offsets return to zero.
int CVUIMagicGlass::CloseAndKeepSettings()
{
    // Cleared before the checks, so the glass closes even when the settings can't be reached and
    // -1 is returned.
    m_glassVisible = 0;
    CVProperties* settings = magicglass::Settings2D();
    if (fendrixshutter::RootParam(this) == nullptr || settings == nullptr)
        return -1;
    bool changed = false;
    int side = 200;
    settings->GetProperty(magicglass::kSideSetting, &side, nullptr);
    int sideValue = 0;
    GlassParam(corbant::kGlassSize, &sideValue, nullptr, false);
    if (sideValue + 200 != side) {
        int newSide = sideValue + 200;
        settings->SetProperty(magicglass::kSideSetting, &newSide, nullptr);
        int step = side - sideValue - 200;
        GlassParam(corbant::kGlassSize, &step, nullptr, true);
        changed = true;
    }
    double zoom = 2.0;
    settings->GetProperty(magicglass::kZoomSetting, &zoom, nullptr);
    int zoomValue = 0;
    GlassParam(corbant::kGlassMagnification, &zoomValue, nullptr, false);
    const double glassZoom = zoomValue * 0.01 + 2.0;
    // Compared with a tolerance because the sum of hundredths is not exact in binary; a plain
    // inequality could see a change where there is none.
    if (std::fabs(glassZoom - zoom) > 1e-9) {
        double newZoom = glassZoom;
        settings->SetProperty(magicglass::kZoomSetting, &newZoom, nullptr);
        int step = static_cast<int>(zoom * 100 - zoomValue - 200);
        GlassParam(corbant::kGlassMagnification, &step, nullptr, true);
        changed = true;
    }
    if (changed)
        settings->UpdatePropertyXML();
    return 2;
}

// A plain left press toggles the glass. With Shift held an open glass stays open and moves to the
// point, so that the drag that follows can resize it. Ctrl presses, and presses under another
// tool, only record the point.
int CVUIMagicGlass::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr)
        return 0;
    unsigned int group = 0;
    unsigned int state = 0;
    if ((flags & MK_LBUTTON) == 0 || (flags & MK_CONTROL) != 0 || !CurrentState(group, state) ||
        group != magicglass::kToolGroup || state != magicglass::kGlassState) {
        m_last = *point;
        return 0;
    }
    int result = 2;
    if (m_glassVisible != 0 && (flags & MK_SHIFT) == 0) {
        result = CloseAndKeepSettings();
    } else {
        m_glassVisible = 1;
        CRect cell = fendrixshutter::ParentRect(this);
        int position[2] = {point->x, point->y};
        result = GlassParam(corbant::kGlassPosition, position, &cell, true) == -1 ? -1 : 2;
    }
    // Has to follow the branch above, which settles m_glassVisible; other readers of the shared
    // flag then see the new value.
    Publish(m_glassVisible);
    m_last = *point;
    // Only a press that succeeded is claimed; after a -1 the following drag is not held back from
    // the view.
    m_pressTaken = result == 2 ? 1 : 0;
    return result;
}

int CVUIMagicGlass::Dragging(unsigned int flags, POINT* point)
{
    if (point == nullptr)
        return 0;
    const POINT previous = m_last;
    // Stored before any early return, so the next movement is measured from the latest point even
    // if this one is ignored.
    m_last = *point;
    CVView* root = fendrixshutter::RootView(this);
    if (root == nullptr || root->GetToolAttribute() != magicglass::kGlassState)
        return 0;
    RefreshVisible();
    // A drag on a press the glass took is the glass's, never the view's scroll.
    const int held = (flags & MK_LBUTTON) != 0 && m_pressTaken != 0 ? 3 : 0;
    if ((flags & MK_RBUTTON) != 0) {
        m_glassVisible = 0;
        return held;
    }
    if (m_glassVisible == 0) {
        // The cursor is the glass's, but a drag the glass did not take stays the view's.
        if (root->GetCursorFlag() == 0)
            fendrixshutter::SetCursor(this, magicglass::kIdleCursor);
        return held;
    }
    if (root->GetCursorFlag() == 0)
        fendrixshutter::SetCursor(this, magicglass::kGlassCursor);
    if (fendrixshutter::RootParam(this) == nullptr)
        return -1;
    const int dx = point->x - previous.x;
    const int dy = point->y - previous.y;
    // The axis with the larger movement decides, horizontal on a tie, and only its sign counts: dx
    // -3 and dy 2 give a step of -24, just as dx -30 would.
    const int d = std::abs(dx) >= std::abs(dy) ? dx : dy;
    int step = d < 0 ? -magicglass::kDragStep : magicglass::kDragStep;
    // Shift wins over Ctrl when both are held. Without the left button the modifiers do nothing,
    // and the glass simply follows the pointer.
    if ((flags & MK_SHIFT) != 0 && (flags & MK_LBUTTON) != 0) {
        GlassParam(corbant::kGlassSize, &step, nullptr, true);
    } else if ((flags & MK_CONTROL) != 0 && (flags & MK_LBUTTON) != 0) {
        GlassParam(corbant::kGlassMagnification, &step, nullptr, true);
    } else {
        CRect cell = fendrixshutter::ParentRect(this);
        int position[2] = {point->x, point->y};
        GlassParam(corbant::kGlassPosition, position, &cell, true);
    }
    return 2;
}

// A right-button release under the glass tool puts the tool group back to its default state.
// m_glassVisible is not touched here; Update clears it when called for that change.
int CVUIMagicGlass::EndDragging(unsigned int flags, POINT*)
{
    m_pressTaken = 0;
    unsigned int group = 0;
    unsigned int state = 0;
    if ((flags & MK_RBUTTON) != 0 && CurrentState(group, state) && group == magicglass::kToolGroup &&
        state == magicglass::kGlassState) {
        if (CVStateVariablesManager* manager = magicglass::States()) {
            std::uint64_t plain = CVParamIDGen::GenID(L"BASIC", magicglass::kDefaultState);
            int flag = 0;
            manager->SetParam(CVParamIDGen::GenID(L"BASIC", magicglass::kToolGroup), &plain, &flag);
        }
        return 2;
    }
    return m_glassVisible != 0 ? 3 : 0;
}

// Turning the wheel back enlarges and turning it forward shrinks, by 4 per call however large
// delta is. Without Shift or Ctrl nothing changes and the result is 3.
int CVUIMagicGlass::Wheel(unsigned int flags, short delta, CPoint)
{
    if (m_glassVisible == 0)
        return 0;
    if (fendrixshutter::RootParam(this) == nullptr)
        return -1;
    int step = delta < 0 ? magicglass::kWheelStep : -magicglass::kWheelStep;
    if ((flags & MK_SHIFT) != 0)
        GlassParam(corbant::kGlassSize, &step, nullptr, true);
    else if ((flags & MK_CONTROL) != 0)
        GlassParam(corbant::kGlassMagnification, &step, nullptr, true);
    else
        return 3;
    return 2;
}

int CVUIMagicGlass::DClick(unsigned int, CPoint)
{
    if (m_glassVisible == 0)
        return 0;
    m_glassVisible = 0;
    // Without this the shared flag would still be set and the next Dragging would show the glass
    // again through RefreshVisible.
    Publish(0);
    return 2;
}

// Hides the glass in this view only. The shared flag is left alone, so a later Dragging can bring
// the glass back.
int CVUIMagicGlass::Leave()
{
    if (m_glassVisible == 0)
        return 0;
    m_glassVisible = 0;
    return 2;
}

int CVUIMagicGlass::Update(CVSubject* subject, std::uint64_t packedId)
{
    if (subject == nullptr || subject->GetSubjectType() != magicglass::kStateManagerSubject ||
        CVParamIDGen::FetchID(packedId) != magicglass::kToolGroup)
        return 0;
    CVStateVariablesManager* manager = magicglass::States();
    unsigned int group = 0;
    unsigned int state = 0;
    // The group and state set last: the view went back to its default tool.
    if (manager == nullptr || manager->GetParam(CVStateVariablesManager::kCurrentState, &group, &state) != 2 ||
        group != magicglass::kToolGroup || state != magicglass::kDefaultState || m_glassVisible == 0)
        return 0;
    m_glassVisible = 0;
    return 2;
}

int CVUIMagicGlass::Draw(CDC* dc)
{
    if (dc == nullptr || m_enabled == 0)
        return 0;
    if (m_glassVisible == 0)
        return 2;
    if (fendrixshutter::RootParam(this) == nullptr)
        return -1;
    // Undoes the clipping, text colour and background mode set below; every return after this
    // point must restore it.
    const int saved = dc->SaveDC();
    const CRect cell = fendrixshutter::ParentRect(this);
    dc->IntersectClipRect(&cell);
    CVDib picture;
    int centre[2] = {0, 0};
    GlassParam(corbant::kGlassPicture, &picture, centre, false);
    int sideValue = 0;
    GlassParam(corbant::kGlassSize, &sideValue, nullptr, false);
    double viewZoom = 1.0;
    GlassParam(magicglass::kViewZoom, &viewZoom, nullptr, false);
    int zoomValue = 0;
    GlassParam(corbant::kGlassMagnification, &zoomValue, nullptr, false);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    const float ratio = GetResRatio(cursor);
    // The base of 200 is scaled by the screen ratio under the pointer, the offset is not: ratio
    // 1.5 and offset 24 give 324.
    const int side = static_cast<int>(200 * ratio) + sideValue;
    int hx = 0;
    int hy = 0;
    HalfExtent(side, hx, hy);
    const CSize size = picture.GetDimensions();
    // No picture to show, so neither frame nor text is drawn.
    if (size.cx == 0 || size.cy == 0) {
        dc->RestoreDC(saved);
        return 0;
    }
    picture.Draw(dc, CPoint(centre[0] - hx, centre[1] - hy), size);
    const CRect frame(centre[0] - hx, centre[1] - hy, centre[0] + hx, centre[1] + hy);
    const int k = static_cast<int>((2 * hx) / 40.0 * 4.0 + 1.0);
    // The first term is the smaller one only when k is 1, for a half width below 5. A half width
    // of 100 gives k 21, h 21 and, at ratio 1, a font height of 10.
    const int h = std::min(2 * k - 2, k);
    CFont font;
    font.CreateFont(static_cast<int>(h * ratio * 0.5), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                    OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma Bold");
    {
        // The inner block ends this selection before font is destroyed, as GDI requires of an
        // object in use.
        const CSelectedObject fontScope(dc->GetSafeHdc(), font.m_hObject);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(RGB(255, 255, 255));
        const int line = dc->GetTextExtent(CString(L"X")).cy + 2;
        // The box is sized from a fixed sample rather than the real text, so the label starts at
        // the same place while the zoom changes. It must be measured after the font is selected.
        const int sample = dc->GetTextExtent(CString(L"Z : 142.55%  ")).cx;
        CRect box(frame.right - 4 - sample, frame.bottom - line - 4, frame.right - 4, frame.bottom - 4);
        dc->DrawText(ZoomText(zoomValue, viewZoom, ratio), &box, DT_SINGLELINE | DT_VCENTER);
    }
    // Drawn after the picture so that the border lies on top of it.
    dc->Draw3dRect(&frame, RGB(0, 255, 0), RGB(0, 255, 0));
    dc->RestoreDC(saved);
    return 2;
}
