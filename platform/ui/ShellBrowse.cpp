/*
 * Gets a folder choice from a hook or from Qt's chooser and returns it as an item-id list, which
 * here is a zero-terminated wide string behind a pointer cast. SHBrowseForFolderW first makes a
 * zero-size window for the caller's callback, whose selection message changes the start folder
 * held in a Session. Ask then obtains the answer, and ILCreateFromPathW turns it into a list.
 */
#include "ui/ShellBrowse.h"

#include "ui/User.h"
#include "ui/WinUserConst.h"
#include "ui/detail/Application.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdlib>
#include <cwchar>
#include <mutex>
#include <string>

namespace shellbrowse_detail {

// The function and its user argument change together under the mutex, so Ask never pairs a new
// hook with an old argument.
struct Hook {
    std::mutex mutex;
    BrowseFolderHook hook = nullptr;
    void* user = nullptr;
};

Hook& TheHook()
{
    static Hook h;
    return h;
}

// Lives on the stack of SHBrowseForFolderW while the window holds a raw pointer to it, so the
// window must go first.
struct Session {
    std::wstring start;
};

LRESULT SessionProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == BFFM_SETSELECTIONW) {
        auto* session = reinterpret_cast<Session*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        // The text is copied, because the callback's string need not outlive the message.
        if (session && wParam && lParam) session->start = reinterpret_cast<LPCWSTR>(lParam);
        return TRUE;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LPCWSTR SessionClass()
{
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &SessionProc;
        wc.lpszClassName = L"PelidorBrowseSession";
        return RegisterClassW(&wc) != 0;
    }();
    (void)registered;
    return L"PelidorBrowseSession";
}

// Valid only for lists made by ILCreateFromPathW, since the cast relies on their layout.
const wchar_t* PathOf(LPCITEMIDLIST list)
{
    return reinterpret_cast<const wchar_t*>(list);
}

// Returns false for Cancel and leaves chosen untouched then. A hook is asked before the platform
// is looked at, so it also answers offscreen.
bool Ask(const BROWSEINFOW& info, const std::wstring& start, std::wstring& chosen)
{
    {
        Hook& h = TheHook();
        std::unique_lock lock(h.mutex);
        if (BrowseFolderHook hook = h.hook) {
            void* user = h.user;
            // The lock is released before the call: std::mutex is not recursive, and a hook that
            // calls SetBrowseFolderHook would deadlock.
            lock.unlock();
            wchar_t buffer[MAX_PATH] = {};
            if (!hook(info.lpszTitle, start.c_str(), buffer, user)) return false;
            chosen = buffer;
            return true;
        }
    }
    const QString platform = QGuiApplication::platformName();
    // Nobody could close a modal dialog on these platforms, so the call would wait forever.
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
    QString root = info.pidlRoot ? QString::fromWCharArray(PathOf(info.pidlRoot)) : QString();
    QString from = start.empty() ? root : QString::fromStdWString(start);
    const QString picked = QFileDialog::getExistingDirectory(nullptr, QString::fromWCharArray(info.lpszTitle ? info.lpszTitle : L""),
                                                             from, QFileDialog::ShowDirsOnly);
    if (picked.isEmpty()) return false;
    chosen = picked.toStdWString();
    return true;
}

} // namespace shellbrowse_detail

void SetBrowseFolderHook(BrowseFolderHook hook, void* user)
{
    auto& h = shellbrowse_detail::TheHook();
    std::lock_guard lock(h.mutex);
    h.hook = hook;
    h.user = user;
}

LPITEMIDLIST SHBrowseForFolderW(BROWSEINFOW* info)
{
    namespace d = shellbrowse_detail;
    if (!info) return nullptr;
    ui::detail::EnsureApplication();
    d::Session session;
    if (info->pidlRoot) session.start = d::PathOf(info->pidlRoot);
    HWND hwnd = CreateWindowExW(0, d::SessionClass(), L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (hwnd) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&session));
        // The callback runs before Ask, so a folder it selects is already in session.start when
        // the dialog opens.
        if (info->lpfn) info->lpfn(hwnd, BFFM_INITIALIZED, 0, info->lParam);
    }
    std::wstring chosen;
    const bool ok = d::Ask(*info, session.start, chosen);
    if (hwnd) DestroyWindow(hwnd);
    if (!ok) return nullptr;
    if (info->pszDisplayName) {
        const std::wstring name = QFileInfo(QString::fromStdWString(chosen)).fileName().toStdWString();
        // wcsncpy writes no terminator when the name fills the count, so the last character is set
        // by hand. The caller's buffer must hold MAX_PATH characters.
        std::wcsncpy(info->pszDisplayName, name.c_str(), MAX_PATH - 1);
        info->pszDisplayName[MAX_PATH - 1] = 0;
    }
    return ILCreateFromPathW(chosen.c_str());
}

BOOL SHGetPathFromIDListW(LPCITEMIDLIST list, LPWSTR path)
{
    if (!list || !path) return FALSE;
    const wchar_t* p = shellbrowse_detail::PathOf(list);
    // The terminator has to fit too, so the longest accepted path has MAX_PATH - 1 characters; a
    // longer one leaves the buffer untouched.
    if (std::wcslen(p) >= MAX_PATH) return FALSE;
    std::wcscpy(path, p);
    return TRUE;
}

LPITEMIDLIST ILCreateFromPathW(LPCWSTR path)
{
    if (!path || !*path) return nullptr;
    const QFileInfo info(QString::fromWCharArray(path));
    if (!info.isDir()) return nullptr;
    // The stored path is absolute and normalised: "/data/x/../y" becomes "/data/y".
    const std::wstring full = QDir::cleanPath(info.absoluteFilePath()).toStdWString();
    // Must come from malloc, because ILFree and CoTaskMemFree release it with free.
    auto* copy = static_cast<wchar_t*>(std::malloc((full.size() + 1) * sizeof(wchar_t)));
    if (!copy) return nullptr;
    std::wmemcpy(copy, full.c_str(), full.size() + 1);
    return reinterpret_cast<LPITEMIDLIST>(copy);
}

void ILFree(LPITEMIDLIST list)
{
    std::free(list);
}

void CoTaskMemFree(void* memory)
{
    std::free(memory);
}
