// The latest final structured report of the active study, opened in the report manager
// program. The file is copied first, so that the program never reads the medium or the
// archive's copy in place; the copy goes into a folder of its own that only this user may
// enter, named by the report's UID, and the folders go when the processor does.
#include "viewer/actions/VSysHotKeyActionProcessor.h"

#include "Ylvane/XTime.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/study/VKeptPresentationStates.h"
#include "base/NewFile.h"
#include "base/PrivateFolder.h"
#include "base/StartedProcess.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/module/ViewerMLSupport.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace sys_hotkey_report {

constexpr UINT kNoReportText = 1203;
constexpr int kMediumOpenType = 3;
// The copied report is the user's alone.
constexpr DWORD kOwnerReadWrite = 0600;

CString SystemInfoText(int key)
{
    CString text;
    if (auto* info = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo))
        info->GetInfo(key, &text, nullptr);
    return text;
}

bool IsFinalReport(const CVDataInstanceInfo& instance)
{
    return instance.GetCompleteStat().CompareNoCase(L"C") == 0 && instance.GetVerifyStat().CompareNoCase(L"V") == 0;
}

CXTime ReportTime(const CVDataInstanceInfo& instance)
{
    return CXTime(instance.GetReportDttm(), 1, 1, 0);
}

// Of reports with equal times the last one walked wins.
CVDataInstanceInfo* LatestFinalReport(const CVDataStudyInfo& study)
{
    CVDataInstanceInfo* chosen = nullptr;
    for (int s = 0; s < study.GetNumOfSRSeries(); ++s) {
        CVDataSeriesInfo* series = study.GetSRSeriesInfoByIndex(s);
        for (int i = 0; series != nullptr && i < series->GetInstanceCount(); ++i) {
            CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
            if (instance == nullptr || !IsFinalReport(*instance))
                continue;
            if (chosen != nullptr && ReportTime(*chosen) > ReportTime(*instance))
                continue;
            chosen = instance;
            ZeltoTraceEx(L"[ SR ]Latest : %s, %s\n", static_cast<LPCWSTR>(instance->GetReportDttm()),
                         static_cast<LPCWSTR>(instance->GetSOPInstanceUID()));
        }
    }
    return chosen;
}

bool ReadWholeFile(const CString& path, std::vector<char>& bytes)
{
    std::error_code error;
    const std::filesystem::path file(path.str());
    if (path.IsEmpty() || !std::filesystem::is_regular_file(file, error))
        return false;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace sys_hotkey_report

CString CVSysHotKeyActionProcessor::CopyReportFile(const CString& source, const CString& sopInstanceUID)
{
    using namespace sys_hotkey_report;
    // A name from the file set could lead the copy out of its folder.
    if (!CVKeptPresentationStates::IsUID(sopInstanceUID))
        return CString();
    CString parent = SystemInfoText(corbant::kSystemInfoTempFolder);
    if (parent.IsEmpty())
        parent = UserTempFolder();
    const CString folder = parent.IsEmpty() ? CString() : CreatePrivateFolder(parent, L"report-");
    if (folder.IsEmpty())
        return CString();
    m_reportFolders.push_back(folder);
    std::vector<char> bytes;
    const CString target = folder + sopInstanceUID + L".dcm";
    if (!ReadWholeFile(source, bytes) ||
        WriteNewFile(target, bytes.data(), bytes.size(), sys_hotkey_report::kOwnerReadWrite) == FALSE)
        return CString();
    return target;
}

void CVSysHotKeyActionProcessor::RemoveReportCopies()
{
    for (const CString& folder : m_reportFolders) {
        std::error_code error;
        std::filesystem::remove_all(std::filesystem::path(folder.str()), error);
    }
    m_reportFolders.clear();
}

int CVSysHotKeyActionProcessor::ActionSRView(UINT, UINT)
{
    using namespace sys_hotkey_report;
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    CVDataStudyInfo* study = layout != nullptr ? layout->GetActiveStudyInfo() : nullptr;
    if (study == nullptr)
        return 2;
    CVDataInstanceInfo* report = LatestFinalReport(*study);
    bool opened = false;
    if (report != nullptr && study->GetOpenType() == kMediumOpenType) {
        const CString target = CopyReportFile(report->GetXMLFileLocation(), report->GetSOPInstanceUID());
        if (target.IsEmpty())
            return -1;
        ZeltoTraceEx(L"OnMenuSRView: StorePath = %s\n", static_cast<LPCWSTR>(target));
        const CString program = SystemInfoText(corbant::kSystemInfoTorvelProgram);
        ZeltoTraceEx(L"[ CV2DView ] OpenTorvel : %s %s\n", static_cast<LPCWSTR>(program), static_cast<LPCWSTR>(target));
        opened = !program.IsEmpty() && StartRecordedProcess(program, {target}) != 0;
        if (!opened)
            ZeltoTraceEx(L"[ SYSHOTKEYACTION ] OpenTorvel : Failed\n");
    }
    if (!opened)
        ShowTimedMessage(CVViewerMLSupport::GetString(kNoReportText));
    return 2;
}
