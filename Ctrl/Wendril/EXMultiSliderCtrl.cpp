#include "Wendril/EXMultiSliderCtrl.h"

#include "Wendril/EXMultiSliderCtrlTheme.h"
#include "Wendril/IImage.h"
#include "Wendril/MemoryCanvas.h"
#include "Wendril/RFont.h"
#include "Wendril/RGrip.h"
#include "ui/Brush.h"
#include "ui/PaintDC.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

#include <algorithm>
#include <cmath>

CEXMultiSliderCtrl::CEXMultiSliderCtrl() = default;

CEXMultiSliderCtrl::~CEXMultiSliderCtrl() = default;

// Values stored without a theme get their positions as soon as a theme places the channel.
void CEXMultiSliderCtrl::SetTheme(CEXMultiSliderCtrlTheme* theme, BOOL redraw)
{
    m_pTheme = theme;
    Init();
    CalculateGripPositions();
    if (redraw) RedrawNow();
}

void CEXMultiSliderCtrl::SetTheme(ITheme* theme)
{
    m_pTheme = static_cast<CEXMultiSliderCtrlTheme*>(theme);
    Init();
    CalculateGripPositions();
}

void CEXMultiSliderCtrl::Init()
{
    if (m_pTheme) m_crBk = m_pTheme->m_crBk;
}

