#include "Shell/SplashWnd.h"

#include "Shell/AppFolders.h"
#include "Shell/VCustomProgress.h"
#include "base/CodePage.h"
#include "base/CurrentDirectory.h"
#include "codecs/JpegDecoder.h"
#include "ui/DC.h"
#include "ui/MessagePump.h"
#include "ui/PaintDC.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"
#include "ui/WinMessages.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace splash_wnd {

constexpr wchar_t kPicture[] = L"StartLogo.jpg";
constexpr size_t kLargestPicture = 64u << 20;

std::vector<std::uint8_t> ReadBytes(const CString& path)
{
    const std::string name = base::ToNarrow(std::wstring_view(path.GetString(), path.GetLength()), CP_UTF8);
    std::ifstream in(name, std::ios::binary);
    if (!in)
        return {};
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size <= 0 || static_cast<size_t>(size) > kLargestPicture)
        return {};
    in.seekg(0);
    std::vector<std::uint8_t> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    return in ? bytes : std::vector<std::uint8_t>();
}

// 32-bit rows, top first, blue-green-red-unused, as a device bitmap holds them.
std::vector<std::uint8_t> ToDeviceRows(const std::vector<std::uint8_t>& samples, int width, int height, int components)
{
    std::vector<std::uint8_t> rows(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0, n = static_cast<size_t>(width) * static_cast<size_t>(height); i < n; ++i) {
        const std::uint8_t* in = &samples[i * static_cast<size_t>(components)];
        std::uint8_t* out = &rows[i * 4];
        out[0] = components == 3 ? in[2] : in[0];
        out[1] = components == 3 ? in[1] : in[0];
        out[2] = in[0];
        out[3] = 0xFF;
    }
    return rows;
}

} // namespace splash_wnd

CSplashWnd::CSplashWnd(CString folder) : m_strFolder(std::move(folder)) {}

CSplashWnd::~CSplashWnd()
{
    if (GetSafeHwnd() != nullptr)
        CloseSplash();
}

bool CSplashWnd::LoadPicture(const CString& path)
{
    const std::vector<std::uint8_t> bytes = splash_wnd::ReadBytes(path);
    if (bytes.empty())
        return false;
    codecs::JpegDecoder decoder;
    if (decoder.Open(bytes.data(), bytes.size()) != codecs::CodecStatus::Ok)
        return false;
    const codecs::JpegHeader& header = decoder.Header();
    const int components = decoder.OutputComponents();
    if (header.precision != 8 || (components != 1 && components != 3) || header.width <= 0 || header.height <= 0)
        return false;
    std::vector<std::uint8_t> samples(decoder.OutputLength(1));
    std::size_t written = 0;
    if (decoder.Decode(samples.data(), samples.size(), 1, written) != codecs::CodecStatus::Ok)
        return false;
    const std::vector<std::uint8_t> rows = splash_wnd::ToDeviceRows(samples, header.width, header.height, components);
    if (!m_bitmap.CreateBitmap(header.width, header.height, 1, 32, rows.data()))
        return false;
    m_nWidth = header.width;
    m_nHeight = header.height;
    return true;
}

BOOL CSplashWnd::Create(CWnd* parent)
{
    const CString folder = m_strFolder.IsEmpty() ? pelidor::ProgramFolder() : m_strFolder;
    SetCurrentDirectoryW(folder);
    if (m_bitmap.GetSafeHandle() == nullptr && !LoadPicture(folder + splash_wnd::kPicture))
        return FALSE;
    LPCWSTR windowClass = AfxRegisterWndClass(0, LoadCursorW(nullptr, IDC_ARROW), nullptr, nullptr);
    return CreateEx(0, windowClass, L"", WS_POPUP | WS_VISIBLE, 0, 0, m_nWidth, m_nHeight + kBarHeight,
                    parent != nullptr ? parent->GetSafeHwnd() : nullptr, nullptr);
}

int CSplashWnd::OnCreateSplash()
{
    CenterWindow();
    auto bar = std::make_unique<CVCustomProgress>();
    CRect client;
    GetClientRect(&client);
    const CRect place(0, client.bottom - kBarHeight, client.right, client.bottom);
    if (bar->Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, place, this, kBarId))
        m_pProgress = std::move(bar);
    return 0;
}

void CSplashWnd::DrawPicture(CDC& dc)
{
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    const CSelectedObject bitmapScope(memory.GetSafeHdc(), m_bitmap.GetSafeHandle());
    dc.BitBlt(0, 0, m_nWidth, m_nHeight, &memory, 0, 0, SRCCOPY);
}

void CSplashWnd::UpdateProgress(int step, const CString& text)
{
    if (GetSafeHwnd() == nullptr)
        return;
    if (CDC* dc = GetDC()) {
        DrawPicture(*dc);
        ReleaseDC(dc);
    }
    if (m_pProgress)
        m_pProgress->StepIt(step, text, 1);
    // No message loop runs yet: let what was drawn reach the screen now.
    AfxPumpPendingMessages();
}

int CSplashWnd::GetProgress() const { return m_pProgress ? m_pProgress->GetPos() : 0; }

BOOL CSplashWnd::CloseSplash()
{
    if (m_pProgress) {
        if (m_pProgress->GetSafeHwnd() != nullptr)
            m_pProgress->DestroyWindow();
        m_pProgress.reset();
    }
    return GetSafeHwnd() != nullptr ? DestroyWindow() : FALSE;
}

LRESULT CSplashWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        if (CWnd::WindowProc(message, wParam, lParam) == -1)
            return -1;
        return OnCreateSplash();
    case WM_PAINT: {
        CPaintDC dc(this);
        DrawPicture(dc);
        return 0;
    }
    default: return CWnd::WindowProc(message, wParam, lParam);
    }
}
