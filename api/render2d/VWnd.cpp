/*
 * Shows a view, or a part of it, in a window and handles that window's painting, size, cursor and
 * layout picker. Painting goes through DrawWindow, which picks a message, the picker, the loading
 * bar or the view itself; the view is then drawn through a kept back buffer or straight to the
 * device, depending on m_drawToDevice. The view and its parameter set are looked up through the
 * relation manager when needed. m_drawLock guards the drawing mode and m_bitmapLock the back
 * buffer; code that needs both takes m_drawLock first.
 */
#include "api/render2d/VWnd.h"

#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VAPIMLSupport.h"
#include "api/framework/VParameter.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VView.h"
#include "api/render2d/ViewSyncMessageIds.h"
#include "base/CodePage.h"
#include "base/SystemError.h"
#include "base/UserLanguage.h"
#include "ui/BitmapDC.h"
#include "ui/CmdUI.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/Gdi.h"
#include "ui/PaintDC.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"

#include <cstring>

namespace vwnd {

// Every command id reaches the view, which answers those it knows.
constexpr UINT kFirstCommand = 1;
constexpr UINT kLastCommand = 0xFFFF;

constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Holds a critical section for the length of a scope, so early returns release it too. Copying is
// disabled because a copy would unlock a second time.
struct Lock {
    explicit Lock(CCriticalSection& section) : m_section(section) { m_section.Lock(); }
    ~Lock() { m_section.Unlock(); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    CCriticalSection& m_section;
};

// A client-sized black picture; at least one pixel, so that a window without a client area
// still has a context to draw into.
class ClientPicture {
public:
    ClientPicture(CDC* window, int width, int height) : m_canvas(*window, std::max(width, 1), std::max(height, 1))
    {
        m_canvas.dc().FillSolidRect(0, 0, width, height, kBlack);
    }
    CDC* DC() { return &m_canvas.dc(); }

private:
    CBitmapDC m_canvas;
};

// Yellow text, centred on one line, in a font of the loading and message frames.
void DrawCentredText(CDC* dc, const CString& text, CRect rect, int height, BYTE charset)
{
    CFont font;
    font.CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, charset, OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
    // Declared after the font, so the old font is selected back before CFont deletes its handle;
    // GDI objects must not be deleted while a context holds them.
    const CSelectedObject fontScope(dc->GetSafeHdc(), font.GetSafeHandle());
    dc->SetTextColor(kYellow);
    dc->SetBkMode(TRANSPARENT);
    dc->DrawText(text, text.GetLength(), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

} // namespace vwnd

// The two command ranges start at 1, so id 0 does not reach OnCmdExecute or OnCmdUpdate. The
// double-click entry depends on the CS_DBLCLKS style set in PreCreateWindow.
BEGIN_MESSAGE_MAP(CVWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_MBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_CAPTURECHANGED()
    ON_WM_MOUSEWHEEL()
    ON_WM_KEYDOWN()
    ON_WM_SYSKEYDOWN()
    ON_WM_KEYUP()
    ON_WM_SETCURSOR()
    ON_COMMAND_RANGE(vwnd::kFirstCommand, vwnd::kLastCommand, OnCmdExecute)
    ON_UPDATE_COMMAND_UI_RANGE(vwnd::kFirstCommand, vwnd::kLastCommand, OnCmdUpdate)
    ON_MESSAGE(corbant::kViewSyncParamMessage, OnReceiveSyncProcess)
    ON_MESSAGE(corbant::kViewSyncFrameMessage, OnReceiveFrameSyncProcess)
END_MESSAGE_MAP()

CVWnd::CVWnd()
{
    // Four quadrants and then the centre box. The order matters: OnSize places the entries by
    // index, and hit testing and drawing treat the last one as lying on top. The rectangles stay
    // empty until the first OnSize.
    for (const wchar_t* label : {L"2 X 2", L"2 X 2", L"2 X 2", L"2 X 2", L"1 X 1"})
        m_autoLayout.push_back(AutoLayoutEntry{CRect(), label});
}

CVWnd::~CVWnd()
{
    // OnDestroy normally has freed the buffer by now; this catches one that is still held. The
    // pointer is cleared after each release, so a bitmap is not deleted twice.
    vwnd::Lock lock(m_bitmapLock);
    if (m_backBuffer != nullptr)
        ::DeleteObject(m_backBuffer);
    m_backBuffer = nullptr;
}

BOOL CVWnd::Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                   void* context)
{
    const BOOL created = CWnd::Create(className, windowName, style, rect, parent, id, context);
    // Set after the base call, so handlers that run during creation still see the earlier value.
    // It is stored even if creation fails.
    m_controlId = id;
    return created;
}

BOOL CVWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CWnd::PreCreateWindow(cs))
        return FALSE;
    // The class gets no cursor of its own, so the pointer over the window has to be set by code.
    // The brush follows the Windows convention of a system colour index plus one, and the redraw
    // styles repaint the whole window on a change of size.
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, nullptr,
                                       reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNTEXT + 1)));
    return TRUE;
}

