// The process environment of the start-up: MERGE_INI naming the merge.ini found, the plug-in
// folder on PATH once, and the DICOM start's messages.
#include "ShellFixture.h"
#include "Shell/AppFolders.h"
#include "Shell/HostGlobals.h"
#include "Shell/VelornaApp.h"
#include "Shell/XSystemInfo.h"
#include "ui/MessageBoxAnswers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Drives the application object's start-up steps against the real process environment and compares
// what they leave there: the MERGE_INI variable, the DICOM start with its message boxes, and PATH.
// The tests share the host's one global system info, the merge.ini files on disk and a static list
// that the message box hook fills. The table-driven cases therefore put the files in place first,
// then set the variable, and only then start the toolkit, which depends on both.
CXSystemInfo& GlobalInfo()
{
    // The lookup returns an untyped pointer, so it goes through the interface first and then down
    // to the class. A direct cast from void* would skip any base offset adjustment.
    return *static_cast<CXSystemInfo*>(static_cast<IXSystemInfo*>(GetHostGlobalObjectFn(corbant::kGlobalSystemInfo)));
}

std::vector<std::wstring>& Boxes()
{
    static std::vector<std::wstring> boxes;
    return boxes;
}

// Answering IDOK at once lets the code that raised the box carry on without a user.
int RecordBox(LPCWSTR text, LPCWSTR, UINT, void*)
{
    Boxes().push_back(text);
    return IDOK;
}

std::string MergeIni()
{
    const char* value = std::getenv("MERGE_INI");
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    return value != nullptr ? value : "(unset)";
}

TEST(DicomEnvironment, MergeIniNamesTheOneFound)
{
    const std::string own = shelltest::Narrow(pelidor::ConfigFolder()) + "merge.ini";
    const std::string beside = shelltest::Narrow(pelidor::ProgramFolder()) + "merge.ini";
    struct Case {
        bool inConfig, besideProgram;
        std::string expected;
    };
    const Case cases[] = {
        {true, true, own},
        {true, false, own},
        {false, true, beside},
        {false, false, beside},  // named though missing: the toolkit's start reports it
    };
    for (const Case& c : cases) {
        // Both files go before each case, because a leftover would change the choice: in the third
        // case the second case's file in the configuration folder would still win over the one
        // beside the program. Removing a missing file is no error.
        std::filesystem::remove(own);
        std::filesystem::remove(beside);
        if (c.inConfig)
            shelltest::WriteFile(own, "[Parameters]\nTCPIP_LISTEN_PORT = 104\n");
        if (c.besideProgram)
            shelltest::WriteFile(beside, "[Parameters]\nTCPIP_LISTEN_PORT = 104\n");
        EXPECT_EQ(GetVelornaApp()->SetMergeIniVariable(), 1);
        EXPECT_EQ(MergeIni(), c.expected) << c.inConfig << c.besideProgram;
    }
    std::filesystem::remove(beside);
    std::filesystem::remove(own);
}

TEST(DicomEnvironment, StartRegistrationAndTheirMessages)
{
    GlobalInfo().Initialize(L"");
    SetMessageBoxHook(&RecordBox, nullptr);
    const std::string own = shelltest::Narrow(pelidor::ConfigFolder()) + "merge.ini";
    struct Case {
        const char* mergeIni;  // null: no file
        const wchar_t* title;
        int result;
        const wchar_t* box;
        // What the box says of the file beside its first line: its path and why it was refused.
        std::wstring detail;
    };
    const std::wstring path(own.begin(), own.end());
    const Case cases[] = {
        {"[Parameters]\nTCPIP_LISTEN_PORT = 104\n", L"PELIDOR_TEST", 1, nullptr, L""},
        {"[Parameters]\nTCPIP_LISTEN_PORT = 104\n", L"", 1, nullptr, L""},  // no title: the toolkit runs unregistered
        {"[Parameters]\nTCPIP_LISTEN_PORT = 104\n", L"BAD\\TITLE", 0, L"DICOM Registration failed.", L""},
        {nullptr, L"PELIDOR_TEST", 0, L"DICOM Initialization failed.", L"merge.ini cannot be read"},
        // A site's service section named after its class reads; one whose class leads back to
        // itself through another is refused with its line.
        {"[Service CTImageStorage]\nSOP_CLASS = CTImageStorage\n", L"PELIDOR_TEST", 1, nullptr, L""},
        {"[Service A]\nSOP_CLASS = B\n[Service B]\nSOP_CLASS = A\n", L"PELIDOR_TEST", 0,
         L"DICOM Initialization failed.", path + L" is not valid: line 2: "},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(own);
        if (c.mergeIni)
            shelltest::WriteFile(own, c.mergeIni);
        // The variable is chosen from the files present, so this follows the write. The case with
        // a null mergeIni also needs no merge.ini beside the program, since that path is the
        // fallback.
        GetVelornaApp()->SetMergeIniVariable();
        CString title = c.title;
        GlobalInfo().SetInfo(10014, &title, nullptr);
        Boxes().clear();
        EXPECT_EQ(GetVelornaApp()->InitializeDICOMEnv(), c.result) << shelltest::Narrow(title);
        if (c.box == nullptr) {
            EXPECT_TRUE(Boxes().empty()) << shelltest::Narrow(title);
        } else {
            // An assertion rather than an expectation, because the next line indexes the first
            // box.
            ASSERT_EQ(Boxes().size(), 1u) << shelltest::Narrow(title);
            const std::wstring& box = Boxes()[0];
            // rfind with position 0 can match only at the start, so this is a prefix test.
            EXPECT_EQ(box.rfind(c.box, 0), 0u) << shelltest::Narrow(CString(box.c_str()));
            EXPECT_NE(box.find(c.detail), std::wstring::npos) << shelltest::Narrow(CString(box.c_str()));
        }
        GetVelornaApp()->FinalizeDICOMEnv();
        // A second finalisation has nothing left to release.
        GetVelornaApp()->FinalizeDICOMEnv();
    }
    // The hook is process-wide, so it is taken out before other tests run.
    SetMessageBoxHook(nullptr, nullptr);
    std::filesystem::remove(own);
}

TEST(ProcessEnvironment, PluginFolderOnPathOnce)
{
    GlobalInfo().Initialize(L"");
    CString plugin;
    GlobalInfo().GetInfo(10002, &plugin, nullptr);
    const std::string folder = shelltest::Narrow(plugin);
    const char* saved = std::getenv("PATH");
    // Copied because the pointer from getenv may no longer hold once the environment is changed
    // below.
    const std::string keep = saved != nullptr ? saved : "";

    ::unsetenv("PATH");
    EXPECT_EQ(GetVelornaApp()->AddPluginFolderToPath(), 1);
    EXPECT_EQ(std::getenv("PATH"), nullptr);

    ::setenv("PATH", "/usr/bin:/bin", 1);
    EXPECT_EQ(GetVelornaApp()->AddPluginFolderToPath(), 1);
    EXPECT_EQ(std::string(std::getenv("PATH")), folder + ":/usr/bin:/bin");
    EXPECT_EQ(GetVelornaApp()->AddPluginFolderToPath(), 1);
    EXPECT_EQ(std::string(std::getenv("PATH")), folder + ":/usr/bin:/bin");
    ::setenv("PATH", keep.c_str(), 1);
}

} // namespace