void CEXMultiSliderCtrl::RedrawNow()
{
    if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CEXMultiSliderCtrl::Changed(BOOL redraw)
{
    if (!redraw) return;
    CalculateGripPositions();
    RedrawNow();
}

void CEXMultiSliderCtrl::SetBkColor(COLORREF color, BOOL redraw)
{
    m_crBk = color;
    if (redraw && m_hWnd) Invalidate(TRUE);
}

void CEXMultiSliderCtrl::FitGripPosToValue(BOOL snap, BOOL redraw)
{
    m_bSnap = snap;
    if (redraw && m_hWnd) Invalidate(TRUE);
}

bool CEXMultiSliderCtrl::InRange(double value) const
{
    return value >= std::min(m_dMin, m_dMax) && value <= std::max(m_dMin, m_dMax);
}

double CEXMultiSliderCtrl::Clamped(double value) const
{
    if (value < m_dMin) value = m_dMin;
    if (value > m_dMax) value = m_dMax;
    return value;
}

void CEXMultiSliderCtrl::SetRange(double min, double max, BOOL redraw)
{
    m_dMin = min;
    m_dMax = max;
    StoreMovableRange();
    if (m_pStartGrip) m_pStartGrip->dValue = Clamped(m_pStartGrip->dValue);
    if (m_pEndGrip) m_pEndGrip->dValue = Clamped(m_pEndGrip->dValue);
    for (auto& g : m_selGrips) g->dValue = Clamped(g->dValue);
    Changed(redraw);
}

void CEXMultiSliderCtrl::SetRangeMin(double min, BOOL redraw)
{
    m_dMin = min;
    StoreMovableRange();
    Changed(redraw);
}

void CEXMultiSliderCtrl::SetRangeMax(double max, BOOL redraw)
{
    m_dMax = max;
    StoreMovableRange();
    Changed(redraw);
}

void CEXMultiSliderCtrl::GetRange(double& min, double& max) const
{
    min = m_dMin;
    max = m_dMax;
}

bool CEXMultiSliderCtrl::HasChannel() const { return m_pTheme && m_pTheme->m_pImageChannel; }

CRect CEXMultiSliderCtrl::ChannelRect() const
{
    CRect client;
    if (m_hWnd) GetClientRect(&client);
    return m_pTheme ? m_pTheme->GetChannelRect(client) : client;
}

// Positions follow values only once a theme with a channel says where the channel is.
void CEXMultiSliderCtrl::PlaceGrip(SGripInfo& grip) const
{
    if (!HasChannel()) return;
    const CRect channel = ChannelRect();
    const double span = m_dMax - m_dMin;
    grip.x = span == 0.0 ? channel.left
                         : channel.left + static_cast<int>(std::trunc((channel.right - channel.left) * (grip.dValue - m_dMin) / span));
    grip.y = (channel.top + channel.bottom) / 2;
}

void CEXMultiSliderCtrl::CalculateGripPositions()
{
    if (!HasChannel()) return;
    if (m_pStartGrip && m_pTheme->m_pGripStart) PlaceGrip(*m_pStartGrip);
    if (m_pEndGrip && m_pTheme->m_pGripEnd) PlaceGrip(*m_pEndGrip);
    for (auto& g : m_selGrips) PlaceGrip(*g);
    for (auto& g : m_indicators) PlaceGrip(*g);
}

double CEXMultiSliderCtrl::PointToValue(CPoint point) const
{
    const CRect channel = ChannelRect();
    const int width = channel.right - channel.left;
    double v = width == 0 ? m_dMin : m_dMin + (m_dMax - m_dMin) * (point.x - channel.left) / width;
    if (m_bSnap) {
        const double h = std::pow(10.0, -static_cast<double>(m_nDecimals));
        v = (v + h / 2) - std::fmod(v + h / 2, h);
    }
    return v;
}

int CEXMultiSliderCtrl::AddStartGrip(double value)
{
    if (m_pStartGrip || !InRange(value)) return 0;
    m_pStartGrip = std::make_unique<SGripInfo>();
    m_pStartGrip->dValue = value;
    PlaceGrip(*m_pStartGrip);
    return 1;
}

int CEXMultiSliderCtrl::AddEndGrip(double value)
{
    if (m_pEndGrip || !InRange(value)) return 0;
    m_pEndGrip = std::make_unique<SGripInfo>();
    m_pEndGrip->dValue = value;
    PlaceGrip(*m_pEndGrip);
    return 1;
}

int CEXMultiSliderCtrl::AddSelGrip(double value)
{
    if (!InRange(value)) return 0;
    auto grip = std::make_unique<SGripInfo>();
    grip->dValue = value;
    PlaceGrip(*grip);
    m_selGrips.push_back(std::move(grip));
    return 1;
}

int CEXMultiSliderCtrl::AddIndicator(double value)
{
    if (!InRange(value)) return 0;
    auto grip = std::make_unique<SGripInfo>();
    grip->dValue = value;
    PlaceGrip(*grip);
    m_indicators.push_back(std::move(grip));
    return 1;
}

SGripInfo* CEXMultiSliderCtrl::SelGrip(int index) const
{
    return index >= 0 && index < GetCountOfSelGrip() ? m_selGrips[static_cast<std::size_t>(index)].get() : nullptr;
}

namespace ex_multi_slider {

int StoreValue(SGripInfo* grip, double value)
{
    if (!grip) return 0;
    grip->dValue = value;
    return 1;
}

int ReadValue(const SGripInfo* grip, double& value)
{
    if (!grip) return 0;
    value = grip->dValue;
    return 1;
}

} // namespace ex_multi_slider

int CEXMultiSliderCtrl::SetValueOfStartGrip(double value, BOOL redraw)
{
    if (!ex_multi_slider::StoreValue(m_pStartGrip.get(), value)) return 0;
    PlaceGrip(*m_pStartGrip);
    Changed(redraw);
    return 1;
}

int CEXMultiSliderCtrl::SetValueOfEndGrip(double value, BOOL redraw)
{
    if (!ex_multi_slider::StoreValue(m_pEndGrip.get(), value)) return 0;
    PlaceGrip(*m_pEndGrip);
    Changed(redraw);
    return 1;
}

int CEXMultiSliderCtrl::SetValueOfSelGrip(int index, double value, BOOL redraw)
{
    SGripInfo* grip = SelGrip(index);
    if (!ex_multi_slider::StoreValue(grip, value)) return 0;
    PlaceGrip(*grip);
    Changed(redraw);
    return 1;
}

int CEXMultiSliderCtrl::SetValueOfIndicator(int index, double value, BOOL redraw)
{
    if (index < 0 || index >= static_cast<int>(m_indicators.size())) return 0;
    SGripInfo* grip = m_indicators[static_cast<std::size_t>(index)].get();
    grip->dValue = value;
    PlaceGrip(*grip);
    Changed(redraw);
    return 1;
}

int CEXMultiSliderCtrl::GetValueOfStartGrip(double& value) const { return ex_multi_slider::ReadValue(m_pStartGrip.get(), value); }
int CEXMultiSliderCtrl::GetValueOfEndGrip(double& value) const { return ex_multi_slider::ReadValue(m_pEndGrip.get(), value); }
int CEXMultiSliderCtrl::GetValueOfSelGrip(int index, double& value) const { return ex_multi_slider::ReadValue(SelGrip(index), value); }

int CEXMultiSliderCtrl::GetValueOfIndicator(int index, double& value) const
{
    if (index < 0 || index >= static_cast<int>(m_indicators.size())) return 0;
    return ex_multi_slider::ReadValue(m_indicators[static_cast<std::size_t>(index)].get(), value);
}

void CEXMultiSliderCtrl::ForgetIfCurrent(const SGripInfo* grip)
{
    if (grip && grip == m_pCurGrip) m_pCurGrip = nullptr;
}

int CEXMultiSliderCtrl::DelStartGrip(BOOL redraw)
{
    if (!m_pStartGrip) return 0;
    ForgetIfCurrent(m_pStartGrip.get());
    m_pStartGrip.reset();
    Changed(redraw);
    return 1;
}

int CEXMultiSliderCtrl::DelEndGrip(BOOL redraw)
{
    if (!m_pEndGrip) return 0;
    ForgetIfCurrent(m_pEndGrip.get());
    m_pEndGrip.reset();
    Changed(redraw);
    return 1;
}

int CEXMultiSliderCtrl::DelSelGrip(int index, BOOL redraw)
{
    SGripInfo* grip = SelGrip(index);
    if (!grip) return 0;
    ForgetIfCurrent(grip);
    m_selGrips.erase(m_selGrips.begin() + index);
    Changed(redraw);
    return 1;
}

int CEXMultiSliderCtrl::DelIndicator(int index, BOOL redraw)
{
    if (index < 0 || index >= static_cast<int>(m_indicators.size())) return 0;
    m_indicators.erase(m_indicators.begin() + index);
    Changed(redraw);
    return 1;
}

int CEXMultiSliderCtrl::DelSelGrip(BOOL redraw)
{
    for (auto& g : m_selGrips) ForgetIfCurrent(g.get());
    m_selGrips.clear();
    Changed(redraw);
    return 1;
}

int CEXMultiSliderCtrl::DelIndicators(BOOL redraw)
{
    m_indicators.clear();
    Changed(redraw);
    return 1;
}

int CEXMultiSliderCtrl::EmptyGrip(BOOL redraw)
{
    m_pCurGrip = nullptr;
    m_pStartGrip.reset();
    m_pEndGrip.reset();
    m_selGrips.clear();
    Changed(redraw);
    return 1;
}

void CEXMultiSliderCtrl::StoreMovableRange()
{
    if (!m_pCurGrip) return;
    const Range r = MovableRange(m_pCurGrip);
    m_dMovableLo = r.lo;
    m_dMovableHi = r.hi;
}

CEXMultiSliderCtrl::Range CEXMultiSliderCtrl::MovableRange(const SGripInfo* grip) const
{
    Range r{m_dMin, m_dMax};
    if (!grip) return r;
    if (grip == m_pStartGrip.get()) {
        if (!m_selGrips.empty()) {
            for (const auto& s : m_selGrips) r.hi = std::min(r.hi, s->dValue);
        } else if (m_pEndGrip) {
            r.hi = m_pEndGrip->dValue;
        }
        return r;
    }
    if (grip == m_pEndGrip.get()) {
        if (!m_selGrips.empty()) {
            for (const auto& s : m_selGrips) r.lo = std::max(r.lo, s->dValue);
        } else if (m_pStartGrip) {
            r.lo = m_pStartGrip->dValue;
        }
        return r;
    }
    if (m_pEndGrip) r.hi = m_pEndGrip->dValue;
    if (m_pStartGrip) r.lo = m_pStartGrip->dValue;
    if (!m_bPreventCrossing) {
        for (const auto& s : m_selGrips) {
            if (s.get() == grip) continue;
            if (grip->dValue >= s->dValue) r.lo = std::max(r.lo, s->dValue);
            else r.hi = std::min(r.hi, s->dValue);
        }
    }
    return r;
}

int CEXMultiSliderCtrl::SetCurGrip(int id)
{
    SGripInfo* grip = nullptr;
    if (id == -2) grip = m_pStartGrip.get();
    else if (id == -1) grip = m_pEndGrip.get();
    else grip = SelGrip(id);
    if (!grip) return 0;
    m_pCurGrip = grip;
    grip->nID = id;
    StoreMovableRange();
    return 1;
}

SGripInfo* CEXMultiSliderCtrl::GripForPos(int index) const { return index == -1 ? m_pCurGrip : SelGrip(index); }

int CEXMultiSliderCtrl::SetPos(double value, int index, BOOL redraw)
{
    SGripInfo* grip = GripForPos(index);
    if (!grip) return 0;
    const Range r = MovableRange(grip);
    value = std::max(value, r.lo);
    value = std::min(value, r.hi);
    grip->dValue = value;
    PlaceGrip(*grip);
    Changed(redraw);
    return 1;
}

int CEXMultiSliderCtrl::GetPos(double& value, int index) const { return ex_multi_slider::ReadValue(GripForPos(index), value); }

int CEXMultiSliderCtrl::MoveFirst()
{
    if (!m_pCurGrip) return 0;
    MoveCurGrip(m_dMin);
    return 1;
}

int CEXMultiSliderCtrl::MoveLast()
{
    if (!m_pCurGrip) return 0;
    MoveCurGrip(m_dMax);
    return 1;
}

int CEXMultiSliderCtrl::MovePrev(double step)
{
    if (!m_pCurGrip) return 0;
    MoveCurGrip(m_pCurGrip->dValue - step);
    return 1;
}

int CEXMultiSliderCtrl::MoveNext(double step)
{
    if (!m_pCurGrip) return 0;
    MoveCurGrip(m_pCurGrip->dValue + step);
    return 1;
}

void CEXMultiSliderCtrl::PostToParent(UINT message)
{
    if (!m_hWnd) return;
    if (CWnd* parent = GetParent())
        parent->PostMessage(message, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(m_pCurGrip));
}

void CEXMultiSliderCtrl::MoveCurGrip(double value)
{
    if (!m_pCurGrip) return;
    value = std::max(value, m_dMovableLo);
    value = std::min(value, m_dMovableHi);
    m_pCurGrip->dValue = value;
    PlaceGrip(*m_pCurGrip);
    PostToParent(WM_EXMULTISLIDER_MOVED);
    if (m_hWnd) Invalidate(TRUE);
}

void CEXMultiSliderCtrl::MoveCurGrip(CPoint point)
{
    if (!HasChannel()) return;
    MoveCurGrip(PointToValue(point));
}

bool CEXMultiSliderCtrl::PickGrip(CRGrip* image, SGripInfo* grip, int id, CPoint point)
{
    if (!image || !grip) return false;
    image->SetPosition(CPoint(grip->x, grip->y));
    if (!image->PtInGrip(point)) return false;
    SetCapture();
    m_pCurGrip = grip;
    grip->nID = id;
    return true;
}

void CEXMultiSliderCtrl::OnButtonDown(CPoint point)
{
    SGripInfo* previous = m_pCurGrip;
    m_pCurGrip = nullptr;
    bool picked = false;
    if (m_pTheme) {
        for (int i = GetCountOfSelGrip() - 1; i >= 0 && !picked; --i)
            picked = PickGrip(m_pTheme->m_pGripSel, SelGrip(i), i, point);
        if (!picked && m_bEndEnabled) picked = PickGrip(m_pTheme->m_pGripEnd, m_pEndGrip.get(), -1, point);
        if (!picked && m_bStartEnabled) picked = PickGrip(m_pTheme->m_pGripStart, m_pStartGrip.get(), -2, point);
    }
    if (picked) {
        StoreMovableRange();
        return;
    }
    m_pCurGrip = previous;
    if (HasChannel() && ChannelRect().PtInRect(point)) MoveCurGrip(point);
}

void CEXMultiSliderCtrl::DrawGrip(CDC* dc, CRGrip* image, const SGripInfo& grip, const CRect& client)
{
    if (!image) return;
    image->SetPosition(CPoint(grip.x, grip.y));
    image->Draw(dc, client, &grip == m_pCurGrip ? 1 : 0, 0);
}

void CEXMultiSliderCtrl::DrawSlider(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) return;
    CMemoryCanvas canvas(*dc, client.Size());
    CDC& mem = canvas.dc();
    const CRect all(0, 0, client.Width(), client.Height());
    mem.FillSolidRect(&all, m_crBk);
    if (m_pTheme->m_pImageBk) m_pTheme->m_pImageBk->Draw(&mem, all, 0, 0);
    if (HasChannel()) {
        m_pTheme->m_pImageChannel->Draw(&mem, m_pTheme->GetChannelRect(all), 0, 0);
        for (const auto& g : m_indicators) DrawGrip(&mem, m_pTheme->m_pGripIndicator, *g, all);
        if (m_pStartGrip) DrawGrip(&mem, m_pTheme->m_pGripStart, *m_pStartGrip, all);
        if (m_pEndGrip) DrawGrip(&mem, m_pTheme->m_pGripEnd, *m_pEndGrip, all);
        for (const auto& g : m_selGrips) DrawGrip(&mem, m_pTheme->m_pGripSel, *g, all);
        DrawLabels(&mem, all);
    }
    canvas.CopyTo(*dc, client.left, client.top);
}