// Can return null, for instance without a relation manager; the drawing code then paints black or
// nothing.
CVView* CVWnd::GetView()
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    return relations != nullptr ? relations->GetView(this, 0) : nullptr;
}

IVParameter* CVWnd::GetParameterSet()
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    return relations != nullptr ? relations->GetParamSet(this, 0) : nullptr;
}

// The view area is the part of the view's bitmap this window shows. With a left edge of 800,
// column 800 of the bitmap appears at x 0 of the window. Nothing is repainted here.
void CVWnd::SetPositionInfo(CRect viewArea, CRect monitorArea)
{
    m_viewArea = viewArea;
    m_monitorArea = monitorArea;
}

// A status of -1 means that no loading is going on, kLoadingFailed gives an error message, and
// other values are shown as a percentage. The window is redrawn at once, without waiting for a
// paint message.
void CVWnd::SetLoadingStatus(int status, int postProcessing)
{
    m_loadingStatus = status;
    m_postProcessing = postProcessing;
    DrawWindow(-1, CRect());
}

void CVWnd::SetDrawToDeviceFlag(int mode)
{
    vwnd::Lock draw(m_drawLock);
    // The two buffered modes need different bitmap formats, but DrawBuffered compares just the
    // rectangle before it reuses a buffer. The old one must therefore go when the mode changes.
    if (mode != m_drawToDevice && m_backBuffer != nullptr) {
        vwnd::Lock bitmap(m_bitmapLock);
        ::DeleteObject(m_backBuffer);
        m_backBuffer = nullptr;
        m_bufferRect = CRect();
    }
    m_drawToDevice = mode;
}

void CVWnd::ChangeMouseCursor(WORD id, HINSTANCE module)
{
    // Both must match, because the same id in another module names a different cursor.
    if (id == m_lastCursorId && module == m_appliedCursorModule)
        return;
    m_lastCursorId = id;
    CRect window;
    GetWindowRect(&window);
    CHANGECURSOR(window.CenterPoint(), id, module);
    m_appliedCursorId = id;
    m_appliedCursorModule = module;
}

CString CVWnd::GetAutoLayoutByPoint(CPoint screenPoint)
{
    // The point is a copy, so the caller's screen coordinates stay as they were.
    ScreenToClient(&screenPoint);
    if (m_autoLayout.empty())
        return CString();
    // The centre box overlaps all four quadrants and must be tested first. In a 400 by 300 client
    // it spans (100, 75) to (300, 225), so (150, 100) gives the centre label although it also lies
    // in the top left quadrant.
    if (::PtInRect(&m_autoLayout.back().rect, screenPoint))
        return m_autoLayout.back().label;
    for (std::size_t i = 0; i + 1 < m_autoLayout.size(); ++i)
        if (::PtInRect(&m_autoLayout[i].rect, screenPoint))
            return m_autoLayout[i].label;
    return CString();
}

