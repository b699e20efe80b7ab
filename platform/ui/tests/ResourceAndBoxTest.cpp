/*
 * Loads string tables and menus from a folder of JSON files, and calls message boxes from threads
 * other than the user-interface one. ModuleFolder writes the JSON, and the first test reads it
 * back by numeric id. In the second test a worker's box needs this thread to keep pumping
 * messages; then AnswerNo, set as hook, answers directly and stores its thread id in g_boxThread,
 * which is read after the join.
 */
#include "ui/Menu.h"
#include "ui/MessageBoxAnswers.h"
#include "ui/MessagePump.h"
#include "ui/ResourceModule.h"
#include "ui/StringTable.h"
#include "ui/User.h"
#include "ui/WinUserConst.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

std::filesystem::path ModuleFolder()
{
    const auto dir = std::filesystem::path(PELIDOR_TEST_TMP) / "Strings";
    // Leftovers of an earlier run are removed first, so the tables hold just what is written
    // below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before a module loads it.
    std::ofstream(dir / "strings.json") << R"({"7": "seven", "8": "a longer text", "x": "ignored"})";
    std::ofstream(dir / "menus.json")
        << R"({"5": [{"text": "&File", "items": [{"text": "&Open", "id": 100}, {"separator": true}]}, {"text": "&Help", "id": 200}]})";
    return dir;
}

// Atomic because the hook writes it on another thread.
std::atomic<Qt::HANDLE> g_boxThread{nullptr};
int AnswerNo(LPCWSTR, LPCWSTR, UINT, void*)
{
    g_boxThread = QThread::currentThreadId();
    return IDNO;
}

} // namespace

TEST(ResourceModules, StringTablesAndMenusOfAModuleFolder)
{
    const auto dir = ModuleFolder();
    // "Name.dll" finds the data folder "Name" beside it.
    HINSTANCE module = AfxLoadResourceModule((dir.wstring() + L".dll").c_str());
    ASSERT_NE(module, nullptr);
    wchar_t buffer[8] = {};
    EXPECT_EQ(LoadStringW(module, 7, buffer, 8), 5);
    EXPECT_STREQ(buffer, L"seven");
    // A buffer of 8 holds 7 characters and the terminating null.
    EXPECT_EQ(LoadStringW(module, 8, buffer, 8), 7);  // cut to the buffer
    EXPECT_STREQ(buffer, L"a longe");
    EXPECT_EQ(LoadStringW(module, 9, buffer, 8), 0);
    const wchar_t* text = nullptr;
    // With size 0 nothing is copied: the address of the stored text is written into the variable,
    // and the returned length says where it ends.
    EXPECT_EQ(LoadStringW(module, 8, reinterpret_cast<LPWSTR>(&text), 0), 13);
    EXPECT_EQ(std::wstring(text, 13), L"a longer text");

    HMENU menu = LoadMenuW(module, MAKEINTRESOURCEW(5));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemCount(menu), 2);
    EXPECT_EQ(GetMenuItemID(menu, 1), 200u);
    HMENU file = GetSubMenu(menu, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(GetMenuItemID(file, 0), 100u);
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    wchar_t name[16] = {};
    EXPECT_EQ(GetMenuStringW(menu, 0, name, 16, MF_BYPOSITION), 5);
    EXPECT_STREQ(name, L"&File");
    EXPECT_EQ(LoadMenuW(module, MAKEINTRESOURCEW(6)), nullptr);
    EXPECT_TRUE(DestroyMenu(menu));
    // The submenu belongs to the menu and is destroyed with it.
    EXPECT_FALSE(IsMenu(file));
}

TEST(MessageBoxes, AWorkerWaitsForTheUserInterfaceThread)
{
    // A window first, so that the user-interface thread exists.
    HWND window = CreateWindowExW(0, L"Static", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    std::atomic<int> answer{0};
    std::thread worker([&] { answer = MessageBoxW(nullptr, L"From a worker", L"Test", MB_YESNO | MB_DEFBUTTON2); });
    // 0 is no button id, so it can mark "not answered yet". Joining without pumping would leave
    // both threads waiting for each other.
    while (answer == 0)
        AfxPumpPendingMessages(nullptr);
    worker.join();
    EXPECT_EQ(answer.load(), IDNO);
    // With a hook the answer comes from the hook, on the calling thread.
    SetMessageBoxHook(&AnswerNo, nullptr);
    std::thread hooked([] { MessageBoxW(nullptr, L"x", nullptr, MB_YESNO); });
    const Qt::HANDLE other = nullptr;
    hooked.join();
    SetMessageBoxHook(nullptr, nullptr);
    EXPECT_NE(g_boxThread.load(), other);
    EXPECT_NE(g_boxThread.load(), QThread::currentThreadId());
    DestroyWindow(window);
}
