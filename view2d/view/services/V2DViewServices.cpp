// The small services the view's hand-overs share: the structured-report and waveform programs
// started, the QMass and QFlow load script, a file decompressed in place and the global atom
// of a text. Programs start from their path with the parameters as one argument, never
// through a shell, and nothing waits for them.
#include "view2d/V2DView.h"

#include "api/framework/ZeltoTrace.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "base/CodePage.h"
#include "base/Registry.h"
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

CString SystemInfoText(UINT key)
{
    CString text;
    if (auto* info = static_cast<IXSystemInfo*>(GetHostObject(corbant::kGlobalSystemInfo)))
        info->GetInfo(key, &text, nullptr);
    return text;
}

std::vector<CString> ArgumentsOf(const CString& parameters)
{
    return parameters.IsEmpty() ? std::vector<CString>{} : std::vector<CString>{parameters};
}

int OpenProgram(const CString& program, const CString& parameters, LPCWSTR name)
{
    ZeltoTraceEx(L"[ CV2DView ] %s : %s %s\n", name, static_cast<LPCWSTR>(program), static_cast<LPCWSTR>(parameters));
    const bool started = !program.IsEmpty() && StartRecordedProcess(program, ArgumentsOf(parameters)) != 0;
    ZeltoTraceEx(started ? L"[ CV2DView ] %s : success\n" : L"[ CV2DView ] %s : failure\n", name);
    return started ? 2 : -1;
}

// A text value of an opened key; false when it is missing or no text.
bool ReadRegistryText(HKEY key, LPCWSTR name, DWORD limit, CString& out)
{
    std::vector<wchar_t> text(limit / sizeof(wchar_t) + 1, L'\0');
    DWORD size = static_cast<DWORD>((text.size() - 1) * sizeof(wchar_t));
    DWORD type = 0;
    if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return false;
    out = text.data();
    return true;
}

} // namespace v2dviewservices

int CV2DView::OpenTorvel(const CString& parameters)
{
    namespace s = v2dviewservices;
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
    return StartECZAdizav(program, v2dviewservices::ArgumentsOf(parameters), folder);
}

int CV2DView::StartECZAdizav(const CString& program, const std::vector<CString>& arguments, const CString& folder)
{
    StartRecordedProcessIn(program, arguments, folder);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    CString line;
    for (const CString& argument : arguments)
        line += (line.IsEmpty() ? L"" : L" ") + argument;
    ZeltoTraceEx(L"[2D] OPEN ECZAdizav : %s %s\n", static_cast<LPCWSTR>(program), static_cast<LPCWSTR>(line));
    return 1;
}

CString CV2DViewServices::QMassLoadScript(int qmass, int scope, const CString& studyPath, int studyNumber)
{
    CString text = L"[ACTION_LOAD_STUDY]\nstudy_path=" + studyPath + L"\n";
    if (qmass != 0) {
        text += scope == 1 ? L"study_number=ALL\n" : L"series=ALL\n";
        return text + L"autocombine=off";
    }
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
    const CString script = CV2DViewServices::QMassLoadScript(qmass, scope, studyPath, studyNumber);
    const std::string text =
        base::ToNarrow(std::wstring_view(script.GetString(), static_cast<size_t>(script.GetLength())), CP_UTF8);
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written ? 1 : 0;
}

ATOM CV2DView::AddGlobalAtom(const CString& text)
{
    return ::GlobalAddAtomW(text);
}

// The planning program's machine keys are only read: opened for reading, never with full access.
int CV2DView::GetMediCADPath(CString& out, int importExport, int exportFlag)
{
    out.Empty();
    CString found = L"SOFTWARE\\Hectec GmbH\\mediCAD";
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, found, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        found = L"SOFTWARE\\Wow6432Node\\Hectec GmbH\\mediCAD";
        if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, found, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return 0;
    }
    bool read = false;
    if (importExport != 0) {
        read = v2dviewservices::ReadRegistryText(key, exportFlag != 0 ? L"ExportDCM" : L"ImportDCM", 260, out);
    } else {
        HKEY second = nullptr;
        if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, found + L" II", 0, KEY_READ, &second) == ERROR_SUCCESS) {
            read = v2dviewservices::ReadRegistryText(second, L"Path", 260, out);
            ::RegCloseKey(second);
        }
    }
    ::RegCloseKey(key);
    return read ? 1 : 0;
}

namespace v2dviewservices {

// The machine's TallKid folder, each of the key's opening and reading tried up to tries times
// with a pause between.
bool ReadTallKidFolder(CString& out, int tries)
{
    constexpr DWORD kFolderChars = 1024;
    HKEY key = nullptr;
    bool opened = false;
    for (int n = 0; n < tries && !opened; ++n) {
        if (n > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        opened = ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TALLKid\\", 0, KEY_READ, &key) == ERROR_SUCCESS;
    }
    if (!opened)
        return false;
    CString folder;
    bool read = false;
    for (int n = 0; n < tries && !read; ++n) {
        if (n > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        read = ReadRegistryText(key, L"Dir", kFolderChars, folder);
    }
    ::RegCloseKey(key);
    if (!read)
        return false;
    out.Format(L"%s", static_cast<LPCWSTR>(folder));
    return true;
}

} // namespace v2dviewservices

int CV2DView::GetTallKidFolder(CString& out)
{
    return v2dviewservices::ReadTallKidFolder(out, 4) ? 1 : 0;
}

// The menu asks at every right click: one look at the key, without the hand-over's pauses.
bool CV2DViewServices::IsTallKidInstalled()
{
    CString folder;
    return v2dviewservices::ReadTallKidFolder(folder, 1);
}