// ---- drawing ----

int CVWnd::DrawWindow(int index, CRect rect)
{
    // An index of -1 draws everything; any other index redraws one component inside rect.
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty() || m_ignoreDraw != 0)
        return 0;
    if (index != -1) {
        // A component that does not touch the part of the view shown here needs no drawing in this
        // window.
        CRect overlap;
        if (rect.IsRectEmpty() || !overlap.IntersectRect(&rect, &m_viewArea))
            return 0;
    }
    // The matching status is checked before the loading status, so its messages and the picker
    // hide any progress bar.
    switch (m_seriesMatchingStatus) {
    case kNoImage:
        return DrawErrorMessage(CVAPIMLSupport::GetString(4));
    case kNoMatchingSeries:
        return DrawErrorMessage(CVAPIMLSupport::GetString(117));
    case kAutoLayoutPicker:
        return DrawAutoLayoutMode();
    default:
        break;
    }
    if (m_loadingStatus == kLoadingFailed)
        return DrawErrorMessage(CVAPIMLSupport::GetString(3));
    // Progress replaces the view until SetLoadingStatus passes -1.
    if (m_loadingStatus != -1)
        return DrawLoadingProgress();
    // Held through the whole drawing, so SetDrawToDeviceFlag cannot change the mode or drop the
    // buffer halfway.
    vwnd::Lock draw(m_drawLock);
    switch (m_drawToDevice) {
    case 1:
        return DrawWindowToDevice(index, rect);
    case 2:
        return DrawWindowToView(index, rect);
    default:
        return DrawWindowGDI(index, rect);
    }
}

int CVWnd::DrawWindowGDI(int index, CRect rect)
{
    return DrawBuffered(index, rect, false);
}

int CVWnd::DrawWindowToView(int index, CRect rect)
{
    return DrawBuffered(index, rect, true);
}

int CVWnd::DrawWindowDD(int index, CRect rect)
{
    (void)index;
    (void)rect;
    return 0;
}

