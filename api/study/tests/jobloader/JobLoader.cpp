// A stand-in job loader for the study's tests: a top-level window titled "Jobs" that writes
// each request it receives (the two atoms' texts) as a line of received.txt beside itself and
// answers 1 (failure) for a job whose text holds "fail" and 2 for one that holds "busy"; for one
// that holds "hang" it answers only after eight seconds. It takes download and upload requests
// alike and ends after a minute.
#include "ui/Atom.h"
#include "ui/MessageBus.h"
#include "ui/User.h"

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace jobloader {

std::string g_log;
UINT g_request = 0;
UINT g_upload = 0;

std::string Narrow(const CString& text)
{
    const std::wstring wide = text.str();
    return std::string(wide.begin(), wide.end());
}

CString TakeAtom(WPARAM atom)
{
    CString text;
    GlobalGetAtomText(static_cast<ATOM>(atom), text);
    GlobalDeleteAtom(static_cast<ATOM>(atom));
    return text;
}

LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if ((message == g_request && g_request != 0) || (message == g_upload && g_upload != 0)) {
        const CString info = TakeAtom(wParam);
        const CString second = TakeAtom(static_cast<WPARAM>(lParam));
        std::ofstream(g_log, std::ios::app) << Narrow(info) << "|" << Narrow(second) << "\n";
        if (info.Find(L"hang") >= 0)
            std::this_thread::sleep_for(std::chrono::seconds(8));
        return info.Find(L"fail") >= 0 ? 1 : (info.Find(L"busy") >= 0 ? 2 : 0);
    }
    if (message == WM_TIMER) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace jobloader

int main(int, char** argv)
{
    const std::string self = argv[0];
    jobloader::g_log = self.substr(0, self.find_last_of('/') + 1) + "received.txt";
    jobloader::g_request = RegisterWindowMessageW(L"OZV_REQUEST_DOWNLOAD_JOB");
    jobloader::g_upload = RegisterWindowMessageW(L"OZV_REQUEST_UPLOAD_JOB");
    WNDCLASSW wc{};
    wc.lpfnWndProc = jobloader::Proc;
    wc.lpszClassName = L"JobLoaderStandIn";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, L"JobLoaderStandIn", L"Jobs", WS_POPUP, 0, 0, 40, 20, nullptr, nullptr, nullptr,
                                  nullptr);
    if (window == nullptr || !BusStartListening())
        return 1;
    ShowWindow(window, SW_SHOW);
    SetTimer(window, 1, 60000, nullptr);
    const int code = AfxRunMessageLoop();
    BusStopListening();
    return code;
}
