/*
 * A slider with at most one start grip, at most one end grip and a list of selection grips between
 * them, each holding a value and the pixel position worked out from it. Values are the truth: a
 * layout recomputes positions from them, and only a drag turns a pixel back into a value. Pressing
 * the button picks the current grip and fixes the limits of its movement; moving the mouse changes
 * its value within them and tells the parent; releasing reports the end. The theme supplies the
 * channel and the images, and without one nothing is drawn or hit.
 */
#include "Pandrel/OMultiSlider.h"

#include "Pandrel/OMultiSliderTheme.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/PaintDC.h"

#include <algorithm>
#include <cmath>

namespace pandrel {

COMultiSlider::COMultiSlider() = default;

COMultiSlider::~COMultiSlider() = default;

int COMultiSlider::SetTheme(COMultiSlider_Theme* theme, BOOL redraw)
{
    if (theme == nullptr)
        return 0;
    m_pTheme = theme;
    Redraw(redraw);
    return 1;
}

// Grip values stay as they are, even outside the new range; only their positions follow, and with
// redraw FALSE not before the next layout.
void COMultiSlider::SetRange(double min, double max, BOOL redraw)
{
    m_dMin = min;
    m_dMax = max;
    Redraw(redraw);
}

void COMultiSlider::SetRangeMin(double min, BOOL redraw)
{
    m_dMin = min;
    Redraw(redraw);
}

void COMultiSlider::SetRangeMax(double max, BOOL redraw)
{
    m_dMax = max;
    Redraw(redraw);
}

void COMultiSlider::GetRange(double& min, double& max) const
{
    min = m_dMin;
    max = m_dMax;
}

// The limits found at the last button press on a grip, not recomputed when grips change during the
// drag.
void COMultiSlider::GetMovingRange(double& min, double& max) const
{
    min = m_dMovingMin;
    max = m_dMovingMax;
}

bool COMultiSlider::InRange(double value) const
{
    // The ends may come in either order: 5 lies within 10 to 0. NaN fails both comparisons and is
    // refused.
    return value >= std::min(m_dMin, m_dMax) && value <= std::max(m_dMin, m_dMax);
}

CRect COMultiSlider::GetChannelRect() const
{
    if (m_pTheme == nullptr)
        return CRect();
    CRect client;
    if (m_hWnd != nullptr)
        GetClientRect(&client);
    return m_pTheme->GetChannelRect(client);
}

// Linear from value to pixel: with a channel from 10 to 210 and a range of 0 to 50, value 20 lands
// at 10 + 20 * 200 / 50 = 90.
void COMultiSlider::PlaceGrip(SGripInfo& grip) const
{
    if (m_pTheme == nullptr) {
        grip.x = grip.y = 0;
        return;
    }
    const CRect channel = GetChannelRect();
    grip.y = (channel.top + channel.bottom) / 2;
    const double span = m_dMax - m_dMin;
    // These cases have no usable quotient, so the grip goes to the channel's left end.
    if (span == 0.0 || channel.Width() == 0 || !std::isfinite(grip.dValue)) {
        grip.x = channel.left;
        return;
    }
    const double x = channel.left + (grip.dValue - m_dMin) * channel.Width() / span;
    // Limited before the cast, because converting a double too large for an int is undefined.
    grip.x = static_cast<int>(std::clamp(std::trunc(x), -1e9, 1e9));
}

// The inverse of PlaceGrip: in its example, pixel 90 gives 20 again. A point beside the channel
// gives a value outside the range, which OnDrag then limits.
double COMultiSlider::PointToValue(CPoint point) const
{
    const CRect channel = GetChannelRect();
    if (channel.Width() == 0)
        return m_dMin;
    return m_dMin + (m_dMax - m_dMin) * (point.x - channel.left) / channel.Width();
}

void COMultiSlider::Redraw(BOOL redraw)
{
    if (!redraw)
        return;
    // The zero size in the message does no harm to the grips: OnSize asks the window for its
    // client rectangle instead.
    if (m_hWnd != nullptr)
        SendMessage(WM_SIZE, SIZE_RESTORED, 0);
    else
        OnSize();
}

int COMultiSlider::AddStartGrip(double value)
{
    // A second start grip is refused, not moved; SetValueOfStartGrip changes an existing one.
    if (m_startGrip || !InRange(value))
        return 0;
    m_startGrip = std::make_unique<SGripInfo>();
    m_startGrip->dValue = value;
    PlaceGrip(*m_startGrip);
    return 1;
}

int COMultiSlider::AddEndGrip(double value)
{
    if (m_endGrip || !InRange(value))
        return 0;
    m_endGrip = std::make_unique<SGripInfo>();
    m_endGrip->dValue = value;
    PlaceGrip(*m_endGrip);
    return 1;
}

int COMultiSlider::AddSelGrip(double value)
{
    if (!InRange(value))
        return 0;
    auto grip = std::make_unique<SGripInfo>();
    grip->dValue = value;
    PlaceGrip(*grip);
    // Indexes follow the order of adding, not the order of values.
    m_selGrips.push_back(std::move(grip));
    return 1;
}

int COMultiSlider::SetValueOfStartGrip(double value, BOOL redraw)
{
    if (!m_startGrip)
        return 0;
    m_startGrip->dValue = value;
    PlaceGrip(*m_startGrip);
    Redraw(redraw);
    return 1;
}

int COMultiSlider::SetValueOfEndGrip(double value, BOOL redraw)
{
    if (!m_endGrip)
        return 0;
    m_endGrip->dValue = value;
    PlaceGrip(*m_endGrip);
    Redraw(redraw);
    return 1;
}

int COMultiSlider::SetValueOfSelGrip(int index, double value, BOOL redraw)
{
    if (index < 0 || index >= GetCountOfSelGrip())
        return 0;
    SGripInfo& grip = *m_selGrips[static_cast<size_t>(index)];
    grip.dValue = value;
    PlaceGrip(grip);
    Redraw(redraw);
    return 1;
}

int COMultiSlider::GetValueOfStartGrip(double& value) const
{
    if (!m_startGrip)
        return 0;
    value = m_startGrip->dValue;
    return 1;
}

int COMultiSlider::GetValueOfEndGrip(double& value) const
{
    if (!m_endGrip)
        return 0;
    value = m_endGrip->dValue;
    return 1;
}

int COMultiSlider::GetValueOfSelGrip(int index, double& value) const
{
    if (index < 0 || index >= GetCountOfSelGrip())
        return 0;
    value = m_selGrips[static_cast<size_t>(index)]->dValue;
    return 1;
}

void COMultiSlider::ForgetIfCurrent(const SGripInfo* grip)
{
    // Must run before the record is freed, since the current grip is a plain pointer to it. Giving
    // up the capture also ends a drag under way.
    if (m_pCurGrip == grip && grip != nullptr) {
        m_pCurGrip = nullptr;
        if (m_hWnd != nullptr && ::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
}

int COMultiSlider::DelStartGrip(BOOL redraw)
{
    if (!m_startGrip)
        return 0;
    ForgetIfCurrent(m_startGrip.get());
    m_startGrip.reset();
    Redraw(redraw);
    return 1;
}

int COMultiSlider::DelEndGrip(BOOL redraw)
{
    if (!m_endGrip)
        return 0;
    ForgetIfCurrent(m_endGrip.get());
    m_endGrip.reset();
    Redraw(redraw);
    return 1;
}

int COMultiSlider::DelSelGrip(int index, BOOL redraw)
{
    if (index < 0 || index >= GetCountOfSelGrip())
        return 0;
    ForgetIfCurrent(m_selGrips[static_cast<size_t>(index)].get());
    // The grips behind it move down by one index.
    m_selGrips.erase(m_selGrips.begin() + index);
    Redraw(redraw);
    return 1;
}

int COMultiSlider::DelSelGrip(BOOL redraw)
{
    for (const auto& grip : m_selGrips)
        ForgetIfCurrent(grip.get());
    m_selGrips.clear();
    Redraw(redraw);
    return 1;
}

int COMultiSlider::EmptyGrip(BOOL redraw)
{
    // Only the last deletion passes redraw on, so the layout runs once at most.
    DelStartGrip(FALSE);
    DelEndGrip(FALSE);
    DelSelGrip(redraw);
    return 1;
}

COMultiSlider::SGripInfo* COMultiSlider::PosGrip(int index) const
{
    // Index -1 means the grip last pressed, which is null if none was hit or it has been deleted.
    if (index == -1)
        return m_pCurGrip;
    if (index < -1 || index >= GetCountOfSelGrip())
        return nullptr;
    return m_selGrips[static_cast<size_t>(index)].get();
}

int COMultiSlider::GetPos(double& value, int index) const
{
    const SGripInfo* grip = PosGrip(index);
    if (grip == nullptr)
        return 0;
    value = grip->dValue;
    return 1;
}

int COMultiSlider::SetPos(double value, int index, BOOL redraw)
{
    SGripInfo* grip = PosGrip(index);
    if (grip == nullptr)
        return 0;
    // Only the value changes here; the position follows through Redraw, so with FALSE it waits for
    // the next layout.
    grip->dValue = value;
    Redraw(redraw);
    return 1;
}

void COMultiSlider::OnSize()
{
    if (m_pTheme == nullptr || m_pTheme->m_pChannel == nullptr)
        return;
    if (m_startGrip && m_pTheme->m_pStartGrip != nullptr)
        PlaceGrip(*m_startGrip);
    if (m_endGrip && m_pTheme->m_pEndGrip != nullptr)
        PlaceGrip(*m_endGrip);
    for (const auto& grip : m_selGrips)
        PlaceGrip(*grip);
}

bool COMultiSlider::HitGrip(CRGrip* image, SGripInfo* grip, CPoint point)
{
    // All grips of a kind share one image, so it is moved to this grip before the test. Negative
    // positions become 0 exactly as in Paint, so a grip is hit where it is drawn.
    image->SetPosition(std::max(grip->x, 0), std::max(grip->y, 0));
    if (!image->PtInGrip(point))
        return false;
    m_pCurGrip = grip;
    if (m_hWnd != nullptr)
        SetCapture();
    return true;
}

// Needs a current grip. With start 10, selections 30 and 50 and end 80, the start may go up to 30,
// the end down to 50, and selection 30 from 10 to 50, or to 80 when m_nCrossing is not 0.
void COMultiSlider::StoreMovingRange()
{
    double lo = m_dMin;
    double hi = m_dMax;
    if (m_pCurGrip == m_startGrip.get()) {
        for (const auto& grip : m_selGrips)
            hi = std::min(hi, grip->dValue);
        if (m_selGrips.empty() && m_endGrip)
            hi = m_endGrip->dValue;
    } else if (m_pCurGrip == m_endGrip.get()) {
        for (const auto& grip : m_selGrips)
            lo = std::max(lo, grip->dValue);
        if (m_selGrips.empty() && m_startGrip)
            lo = m_startGrip->dValue;
    } else {
        if (m_endGrip)
            hi = m_endGrip->dValue;
        if (m_startGrip)
            lo = m_startGrip->dValue;
        if (m_nCrossing == 0)
            for (const auto& grip : m_selGrips) {
                if (grip.get() == m_pCurGrip)
                    continue;
                // A neighbour of equal value counts as the lower limit, so of two grips on one
                // spot the pressed one can only go up.
                if (grip->dValue <= m_pCurGrip->dValue)
                    lo = std::max(lo, grip->dValue);
                else
                    hi = std::min(hi, grip->dValue);
            }
    }
    m_dMovingMin = lo;
    m_dMovingMax = hi;
}

void COMultiSlider::OnButtonDown(CPoint point)
{
    m_pCurGrip = nullptr;
    if (m_pTheme == nullptr)
        return;
    // Searched backwards and before the end and start grips, the reverse of the painting order, so
    // the topmost grip wins.
    if (m_pTheme->m_pSelGrip != nullptr)
        for (auto it = m_selGrips.rbegin(); it != m_selGrips.rend() && m_pCurGrip == nullptr; ++it)
            HitGrip(m_pTheme->m_pSelGrip, it->get(), point);
    if (m_pCurGrip == nullptr && m_pTheme->m_pEndGrip != nullptr && m_endGrip)
        HitGrip(m_pTheme->m_pEndGrip, m_endGrip.get(), point);
    if (m_pCurGrip == nullptr && m_pTheme->m_pStartGrip != nullptr && m_startGrip)
        HitGrip(m_pTheme->m_pStartGrip, m_startGrip.get(), point);
    if (m_pCurGrip != nullptr)
        StoreMovingRange();
}

void COMultiSlider::SendToParent(UINT message)
{
    if (m_hWnd == nullptr)
        return;
    // Sent, not posted: the parent reads a record that still exists.
    if (CWnd* parent = GetParent())
        parent->SendMessage(message, 0, reinterpret_cast<LPARAM>(m_pCurGrip));
}

void COMultiSlider::OnDrag(CPoint point)
{
    if (m_pCurGrip == nullptr)
        return;
    double value = PointToValue(point);
    // The upper limit is applied last and wins if the two limits ever cross, where std::clamp
    // would be undefined.
    value = std::min(std::max(value, m_dMovingMin), m_dMovingMax);
    m_pCurGrip->dValue = value;
    // PlaceGrip also resets the height to the channel's middle; a drag may change only the
    // horizontal position.
    const int y = m_pCurGrip->y;
    PlaceGrip(*m_pCurGrip);
    m_pCurGrip->y = y;
    // The parent may delete the grip while handling this, so nothing below uses the record.
    SendToParent(WM_OMULTISLIDER_MOVED);
    if (m_hWnd != nullptr)
        Invalidate(TRUE);
}

void COMultiSlider::Paint(CDC* dc)
{
    if (m_pTheme == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    // Everything is composed in memory and copied once; together with the refused background erase
    // this avoids flicker.
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap canvas;
    canvas.CreateCompatibleBitmap(dc, client.Width(), client.Height());
    CBitmap* old = memory.SelectObject(&canvas);
    if (m_pTheme->m_pBackground != nullptr)
        m_pTheme->m_pBackground->Draw(&memory, client, 0, 0);
    // Without a channel image the grips are left out too, just as OnSize does not place them.
    if (m_pTheme->m_pChannel != nullptr) {
        m_pTheme->m_pChannel->Draw(&memory, m_pTheme->GetChannelRect(client), 0, 0);
        auto drawGrip = [&](CRGrip* image, const SGripInfo* grip) {
            if (image == nullptr || grip == nullptr)
                return;
            image->SetPosition(std::max(grip->x, 0), std::max(grip->y, 0));
            image->Draw(&memory, client, 0, 0);
        };
        drawGrip(m_pTheme->m_pStartGrip, m_startGrip.get());
        drawGrip(m_pTheme->m_pEndGrip, m_endGrip.get());
        for (const auto& grip : m_selGrips)
            drawGrip(m_pTheme->m_pSelGrip, grip.get());
    }
    dc->BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    // The canvas must be out of the context before it is destroyed, as a selected bitmap can't be
    // deleted.
    memory.SelectObject(old);
}

LRESULT COMultiSlider::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The coordinates are read as signed, since a captured mouse left of or above the window gives
    // negative ones. Only the mouse cases use the point.
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (message) {
    case WM_PAINT: {
        CPaintDC dc(this);
        Paint(&dc);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: {
        const LRESULT result = CSliderCtrl::WindowProc(message, wParam, lParam);
        OnSize();
        return result;
    }
    case WM_LBUTTONDOWN: OnButtonDown(point); break;
    case WM_MOUSEMOVE:
        // The current grip outlives its drag, so the capture is what tells a drag from a plain
        // move.
        if (m_pCurGrip != nullptr && ::GetCapture() == m_hWnd)
            OnDrag(point);
        break;
    case WM_LBUTTONUP:
        if (m_pCurGrip != nullptr && ::GetCapture() == m_hWnd) {
            ::ReleaseCapture();
            // The grip stays current afterwards, so GetPos with -1 can still read its value.
            SendToParent(WM_OMULTISLIDER_DONE);
        }
        break;
    default: break;
    }
    return CSliderCtrl::WindowProc(message, wParam, lParam);
}

} // namespace pandrel