// Draws into a bitmap that covers the whole view, then copies the part this window shows. The
// bitmap is kept between calls, so a single component can be redrawn over the earlier picture.
int CVWnd::DrawBuffered(int index, CRect rect, bool sixteenBit)
{
    CVView* view = GetView();
    CRect client;
    GetClientRect(&client);
    CRect buffer = view != nullptr ? view->GetBitmapRect() : client;
    if (buffer.IsRectEmpty())
        return 0;
    CDC* window = GetDC();
    if (window == nullptr)
        return 0;
    CDC memory;
    memory.CreateCompatibleDC(window);
    {
        vwnd::Lock lock(m_bitmapLock);
        // Rounds up to a multiple of four: 1021 becomes 1024, and 1024 stays. The right edge is
        // moved to match, so that the comparison with m_bufferRect uses the rounded size.
        const int width = (buffer.Width() + 3) / 4 * 4;
        buffer.right = buffer.left + width;
        if (m_backBuffer == nullptr || m_bufferRect != buffer) {
            if (m_backBuffer != nullptr)
                ::DeleteObject(m_backBuffer);
            m_backBuffer = nullptr;
            if (sixteenBit) {
                // With BI_BITFIELDS the three colour masks must follow the header directly in
                // memory, which this struct ensures.
                struct {
                    BITMAPINFOHEADER header;
                    DWORD masks[3];
                } info{};
                info.header.biSize = 40;
                info.header.biWidth = width;
                info.header.biHeight = buffer.Height();
                info.header.biPlanes = 1;
                info.header.biBitCount = 16;
                info.header.biCompression = BI_BITFIELDS;
                // Two bytes for each pixel; the width is a multiple of four, so the rows need no
                // padding.
                info.header.biSizeImage = static_cast<DWORD>(width * buffer.Height() * 2);
                info.header.biClrUsed = 3;
                info.header.biClrImportant = 3;
                info.masks[0] = info.masks[1] = info.masks[2] = 1023;
                void* bits = nullptr;
                m_backBuffer = ::CreateDIBSection(window->GetSafeHdc(), reinterpret_cast<BITMAPINFO*>(&info),
                                                  DIB_RGB_COLORS, &bits, nullptr, 0);
                if (m_backBuffer == nullptr)
                    ZeltoTraceEx(L"ErrorCode=%ld\n", static_cast<long>(::GetLastError()));
            } else {
                m_backBuffer = ::CreateCompatibleBitmap(window->GetSafeHdc(), width, buffer.Height());
            }
            m_bufferRect = buffer;
        }
        // Declared after the lock and inside the block, so the bitmap leaves the memory context
        // before the lock is released and before the context is deleted.
        const CSelectedObject bufferScope(memory.GetSafeHdc(), m_backBuffer);
        memory.FillSolidRect(m_viewArea.left, m_viewArea.top, client.Width(), client.Height(), vwnd::kBlack);
        if (view == nullptr)
            memory.FillSolidRect(0, 0, width, buffer.Height(), vwnd::kBlack);
        else if (index == -1)
            static_cast<IVUI*>(view)->Draw(&memory);
        else
            view->DrawComponent(index, &memory);
        if (index == -1)
            window->BitBlt(0, 0, client.Width(), client.Height(), &memory, m_viewArea.left, m_viewArea.top, SRCCOPY);
        else
            window->BitBlt(rect.left - m_viewArea.left, rect.top - m_viewArea.top, rect.Width(), rect.Height(), &memory,
                           0, 0, SRCCOPY);
        // Drawn on the window itself after the copy, which would otherwise cover it; it does not
        // become part of the kept buffer.
        if (!sixteenBit && view != nullptr && view->GetPageIndicatorWidth() > 0)
            view->DrawPageIndicator(window);
    }
    memory.DeleteDC();
    ReleaseDC(window);
    return 2;
}

namespace vwnd {

// Carries the arguments through the LPARAM of the monitor callback. It lives on the caller's
// stack, which is enough because the enumeration finishes before the caller returns.
struct MonitorDraw {
    CVWnd* window;
    CVView* view;
    int index;
};

// Returns TRUE even when there is nothing to draw, since FALSE would stop the enumeration before
// the remaining monitors.
BOOL DrawOnMonitor(HMONITOR, HDC dc, LPRECT, LPARAM data)
{
    auto* draw = reinterpret_cast<MonitorDraw*>(data);
    CDC* target = CDC::FromHandle(dc);
    if (draw->view == nullptr || target == nullptr)
        return TRUE;
    const CRect bitmap = draw->view->GetBitmapRect();
    if (bitmap.IsRectEmpty())
        return TRUE;
    // The layout holds rows in cx and columns in cy; both are raised to at least 1 to avoid a
    // division by zero.
    const CSize layout = draw->view->GetViewLayout();
    const int rows = std::max(1, static_cast<int>(layout.cx));
    const int columns = std::max(1, static_cast<int>(layout.cy));
    // Integer division leaves a rest beside the cells. For a width of 1000 and 3 columns the cells
    // cover 999, right lies 997 from the left edge, and the last 3 pixels are blacked. This comes
    // before Draw so that it does not erase what the components paint.
    const int right = bitmap.left + columns * (bitmap.Width() / columns) - 2;
    const int bottom = bitmap.top + rows * (bitmap.Height() / rows) - 2;
    target->FillSolidRect(right, bitmap.top, bitmap.right - right, bitmap.Height(), kBlack);
    target->FillSolidRect(bitmap.left, bottom, bitmap.Width(), bitmap.bottom - bottom, kBlack);
    if (draw->index == -1)
        static_cast<IVUI*>(draw->view)->Draw(target);
    else
        draw->view->DrawComponent(draw->index, target);
    return TRUE;
}

} // namespace vwnd

