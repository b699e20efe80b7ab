#include "Ylvane/XSelectMonitor.h"

#include "Wendril/EXResMngr.h"
#include "Ylvane/XBufferDC.h"
#include "Ylvane/YlvaneEntry.h"
#include "Ylvane/YlvaneMonitors.h"
#include "Ylvane/IXMonitorManager.h"
#include "ui/DataExchange.h"
#include "ui/Font.h"
#include "ui/PaintDC.h"
#include "ui/Pen.h"
#include "ui/ResourceModule.h"
#include "ui/SelectedObject.h"

IMPLEMENT_DYNAMIC(CXSelectMonitor, CEXDialog)

namespace select_monitor {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kStaticTheme = 912000022;

CXSelectMonitor::AnswerHook& Hook()
{
    static CXSelectMonitor::AnswerHook hook;
    return hook;
}

IXMonitorManager* Monitors() { return static_cast<IXMonitorManager*>(ylvane::HostObject(hostobject::kGlobalMonitorManager)); }

int Scaled(float value, float ratio) { return static_cast<int>(value * ratio); }

} // namespace select_monitor

CXSelectMonitor::CXSelectMonitor(CWnd* parent) : CEXDialog(IDD_XSELECT_MONITOR, parent) {}

CXSelectMonitor::~CXSelectMonitor() = default;

void CXSelectMonitor::SetAnswerHook(AnswerHook hook) { select_monitor::Hook() = std::move(hook); }

INT_PTR CXSelectMonitor::DoModal()
{
    if (select_monitor::Hook()) {
        IXMonitorManager* monitors = select_monitor::Monitors();
        return select_monitor::Hook()(monitors ? monitors->GetMonitorCount() : 0, m_nSelMonitor);
    }
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(GetModuleHandleGUI());
    const INT_PTR result = CEXDialog::DoModal();
    AfxSetResourceHandle(previous);
    return result;
}

void CXSelectMonitor::DoDataExchange(CDataExchange* dx)
{
    CEXDialog::DoDataExchange(dx);
    DDX_Control(dx, IDOK, m_btnOK);
    DDX_Control(dx, IDC_XSELECT_MONITOR_PROMPT, m_stPrompt);
}

CEXButton* CXSelectMonitor::GetRadio(int index) const
{
    return index >= 0 && index < GetRadioCount() ? m_radios[static_cast<std::size_t>(index)].get() : nullptr;
}

CRect CXSelectMonitor::GetMonitorDrawRect(int index) const
{
    return index >= 0 && index < static_cast<int>(m_drawn.size()) ? m_drawn[static_cast<std::size_t>(index)] : CRect();
}

BOOL CXSelectMonitor::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    IXMonitorManager* monitors = select_monitor::Monitors();
    if (!monitors) return FALSE;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    IXMonitor* monitor = monitors->GetMonitorAtPoint(cursor.x, cursor.y);
    const int ratio = monitor ? monitor->GetDpiRatio() : 100;
    m_fRatio = static_cast<float>(ratio) / 100.0f;
    const int object = ratio >= 160   ? hostobject::kGlobalResMngrVeryHigh
                       : ratio >= 120 ? hostobject::kGlobalResMngrHigh
                                      : hostobject::kGlobalResMngrOrdinary;
    auto* resources = static_cast<CEXResMngr*>(ylvane::HostObject(object));
    ITheme* buttonTheme = resources ? resources->GetTheme(select_monitor::kButtonTheme) : nullptr;
    if (resources) {
        SetTheme(resources->GetTheme(select_monitor::kDialogTheme));
        m_btnOK.SetTheme(buttonTheme);
        m_stPrompt.SetTheme(resources->GetTheme(select_monitor::kStaticTheme));
    }
    for (int i = 0; i < monitors->GetMonitorCount(); ++i) {
        auto radio = std::make_unique<CEXButton>();
        CString text;
        text.Format(L"Monitor %d", i + 1);
        radio->Create(text, WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON, CRect(0, 0, 0, 0), this, IDC_XSELECT_MONITOR_FIRST + static_cast<UINT>(i));
        radio->SetTheme(buttonTheme);
        radio->SetCheck(i == 0 ? BST_CHECKED : BST_UNCHECKED);
        m_radios.push_back(std::move(radio));
    }
    if (monitor && monitor->GetFrame()) CenterWindow(monitor->GetFrame());
    m_ready = true;
    return TRUE;
}

