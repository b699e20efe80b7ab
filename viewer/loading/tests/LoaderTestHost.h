// The host as the loading tests answer it: system information with the keys the loader reads
// (program folder, temporary folder, fast-loading folder, memory limit, shift delay), the site
// profile with its notice, and the memory figures of the machine set per test.
#pragma once

#include "Ambrel/DcmApp.h"
#include "api/host/ObjectIds.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/tests/InfoFromServerFake.h"
#include "api/host/IXSystemInfo.h"
#include "base/MemoryStatus.h"
#include "ui/WinApp.h"
#include "viewer/module/XQuenrrAdarov.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

class LoaderTestSystemInfo : public IXSystemInfo {
public:
    int GetInfo(UINT key, void* out1, void*) override
    {
        if (out1 == nullptr)
            return 1;
        if (const auto text = texts.find(key); text != texts.end())
            *static_cast<CString*>(out1) = text->second;
        return 1;
    }
    int SetInfo(UINT, void*, void*) override { return 1; }
    int GetRunType() override { return 3; }
    double GetMemoryBudget() override { return budget; }
    int IsShiftDelayEnabled() override { return shiftDelay.load(); }

    std::map<UINT, CString> texts;
    double budget = 64.0;
    std::atomic<int> shiftDelay{0};
};

using LoaderTestSiteProfile = InfoFromServerFake;

// The program object of the loading tests: the one already made, else one kept for the run.
inline CWinApp* LoadingTestApp()
{
    if (AfxGetApp() == nullptr) {
        static CWinApp app(L"Halvex loading tests");
    }
    return AfxGetApp();
}

// Machine figures: total and available physical memory, available virtual space, private
// bytes; every allocation decision reads them.
inline void SetMachineMemory(unsigned long long totalPhys, unsigned long long availPhys,
                             unsigned long long availVirtual = 1ull << 46, unsigned long long privateBytes = 0)
{
    MEMORYSTATUSEX status;
    status.ullTotalPhys = totalPhys;
    status.ullAvailPhys = availPhys;
    status.ullTotalVirtual = 1ull << 47;
    status.ullAvailVirtual = availVirtual;
    PROCESS_MEMORY_COUNTERS_EX counters;
    counters.PagefileUsage = privateBytes;
    memorystatus::SetMemoryStatusOverride(&status, &counters);
}

// Pages of size bytes, and those of a block that are resident now, as the kernel reports them.
inline std::size_t PagesOf(std::size_t size)
{
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return (size + page - 1) / page;
}

inline std::size_t ResidentPages(const void* block, std::size_t size)
{
    std::vector<unsigned char> states(PagesOf(size));
    if (::mincore(const_cast<void*>(block), size, states.data()) != 0)
        return 0;
    return static_cast<std::size_t>(std::count_if(states.begin(), states.end(), [](unsigned char s) { return (s & 1) != 0; }));
}

// The host lookup as the viewer module forwards it, answering from the test's tables.
struct LoaderTestLookup : CXQuenrrAdarov {
    static std::map<UINT, void*>& Objects()
    {
        static std::map<UINT, void*> objects;
        return objects;
    }
    static void* Find(UINT id)
    {
        const auto found = Objects().find(id);
        return found == Objects().end() ? nullptr : found->second;
    }
    static void Install(bool on) { SetGlobalObjectToAPI(on ? &Find : nullptr); }
};

// One test's host: a private folder as program and temporary folder, lookups installed.
class LoaderTestHost {
public:
    explicit LoaderTestHost(const std::string& name)
    {
        folder = std::filesystem::temp_directory_path() / ("pelidor-loading-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "tmp");
        const CString base = CString(folder.wstring().c_str()) + L"/";
        info.texts[corbant::kSystemInfoProgramFolder] = base;
        info.texts[corbant::kSystemInfoTempFolder] = base + L"tmp/";
        info.texts[10013] = base;
        lookups.SetGlobal(corbant::kGlobalSystemInfo, &info);
        lookups.SetGlobal(corbant::kGlobalInfoFromServer, &profile);
        LoaderTestLookup::Objects() = {{corbant::kGlobalSystemInfo, &info}, {corbant::kGlobalInfoFromServer, &profile}};
        LoaderTestLookup::Install(true);
        // The module hands the imaging library its own lookups; the test's tables answer.
        lookups.Reinstall();
    }
    ~LoaderTestHost()
    {
        LoaderTestLookup::Install(false);
        LoaderTestLookup::Objects().clear();
        if (m_dicomStarted) {
            m_app.Release();
            CDcmApp::DcmExit();
        }
        memorystatus::ClearMemoryStatusOverride();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    LoaderTestHost(const LoaderTestHost&) = delete;
    LoaderTestHost& operator=(const LoaderTestHost&) = delete;

    // Starts the DICOM toolkit with one application as global object 1000.
    bool StartDicom()
    {
        if (!m_dicomStarted) {
            m_dicomStarted = CDcmApp::DcmInit() == DCM_SUCCESS && m_app.Register(L"LOADER_TEST") == DCM_SUCCESS;
            lookups.SetGlobal(corbant::kGlobalDcmApp, &m_app);
            LoaderTestLookup::Objects()[corbant::kGlobalDcmApp] = &m_app;
        }
        return m_dicomStarted;
    }
    // Further host objects for both lookups.
    void SetGlobal(UINT id, void* object)
    {
        lookups.SetGlobal(static_cast<int>(id), object);
        LoaderTestLookup::Objects()[id] = object;
    }

    std::filesystem::path folder;
    LoaderTestSystemInfo info;
    LoaderTestSiteProfile profile;
    ScopedLookups lookups;

private:
    CDcmApp m_app;
    bool m_dicomStarted = false;
};