CString CEXMultiSliderCtrl::LabelText(const SGripInfo& grip) const
{
    if (m_pfnLabel) return m_pfnLabel(grip);
    CString format, text;
    format.Format(L"%%.%df", m_nDecimals);
    text.Format(format.GetString(), grip.dValue);
    return m_strPrefix + text + m_strSuffix;
}

CEXMultiSliderCtrl::Label CEXMultiSliderCtrl::PlaceLabel(CDC* dc, const SGripInfo& grip, const CRect& client,
                                                       const LabelColors& colors) const
{
    Label label{LabelText(grip), CRect(), colors};
    if (label.text.IsEmpty()) return label;
    const int w = m_pTheme->m_pFontLabel->GetTextSize(dc, label.text, 0).cx;
    // Centred on the grip, but kept inside the control: the labels of the range's ends would
    // otherwise lose their outer half.
    const int left = std::max(client.left, std::min(grip.x - w / 2, client.right - (w + 2)));
    const int top = client.top + m_pTheme->m_nTopMargin;
    label.box = CRect(left, top, left + w + 2, top + static_cast<int>(m_pTheme->m_nLabelHeight));
    return label;
}

void CEXMultiSliderCtrl::DrawLabel(CDC* dc, const Label& label) const
{
    CRFont* font = m_pTheme->m_pFontLabel;
    CPen pen(PS_SOLID, 1, label.colors.border);
    CBrush brush(label.colors.fill);
    {
        const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
        const CSelectedObject brushScope(dc->GetSafeHdc(), brush.GetSafeHandle());
        dc->Rectangle(&label.box);
    }
    const COLORREF color = font->GetTextColor();
    font->SetTextColor(label.colors.text);
    font->Draw(dc, label.box, label.text, 0, 1, 0, 0, 1);
    font->SetTextColor(color);
}

