// Tabs with one page each, and the private clipboard format: the block read by a second
// process (its bytes checked by a Python reader), ids resolved only in this process.
#include "TestSupport.h"
#include "XDisplayProbe.h"

#include "Ylvane/XOleDataSource.h"
#include "Ylvane/XTabCtrl.h"
#include "ui/WinApp.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

extern char** environ;

namespace tab_and_data_source_test {

using ylvane_test::PumpUntil;
using ylvane_test::Settle;

class CHost : public CWnd {
public:
    CHost() { CreateEx(0, L"AfxWnd", L"Host", WS_POPUP | WS_VISIBLE, 40, 40, 400, 300, nullptr, nullptr); }
};

CWnd* MakePage(CWnd& parent)
{
    auto* page = new CWnd;
    page->CreateEx(0, L"AfxWnd", L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, parent.m_hWnd, nullptr);
    return page;
}

TEST(XTabCtrl, PagesFollowTheirTabsByName)
{
    CHost host;
    CXTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 210), &host, 700));
    CWnd* first = MakePage(host);
    CWnd* second = MakePage(host);
    EXPECT_EQ(tabs.AddItem(L"A", first), 0);
    EXPECT_EQ(tabs.AddItem(L" A ", second), 1);
    EXPECT_FALSE(first->IsWindowVisible());
    // Both by name find the first; trimming applies to the look-up of pages only.
    EXPECT_EQ(tabs.GetItemWnd(CString(L"A")), first);
    EXPECT_EQ(tabs.SetCurItem(CString(L"A")), 1);
    EXPECT_EQ(tabs.GetCurSel(), 0);
    EXPECT_TRUE(first->IsWindowVisible());
    EXPECT_FALSE(second->IsWindowVisible());
    EXPECT_EQ(tabs.SetCurItem(CString(L"missing")), 1);
    EXPECT_EQ(tabs.GetItemWnd(5), nullptr);
    EXPECT_EQ(tabs.GetItemWnd(CString(L"missing")), nullptr);
    // The page area: the frame below the tabs, 5 pixels in.
    tabs.Reposition(-1);
    CRect frame = tabs.GetFrameRect(), page;
    first->GetWindowRect(&page);
    host.ScreenToClient(&page);
    frame.DeflateRect(5, 5);
    EXPECT_EQ(page, frame);
    // Removing the blank-padded name removes the second tab and destroys its page.
    const HWND secondWindow = second->m_hWnd;
    EXPECT_EQ(tabs.RemoveItem(L" A "), 1);
    EXPECT_EQ(tabs.GetItemCount(), 1);
    EXPECT_EQ(tabs.GetPageCount(), 1);
    EXPECT_FALSE(::IsWindow(secondWindow));
    EXPECT_EQ(tabs.RemoveItem(L"nothing"), 1);
    EXPECT_EQ(tabs.GetItemCount(), 1);
    tabs.DestroyWindow();
    EXPECT_EQ(tabs.GetPageCount(), 0);
}

// Pages made as the control's own children or as its parent's lie in the same place on screen,
// the frame below the tabs 5 pixels in, wherever the control stands in its parent.
TEST(XTabCtrl, PagesLieInTheFrameWhoeverTheirParent)
{
    CHost host;
    CXTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(30, 120, 230, 290), &host, 700));
    CWnd* own = MakePage(tabs);
    CWnd* beside = MakePage(host);
    tabs.AddItem(L"Own", own);
    tabs.AddItem(L"Beside", beside);
    tabs.Reposition(-1);
    CRect frame = tabs.GetFrameRect();
    frame.DeflateRect(5, 5);
    host.ClientToScreen(&frame);
    for (CWnd* page : {own, beside}) {
        CRect placed;
        page->GetWindowRect(&placed);
        EXPECT_EQ(placed, frame);
    }
    tabs.DestroyWindow();
}

