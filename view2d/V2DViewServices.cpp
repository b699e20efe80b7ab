// The small services the view's hand-overs share: the structured-report and waveform programs
// started, the QMass and QFlow load script, a file decompressed in place and the global atom
// of a text. Programs start from their path with the parameters as one argument, never
// through a shell, and nothing waits for them.
#include "view2d/V2DView.h"

#include "api/framework/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXSystemInfo.h"
#include "base/CodePage.h"
#include "base/StartedProcess.h"
#include "ui/Atom.h"
#include "view2d/PlimsorEntry.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace v2dviewservices {

constexpr UINT kTorvelKey = 10032;
constexpr UINT kTorvelIheKey = 10054;
constexpr UINT kKestrinKey = 10034;

// Without the host's system information object the text stays empty. The openers take an empty
// text as "no such program" and do not try a start.
CString SystemInfoText(UINT key)
{
    CString text;
    if (auto* info = static_cast<IXSystemInfo*>(GetHostObject(corbant::kGlobalSystemInfo)))
        info->GetInfo(key, &text, nullptr);
    return text;
}

std::vector<CString> ArgumentsOf(const CString& parameters)
{
    // An empty text gives no argument at all instead of one empty argument. Any other text stays
    // whole: "-a b" reaches the program as one argument, blank included.
    return parameters.IsEmpty() ? std::vector<CString>{} : std::vector<CString>{parameters};
}

int OpenProgram(const CString& program, const CString& parameters, LPCWSTR name)
{
    ZeltoTraceEx(L"[ CV2DView ] %s : %s %s\n", name, static_cast<LPCWSTR>(program), static_cast<LPCWSTR>(parameters));
    // The path is tested first, so an unset program counts as a failure without a start being
    // tried. Success means that the process was started; how it ends is not looked at.
    const bool started = !program.IsEmpty() && StartRecordedProcess(program, ArgumentsOf(parameters)) != 0;
    ZeltoTraceEx(started ? L"[ CV2DView ] %s : success\n" : L"[ CV2DView ] %s : failure\n", name);
    return started ? 2 : -1;
}

} // namespace v2dviewservices

int CV2DView::OpenTorvel(const CString& parameters)
{
    namespace s = v2dviewservices;
    // A nonzero flag chooses the IHE key. There is no fallback to the other key when the chosen
    // one has no path.
    const CString program = s::SystemInfoText(GetAlternativeReportFlag() != 0 ? s::kTorvelIheKey : s::kTorvelKey);
    ZeltoTraceEx(L"[ CV2DView ] OpenTorvel for IHE : %s %s\n", static_cast<LPCWSTR>(program),
                 static_cast<LPCWSTR>(parameters));
    const bool started = !program.IsEmpty() && StartRecordedProcess(program, s::ArgumentsOf(parameters)) != 0;
    ZeltoTraceEx(started ? L"[ CV2DView ] OpenTorvel : success\n" : L"[ CV2DView ] OpenTorvel : failure\n");
    return started ? 2 : -1;
}

int CV2DView::OpenECZAdizav(const CString& parameters)
{
    return v2dviewservices::OpenProgram(v2dviewservices::SystemInfoText(v2dviewservices::kKestrinKey), parameters,
                                        L"OpenECZAdizav");
}

int CV2DView::StartECZAdizav(const CString& program, const CString& parameters, const CString& folder)
{
    StartRecordedProcessIn(program, v2dviewservices::ArgumentsOf(parameters), folder);
    // Blocks the calling thread, and the trace line below comes only after the wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ZeltoTraceEx(L"[2D] OPEN ECZAdizav : %s %s\n", static_cast<LPCWSTR>(program), static_cast<LPCWSTR>(parameters));
    return 1;
}

// Builds the script as text without touching a file. With qmass 1, scope 1 and path D:/s it gives
// the load section, study_path=D:/s, study_number=ALL and autocombine=off; studyNumber plays no
// part there.
CString CV2DView::QMassLoadScript(int qmass, int scope, const CString& studyPath, int studyNumber)
{
    CString text = L"[ACTION_LOAD_STUDY]\nstudy_path=" + studyPath + L"\n";
    if (qmass != 0) {
        text += scope == 1 ? L"study_number=ALL\n" : L"series=ALL\n";
        return text + L"autocombine=off";
    }
    // From here on the script is for qmass 0: the study is chosen by its number, and scope is not
    // used.
    CString number;
    number.Format(L"study_number=%d\n", studyNumber);
    return text + number +
           L"[ACTION_LOAD_CONTOURS]\npath=c:\\\n[ACTION_SAVE_REPORT]\ncontent=63\npath=c:\\\nfilename=DEFAULT";
}

int CV2DView::WriteQMassLoadScript(int qmass, int scope, const CString& scriptPath, const CString& studyPath,
                                   int studyNumber)
{
    std::FILE* file = std::fopen(std::filesystem::path(std::wstring(scriptPath.GetString())).c_str(), "w");
    if (file == nullptr)
        return 0;
    const CString script = QMassLoadScript(qmass, scope, studyPath, studyNumber);
    // Converted before writing because the length compared below counts UTF-8 bytes, not
    // characters; a path with accented letters has more of the former.
    const std::string text =
        base::ToNarrow(std::wstring_view(script.GetString(), static_cast<size_t>(script.GetLength())), CP_UTF8);
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose stands first in the condition so that the file is closed even after a short write.
    // Its own result counts too, since buffered text may reach the disk only at the close.
    return std::fclose(file) == 0 && written ? 1 : 0;
}

ATOM CV2DView::AddGlobalAtom(const CString& text)
{
    // Each call adds a reference to the atom, which outlives this object until it is deleted as
    // often as it was added. 0 means that no atom was made.
    return ::GlobalAddAtomW(text);
}