int CVWnd::DrawWindowToDevice(int index, CRect rect)
{
    (void)rect;
    m_deviceDrawIndex = index;
    CDC* window = GetDC();
    if (window == nullptr)
        return 0;
    CRect client;
    GetClientRect(&client);
    vwnd::MonitorDraw draw{this, GetView(), index};
    ::EnumDisplayMonitors(window->GetSafeHdc(), &client, &vwnd::DrawOnMonitor, reinterpret_cast<LPARAM>(&draw));
    ReleaseDC(window);
    return 2;
}

void CVWnd::PresentClientPicture(CDC* window, CDC* picture)
{
    CRect client;
    GetClientRect(&client);
    // The picture is made client-sized, so it is copied from its own origin whatever part of
    // the view this window shows.
    window->BitBlt(0, 0, client.Width(), client.Height(), picture, 0, 0, SRCCOPY);
}

int CVWnd::DrawLoadingProgress()
{
    CRect client;
    GetClientRect(&client);
    CDC* window = GetDC();
    if (window == nullptr)
        return 0;
    {
        // The picture lives in an inner block so that it is destroyed before the window context it
        // was made from is released.
        vwnd::ClientPicture picture(window, client.Width(), client.Height());
        CDC* dc = picture.DC();
        CString text;
        text.Format(m_postProcessing != 0 ? L"Post processing %d%%" : L"Loading %d%%", m_loadingStatus);
        const int height = static_cast<int>(m_resRatio * 15.0);
        // The bar takes the middle third of the window. At a width of 900 and 50 percent it starts
        // at 300, is filled for 150 and outlined for the other 150, up to 600.
        const int x = client.Width() / 3;
        const int filled = static_cast<int>(m_loadingStatus / 100.0 * x);
        const int y = (client.top + client.bottom) / 2 - height;
        const int barHeight = static_cast<int>(m_resRatio * 6.0);
        dc->FillSolidRect(x, y, filled, barHeight, vwnd::kYellow);
        dc->Draw3dRect(x + filled, y, x - filled, barHeight, vwnd::kYellow, vwnd::kYellow);
        // Code page 932 and language id 1041 both stand for Japanese; either one selects the
        // matching character set.
        const BYTE charset = (GetACP() == 932 || GetUserDefaultLangID() == 1041) ? SHIFTJIS_CHARSET : DEFAULT_CHARSET;
        vwnd::DrawCentredText(dc, text, client, height, charset);
        PresentClientPicture(window, dc);
    }
    ReleaseDC(window);
    return 2;
}

int CVWnd::DrawErrorMessage(const CString& text)
{
    CRect client;
    GetClientRect(&client);
    CDC* window = GetDC();
    if (window == nullptr)
        return 0;
    {
        vwnd::ClientPicture picture(window, client.Width(), client.Height());
        vwnd::DrawCentredText(picture.DC(), text, client, static_cast<int>(m_resRatio * 15.0), DEFAULT_CHARSET);
        PresentClientPicture(window, picture.DC());
    }
    ReleaseDC(window);
    return 2;
}

