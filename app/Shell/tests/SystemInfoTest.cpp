// The system information's keys as tables, and the lock under eight threads.
#include "ShellFixture.h"
#include "Shell/HostGlobals.h"
#include "Shell/XMachineProbes.h"
#include "Shell/XSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "testkit/ui/Pump.h"
#include "ui/Joystick.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <thread>

namespace {

// Checks the system information's numeric keys, mostly on the one process-wide object, which is
// initialised with a fixed command line the first time it is asked for and never again. Values set
// by one test therefore stay for the next: the start-up test expects "doctor" and the default AE
// title, so it has to run before the tests that overwrite them. The tests for outside programs and
// for the foot switch build an object of their own, since they need a fresh start or a
// destruction.
CXSystemInfo& Info()
{
    static bool initialised = false;
    auto* info = static_cast<CXSystemInfo*>(static_cast<IXSystemInfo*>(GetHostGlobalObjectFn(corbant::kGlobalSystemInfo)));
    if (!initialised) {
        info->Initialize(L"/us:doctor /op:\"open 1\" /sw:2 \"/media/disc one\"");
        initialised = true;
    }
    return *info;
}

// The text put in beforehand comes back when a key writes nothing, which tells an unknown key
// apart from one whose value is empty.
CString Text(UINT key)
{
    CString value = L"unchanged";
    Info().GetInfo(key, &value, nullptr);
    return value;
}

// Works like Text with a number that no key here is expected to hold. It suits only keys that fill
// an int.
int Int(UINT key)
{
    int value = -12345;
    Info().GetInfo(key, &value, nullptr);
    return value;
}

TEST(SystemInfo, StartUpValuesAndFolders)
{
    const std::string tmp = shelltest::TmpDir();
    struct Case {
        UINT key;
        std::string expected;
    };
    // The user and the open parameter come from the command line given in Info. The quotes inside
    // /op:"open 1" keep the blank in the value and are themselves dropped.
    const Case cases[] = {
        {10004, "doctor"},
        {10016, "open 1"},
        {10013, tmp + "/config/pelidor/Common/"},
        {10011, tmp + "/cache/pelidor/Cache/"},
        {10061, tmp + "/data/pelidor/Results/"},
        {10070, tmp + "/data/pelidor/Export"},
        {10077, tmp + "/data/pelidor/Dump/"},
        {10017, tmp + "/data/pelidor/SAVED IMAGES/"},
        {10005, tmp + "/tmp/pelidor-" + std::to_string(getuid()) + "/"},
        {10014, "Tessarin_PACS"},
        {10022, "none"},
        {10055, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shelltest::Narrow(Text(c.key)), c.expected) << c.key;
    for (UINT made : {10013u, 10061u, 10070u, 10077u, 10005u})
        EXPECT_TRUE(std::filesystem::is_directory(shelltest::Narrow(Text(made)))) << made;
    // The folder was given without a closing slash, and one is added.
    EXPECT_EQ(Info().GetMediumFolder(), L"/media/disc one/");
    EXPECT_EQ(Int(10067), 2);
    EXPECT_EQ(Int(10008), 13);
    EXPECT_EQ(Int(10060), -1);
    EXPECT_EQ(Int(10038), 1);
    EXPECT_GE(Int(10001), 1);
    CString folder = Text(10000);
    // The plug-in folder is the program folder with "Plugin/" put directly behind it, so the
    // program folder itself must end in a slash.
    EXPECT_EQ(Text(10002), folder + L"Plugin/");
}

TEST(SystemInfo, UnknownAndReadOnlyKeysChangeNothing)
{
    for (UINT key : {10020u, 10040u, 10099u, 9999u})
        EXPECT_EQ(Text(key), L"unchanged") << key;
    const CString folder = Text(10000);
    CString other = L"/elsewhere/";
    // The call returns 1 although nothing is stored, so a caller can't tell from the result that
    // the key is read-only; only reading it back shows that.
    EXPECT_EQ(Info().SetInfo(10000, &other, nullptr), 1);
    EXPECT_EQ(Text(10000), folder);
    EXPECT_EQ(Info().SetInfo(10055, &other, nullptr), 1);
    EXPECT_EQ(Text(10055), L"");
}

TEST(SystemInfo, StoredValuesRoundTrip)
{
    CString title = L"MY_AE";
    Info().SetInfo(10014, &title, nullptr);
    EXPECT_EQ(Text(10014), L"MY_AE");
    int value = 7;
    Info().SetInfo(10062, &value, nullptr);
    EXPECT_EQ(Int(10062), 7);
    short language = 10, sub = 3;
    Info().SetInfo(10053, &language, &sub);
    short l = 0, s = 0;
    Info().GetInfo(10053, &l, &s);
    EXPECT_EQ(l, 10);
    EXPECT_EQ(s, 3);
    // A text is stored first, so that an empty one has something to replace. If empty input were
    // ignored, "x" would still be there.
    CString keep = L"x";
    Info().SetInfo(10081, &keep, nullptr);
    CString empty;
    Info().SetInfo(10081, &empty, nullptr);
    EXPECT_EQ(Text(10081), L"");
}

TEST(SystemInfo, EightThreadsReadAndWrite)
{
    std::atomic<int> torn{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t, &torn] {
            for (int i = 0; i < 500; ++i) {
                CString mine;
                // Another thread may write between this thread's write and its read, so a thread
                // can't expect its own text back. It can expect some whole value, and all of them
                // begin with "user-". The earlier user name never shows up, as each thread writes
                // before it reads.
                mine.Format(L"user-%d-%d", t, i);
                Info().SetInfo(10004, &mine, nullptr);
                CString read;
                Info().GetInfo(10004, &read, nullptr);
                if (read.Left(5) != L"user-")
                    ++torn;
                // The number is not compared; this pair of calls adds traffic on a second key
                // while the texts are exchanged.
                int n = i;
                Info().SetInfo(10072, &n, nullptr);
                Info().GetInfo(10072, &n, nullptr);
            }
        });
    // The threads hold a reference to the local counter, so they must have ended before it is read
    // and before it goes out of scope.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(torn, 0);
}

TEST(SystemInfo, OutsideProgramsAndTheirSettingsAtStartUp)
{
    namespace fs = std::filesystem;
    const fs::path common = fs::path(shelltest::TmpDir()) / "config/pelidor/Common";
    const fs::path qmass = fs::path(shelltest::TmpDir()) / "qmass-data";
    fs::create_directories(common);
    // Two folders of the same kind, of which only the first is recorded below; the second shows
    // that clearing keeps to the record.
    fs::create_directories(qmass / "1.2.840.5");
    fs::create_directories(qmass / "1.2.840.6");
    shelltest::WriteFile((common / "CustomExport.ini").string(), "[CUSTOM_EXPORT]\nPATH=/exports/site\n");
    shelltest::WriteFile((common / "MEDIS_MRCardiac.ini").string(),
                         "[QMASS]\nINSTALL_PATH=/opt/qmass\nTEMP_PATH=" + qmass.string() +
                             "\n[QFLOW]\nINSTALL_PATH=/opt/qflow\nTEMP_PATH=/data/qflow\n");
    ASSERT_TRUE(machine_probes::RecordHandOverFolder(machine_probes::HandOverRecordFile(),
                                                     CString((qmass / "1.2.840.5").string().c_str()),
                                                     {CString(qmass.string().c_str())}));
    // The settings files and the record must be in place before this object starts. The shared
    // object can't be used, as it initialises only once.
    CXSystemInfo info;
    info.Initialize(L"/us:doctor");
    auto text = [&info](UINT key) {
        CString value = L"unchanged";
        info.GetInfo(key, &value, nullptr);
        return shelltest::Narrow(value);
    };
    EXPECT_EQ(text(10041), "/exports/site");
    EXPECT_EQ(text(10046), "/opt/qmass");
    EXPECT_EQ(text(10045), qmass.string());
    EXPECT_EQ(text(10048), "/opt/qflow");
    EXPECT_EQ(text(10047), "/data/qflow");
    int complete = 0;
    info.GetInfo(10044, &complete, nullptr);
    EXPECT_EQ(complete, 1);
    // The recorded hand-over went; what the cardiac program keeps there stays.
    EXPECT_FALSE(fs::exists(qmass / "1.2.840.5"));
    EXPECT_TRUE(fs::exists(qmass / "1.2.840.6"));
    // No EKG viewer or tele-consultation program installed beside this one.
    EXPECT_EQ(text(10042), "");
    EXPECT_EQ(text(10051), "");
    EXPECT_NE(text(10043), "");
    EXPECT_EQ(text(10050), "") << "no planning program in the machine registry";
    EXPECT_EQ(text(10052), "");
    fs::create_directories(qmass / "peer");
    // This file is written after Initialize, and the same key was empty just before, so the path
    // can't come from a value kept at the start.
    shelltest::WriteFile((qmass / "peer/a").string(), "x");
    shelltest::WriteFile((common / "PeerVue.ini").string(), "[INTEGRATION]\nPATH=" + (qmass / "peer").string() + "\n");
    EXPECT_EQ(text(10052), (qmass / "peer").string() + "/") << "read at each call";
    // The folder the user chooses is kept for the next start.
    CString chosen = L"/exports/other";
    info.SetInfo(10041, &chosen, nullptr);
    EXPECT_NE(shelltest::ReadFile((common / "CustomExport.ini").string()).find("PATH=/exports/other"), std::string::npos);
    // The configuration folder is shared with other tests, which would otherwise start with these
    // programs configured.
    for (const char* made : {"CustomExport.ini", "MEDIS_MRCardiac.ini", "PeerVue.ini"})
        fs::remove(common / made);
    fs::remove_all(qmass);
}

LRESULT FootSwitchWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST(SystemInfo, FootSwitchIsTheFirstJoystickCapturedForTheWindow)
{
    namespace fs = std::filesystem;
    const fs::path devices = fs::path(shelltest::TmpDir()) / "joysticks";
    // Emptied first so that no js0 of an earlier run is found while the test expects no joystick.
    fs::remove_all(devices);
    fs::create_directories(devices);
    ::setenv("PELIDOR_JOYSTICK_FOLDER", devices.c_str(), 1);
    WNDCLASSW wc{};
    wc.lpfnWndProc = FootSwitchWindowProc;
    wc.lpszClassName = L"FootSwitchTestWindow";
    RegisterClassW(&wc);
    const HWND window = CreateWindowExW(0, L"FootSwitchTestWindow", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                        nullptr, nullptr);
    {
        // The inner block ends the object's life before the last check, which needs its destructor
        // to have run.
        CXSystemInfo info;
        EXPECT_EQ(info.SetFootSwitchCapture(0, window), 0) << "nothing to release";
        EXPECT_EQ(info.SetFootSwitchCapture(1, nullptr), 0);
        EXPECT_EQ(info.SetFootSwitchCapture(1, window), 0) << "no joystick yet";
        // A failed capture still leaves the switch marked as wanted, apart from whether it is
        // captured.
        EXPECT_EQ(info.m_bFootSwitchEnabled, 1) << "the timer tries again";
        // A named pipe takes the place of the joystick's device node, so no hardware is needed.
        ASSERT_EQ(::mkfifo((devices / "js0").c_str(), 0600), 0);
        // On Linux, opening a pipe for both reading and writing does not wait for another end, and
        // it keeps a writer open so that a reader meets no end of file.
        const int writer = ::open((devices / "js0").c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(writer, 0);
        EXPECT_EQ(info.SetFootSwitchCapture(1, window), 1);
        EXPECT_EQ(info.m_bFootSwitchCaptured, 1);
        EXPECT_EQ(info.SetFootSwitchCapture(1, window), 1) << "the timer's next try keeps it";
        EXPECT_EQ(info.SetFootSwitchCapture(0, window), 0);
        EXPECT_EQ(info.m_bFootSwitchCaptured, 0);
        // This capture can succeed only if the object has let go. It is released again at once, or
        // the object's next capture would find the joystick taken.
        EXPECT_EQ(joySetCapture(window, JOYSTICKID1, 0, FALSE), JOYERR_NOERROR) << "released for others";
        EXPECT_EQ(joyReleaseCapture(JOYSTICKID1), JOYERR_NOERROR);
        // Left captured on purpose, so that the destructor has something to release.
        EXPECT_EQ(info.SetFootSwitchCapture(1, window), 1);
        ::close(writer);
    }
    EXPECT_EQ(joyReleaseCapture(JOYSTICKID1), MMSYSERR_INVALPARAM) << "the destruction released it";
    ::unsetenv("PELIDOR_JOYSTICK_FOLDER");
    DestroyWindow(window);
    fs::remove_all(devices);
}

} // namespace