TEST(XOleDataSource, IdsStandForObjectsOfThisProcessOnly)
{
    int a = 0, b = 0;
    const DWORD ida = CXOleDataSource::IdOf(&a);
    EXPECT_NE(ida, 0u);
    EXPECT_EQ(CXOleDataSource::IdOf(&a), ida);
    EXPECT_NE(CXOleDataSource::IdOf(&b), ida);
    EXPECT_EQ(CXOleDataSource::IdOf(nullptr), 0u);
    EXPECT_EQ(CXOleDataSource::PointerOf(ida), &a);
    EXPECT_EQ(CXOleDataSource::PointerOf(0), nullptr);
    EXPECT_EQ(CXOleDataSource::PointerOf(0x7FFFFFFF), nullptr);
    EXPECT_NE(CXOleDataSource::GetClipboardFormat(), 0u);
}

// The second process: reads the private format from the clipboard into a file.
int DumpClipboard(const char* path)
{
    COleDataObject data;
    data.AttachClipboard();
    const auto format = static_cast<CLIPFORMAT>(CXOleDataSource::GetClipboardFormat());
    PumpUntil([&] { return data.IsDataAvailable(format) != FALSE; });
    HGLOBAL block = data.GetGlobalData(static_cast<CLIPFORMAT>(CXOleDataSource::GetClipboardFormat()));
    if (!block) return 1;
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(GlobalLock(block)), static_cast<std::streamsize>(GlobalSize(block)));
    GlobalUnlock(block);
    // An id read in another process resolves to nothing there.
    DWORD id = 0;
    std::memcpy(&id, GlobalLock(block), 4);
    GlobalUnlock(block);
    GlobalFree(block);
    return CXOleDataSource::Resolve(id, data) == nullptr ? 0 : 2;
}

TEST(XOleDataSource, ASecondProcessReadsTheClipboardBlock)
{
    if (const char* dump = std::getenv("YLVANE_CLIP_DUMP")) {
        EXPECT_EQ(DumpClipboard(dump), 0);
        return;
    }
    if (!ylvane_test::UnderXvfb()) return ylvane_test::RunCurrentTestUnderXvfb();
    CHost host;
    int folder = 0;
    CStringArray texts;
    texts.Add(L"Chest");
    texts.Add(L"Knee \u00e9");
    CXOleDataSource source;
    ASSERT_EQ(source.CacheGlobalDataEx(&folder, texts), 1);
    source.SetClipboard();
    Settle(50);
    // In this process the id resolves through the clipboard's data.
    COleDataObject here;
    here.AttachClipboard();
    EXPECT_EQ(CXOleDataSource::Resolve(CXOleDataSource::IdOf(&folder), here), &folder);

    const std::string file = (ylvane_test::ScratchDir("clipboard") / "block.bin").string();
    std::filesystem::remove(file);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string filter = "--gtest_filter=XOleDataSource.ASecondProcessReadsTheClipboardBlock";
    const std::string dumpVar = "YLVANE_CLIP_DUMP=" + file;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back(dumpVar);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string selfArg = self, filterArg = filter;
    char* argv[] = {selfArg.data(), filterArg.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    int status = -1;
    // This process owns the clipboard: it answers the reader while it waits.
    PumpUntil([&] { return waitpid(child, &status, WNOHANG) == child; });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const DWORD id = CXOleDataSource::IdOf(&folder);
    const std::string script = "import struct\n"
                               "b = open('" + file + "', 'rb').read()\n"
                               "ident, one, count = struct.unpack_from('<IiH', b, 0)\n"
                               "at = 10\n"
                               "texts = []\n"
                               "for _ in range(count):\n"
                               "    assert b[at] == 0xFF and struct.unpack_from('<H', b, at + 1)[0] == 0xFFFE\n"
                               "    n = b[at + 3]; at += 4\n"
                               "    texts.append(b[at:at + 2 * n].decode('utf-16-le')); at += 2 * n\n"
                               "print(ident, one, count, '|'.join(texts).encode('unicode_escape').decode(), len(b) - at)\n";
    const std::string out = ylvane_test::RunPython("clipboard_block", script);
    EXPECT_EQ(out, std::to_string(id) + " 1 2 Chest|Knee \\xe9 0\n");
}

} // namespace tab_and_data_source_test