void CEXMultiSliderCtrl::DrawLabels(CDC* dc, const CRect& client)
{
    if (!m_pTheme->m_pFontLabel || !m_bLabels) return;
    const CEXMultiSliderCtrlTheme& t = *m_pTheme;
    const LabelColors indicator{t.m_crIndLabelText, t.m_crIndLabelFill, t.m_crIndLabelBorder};
    const LabelColors normal{t.m_crLabelText, t.m_crLabelFill, t.m_crLabelBorder};
    const LabelColors current{t.m_crCurLabelText, t.m_crCurLabelFill, t.m_crCurLabelBorder};
    std::vector<Label> labels;
    for (const auto& g : m_indicators) labels.push_back(PlaceLabel(dc, *g, client, indicator));
    for (const double end : {m_dMin, m_dMax}) {
        SGripInfo bound;
        bound.dValue = end;
        PlaceGrip(bound);
        labels.push_back(PlaceLabel(dc, bound, client, normal));
    }
    if (m_pStartGrip && m_pStartGrip.get() != m_pCurGrip) labels.push_back(PlaceLabel(dc, *m_pStartGrip, client, normal));
    if (m_pEndGrip && m_pEndGrip.get() != m_pCurGrip) labels.push_back(PlaceLabel(dc, *m_pEndGrip, client, normal));
    for (const auto& g : m_selGrips)
        if (g.get() != m_pCurGrip) labels.push_back(PlaceLabel(dc, *g, client, normal));
    if (m_pCurGrip) labels.push_back(PlaceLabel(dc, *m_pCurGrip, client, current));
    // A label that a later one would cover is left out: drawn under it, its digits ran into the
    // later one's ("28" beside the end's "30" read "280"). Later labels are the grips' own, the
    // current grip's last.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (labels[i].text.IsEmpty()) continue;
        bool covered = false;
        for (std::size_t j = i + 1; j < labels.size() && !covered; ++j) {
            CRect overlap;
            covered = !labels[j].text.IsEmpty() && overlap.IntersectRect(&labels[i].box, &labels[j].box);
        }
        if (!covered) DrawLabel(dc, labels[i]);
    }
}