int CVWnd::DrawAutoLayoutMode()
{
    CRect client;
    GetClientRect(&client);
    CDC* window = GetDC();
    if (window == nullptr)
        return 0;
    {
        vwnd::ClientPicture picture(window, client.Width(), client.Height());
        CDC* dc = picture.DC();
        // A fifth of a quadrant's width less a scaled margin: width 200 at ratio 1.0 gives 35.
        // After OnDestroy has emptied the list the plain text height is used.
        const int height = !m_autoLayout.empty() ? m_autoLayout[0].rect.Width() / 5 - static_cast<int>(m_resRatio * 5.0)
                                                 : static_cast<int>(m_resRatio * 15.0);
        CFont font;
        font.CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                        CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, vwnd::kYellow);
        {
            const CSelectedObject fontScope(dc->GetSafeHdc(), font.GetSafeHandle());
            const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
            dc->SetTextColor(vwnd::kYellow);
            dc->SetBkMode(TRANSPARENT);
            for (std::size_t i = 0; i < m_autoLayout.size(); ++i) {
                const CRect r = m_autoLayout[i].rect;
                const bool last = i + 1 == m_autoLayout.size();
                // The centre box is drawn last and filled first, which wipes out the quadrant
                // lines beneath it.
                if (last)
                    dc->FillSolidRect(&r, vwnd::kBlack);
                dc->MoveTo(r.left, r.top);
                dc->LineTo(r.right, r.top);
                dc->LineTo(r.right, r.bottom);
                dc->LineTo(r.left, r.bottom);
                dc->LineTo(r.left, r.top);
                CRect label = r;
                if (!last) {
                    // A quadrant's label goes into the quarter at its outer corner, away from the
                    // centre box. In a 400 by 300 client the top left label starts at (5, 5) and
                    // the bottom right one at (305, 230), each 100 by 75.
                    const int halfW = r.Width() / 2;
                    const int halfH = r.Height() / 2;
                    const bool nearLeft = (r.left - client.left) < (client.right - r.right);
                    const bool nearTop = (r.top - client.top) < (client.bottom - r.bottom);
                    const int left = nearLeft ? r.left + 5 : r.right - halfW + 5;
                    const int top = nearTop ? r.top + 5 : r.bottom - halfH + 5;
                    label = CRect(left, top, left + halfW, top + halfH);
                }
                const CString& text = m_autoLayout[i].label;
                dc->DrawText(text, text.GetLength(), &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            }
        }
        PresentClientPicture(window, dc);
    }
    ReleaseDC(window);
    return 2;
}

void CVWnd::OnPaint()
{
    // Needed although DrawWindow gets its own context: it marks the area as painted, and without
    // it Windows would keep sending paint messages.
    CPaintDC paint(this);
    DrawWindow(-1, CRect());
}

void CVWnd::OnSize(UINT type, int cx, int cy)
{
    (void)type;
    Default();
    // A minimised window reports a size of zero; the last scale and picker rectangles are then
    // kept.
    if (cx <= 0 || cy <= 0)
        return;
    CRect window;
    GetWindowRect(&window);
    m_resRatio = GetResRatio(window.CenterPoint());
    CRect client;
    GetClientRect(&client);
    // Halves are rounded up, so the quadrants leave no uncovered column or row: a width of 401
    // gives two columns of 201.
    const int w = static_cast<int>(client.Width() * 0.5 + 0.5);
    const int g = static_cast<int>(client.Height() * 0.5 + 0.5);
    const int l = client.left;
    const int t = client.top;
    if (m_autoLayout.size() >= 4) {
        m_autoLayout[0].rect = CRect(l, t, l + w, t + g);
        m_autoLayout[1].rect = CRect(l + w, t, l + 2 * w, t + g);
        m_autoLayout[2].rect = CRect(l, t + g, l + w, t + 2 * g);
        m_autoLayout[3].rect = CRect(l + w, t + g, l + 2 * w, t + 2 * g);
    }
    // The centre box has the size of a quadrant and is shifted by half of one. The size tests
    // matter because OnDestroy empties the list.
    if (m_autoLayout.size() == 5)
        m_autoLayout[4].rect = CRect(l + w / 2, t + g / 2, l + w / 2 + w, t + g / 2 + g);
}

void CVWnd::OnDestroy()
{
    {
        vwnd::Lock lock(m_bitmapLock);
        if (m_backBuffer != nullptr)
            ::DeleteObject(m_backBuffer);
        m_backBuffer = nullptr;
        m_bufferRect = CRect();
    }
    // With the list empty, GetAutoLayoutByPoint returns an empty string.
    m_autoLayout.clear();
    Default();
}