void CXSelectMonitor::OnRadioChanged(UINT id)
{
    m_nSelMonitor = static_cast<int>(id - IDC_XSELECT_MONITOR_FIRST);
    for (int i = 0; i < GetRadioCount(); ++i) m_radios[static_cast<std::size_t>(i)]->SetCheck(i == m_nSelMonitor ? BST_CHECKED : BST_UNCHECKED);
}

void CXSelectMonitor::OnOK() { EndDialog(IDOK); }

void CXSelectMonitor::Paint(CDC& target)
{
    IXMonitorManager* monitors = select_monitor::Monitors();
    if (!monitors || !m_ready) return;
    CRect client;
    CWnd::GetClientRect(&client);
    if (client.IsRectEmpty()) return;
    CXBufferDC dc(target.GetSafeHdc(), client);
    dc.FillSolidRect(&client, RGB(108, 111, 133));
    const int n = GetRadioCount();
    m_drawn.assign(static_cast<std::size_t>(n), CRect());
    if (n > 0) {
        using select_monitor::Scaled;
        const float r = m_fRatio;
        CPen pen(PS_SOLID, 4, RGB(50, 50, 70));
        const CSelectedObject penScope(dc.GetSafeHdc(), pen.GetSafeHandle());
        const CSelectedObject brushScope(dc.GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
        dc.SetBkMode(TRANSPARENT);
        CFont font;
        font.CreateFontW(Scaled(80, r), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
        const CSelectedObject fontScope(dc.GetSafeHdc(), font.GetSafeHandle());
        const int W = client.Width(), H = client.Height(), m = Scaled(5, r);
        const int c = W / n, y = Scaled(60, r), bh = Scaled(20, r), x0 = 3 * m;
        const int T = 3 * m + bh + y, B = static_cast<int>(static_cast<float>(H) - 80.0f * r);
        const int w = c - 6 * m, h = B - T;
        for (int i = 0; i < n; ++i) {
            CEXButton* radio = m_radios[static_cast<std::size_t>(i)].get();
            radio->MoveWindow(x0 + i * c, y, c - m, bh);
            IXMonitor* monitor = monitors->GetMonitor(i);
            if (!monitor) {
                radio->EnableWindow(FALSE);
                continue;
            }
            RECT area{};
            monitor->GetMonitorRect(&area);
            const int mw = area.right - area.left, mh = area.bottom - area.top;
            if (mw <= 0 || mh <= 0 || w <= 0 || h <= 0) continue;
            CRect shape;
            if (mw > mh) {
                if (static_cast<double>(w) / h > static_cast<double>(mw) / mh) {
                    const int width = mw * h / mh;
                    shape = CRect(CPoint((w - width) / 2 + i * c + x0, T), CSize(width, h));
                } else {
                    const int height = mh * w / mw;
                    shape = CRect(CPoint(x0 + i * c, T + h / 2 - height / 2), CSize(w, height));
                }
            } else {
                const int width = std::min(mw * h / mh, w);
                shape = CRect(CPoint((w - width) / 2 + i * c + x0, T), CSize(width, h));
            }
            m_drawn[static_cast<std::size_t>(i)] = shape;
            dc.Rectangle(&shape);
            CRect inside = shape;
            inside.DeflateRect(2, 2, 3, 3);
            dc.FillSolidRect(&inside, RGB(69, 70, 89));
            CString number;
            number.Format(L"%d", i + 1);
            dc.DrawText(number, &inside, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
}

void CXSelectMonitor::DrawDialog(CPaintDC* dc)
{
    CEXDialog::DrawDialog(dc);
    if (dc) Paint(*dc);
}

void CXSelectMonitor::OnPaint()
{
    CPaintDC dc(this);
    Paint(dc);
}

BOOL CXSelectMonitor::OnEraseBkgnd(CDC* dc)
{
    if (dc) Paint(*dc);
    return TRUE;
}

LRESULT CXSelectMonitor::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: {
        const UINT id = LOWORD(wParam);
        if (id >= IDC_XSELECT_MONITOR_FIRST && id <= IDC_XSELECT_MONITOR_LAST && HIWORD(wParam) == BN_CLICKED) {
            OnRadioChanged(id);
            return 0;
        }
        break;
    }
    case WM_PAINT:
        // A themed dialog paints through DrawDialog, which draws the monitors last.
        if (GetTheme()) break;
        OnPaint();
        return 0;
    case WM_ERASEBKGND: {
        CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        OnEraseBkgnd(dc);
        return CEXDialog::WindowProc(message, wParam, lParam);
    }
    default: break;
    }
    return CEXDialog::WindowProc(message, wParam, lParam);
}