LRESULT CEXMultiSliderCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (message) {
    case WM_PAINT:
        if (!m_pTheme) break;
        {
            CPaintDC dc(this);
            DrawSlider(&dc);
        }
        return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: {
        const LRESULT result = CSliderCtrl::WindowProc(message, wParam, lParam);
        CalculateGripPositions();
        return result;
    }
    case WM_LBUTTONDOWN:
        OnButtonDown(point);
        RedrawNow();
        break;
    case WM_MOUSEMOVE:
        if (m_pCurGrip && ::GetCapture() == m_hWnd) MoveCurGrip(point);
        break;
    case WM_LBUTTONUP:
        if (m_pCurGrip && ::GetCapture() == m_hWnd) {
            ::ReleaseCapture();
            PostToParent(WM_EXMULTISLIDER_DONE);
        }
        break;
    case WM_MOUSEWHEEL: {
        const short delta = static_cast<short>(HIWORD(wParam));
        if (delta > 0) MoveNext(1.0);
        else if (delta < 0) MovePrev(1.0);
        PostToParent(WM_EXMULTISLIDER_DONE);
        break;
    }
    case WM_DESTROY: {
        const LRESULT result = CSliderCtrl::WindowProc(message, wParam, lParam);
        EmptyGrip(FALSE);
        return result;
    }
    case WM_EXMULTISLIDER_SETPOS:
        return SetPos(static_cast<double>(static_cast<UINT>(wParam)), static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam))),
                      LOWORD(static_cast<DWORD_PTR>(lParam)));
    default: break;
    }
    return CSliderCtrl::WindowProc(message, wParam, lParam);
}
