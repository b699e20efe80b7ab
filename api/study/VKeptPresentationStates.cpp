/*
 * Documents are written as single .dcm files into a folder per kind and study, then listed and
 * read back from there. Folder and file names are built from UIDs that must pass IsUID first. An
 * empty CString stands for no folder or no file, and KeepIn and FilesIn both take an empty folder
 * and do nothing with it. LoadInto chains FolderOf, FilesIn and the DICOM reader, then moves each
 * new state into the study.
 */
#include "api/study/VKeptPresentationStates.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/study/VDataStudyInfo.h"
#include "base/PrivateFolder.h"
#include "base/CodePage.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace keptpresentationstates {

constexpr unsigned long kSOPClassUID = 0x00080016;
constexpr unsigned long kSOPInstanceUID = 0x00080018;
constexpr unsigned long kStudyInstanceUID = 0x0020000D;
constexpr const wchar_t* kGrayscaleState = L"1.2.840.10008.5.1.4.1.1.11.1";
// More files than a reader keeps states for one study are not read.
constexpr size_t kMostFiles = 1000;

std::filesystem::path PathOf(const CString& text)
{
    return std::filesystem::path(base::ToNarrow(text.GetString(), CP_UTF8));
}

CString TextOf(CDcmObject& object, unsigned long tag)
{
    CString value;
    object.GetValue(tag, value);
    return value.Trim();
}

} // namespace keptpresentationstates

// The length is tested first, so text[0] and text[length - 1] are not reached for an empty text.
// "1.2.3" passes, while "1.2.", ".1" and "1..2" fail for an empty component. Digits and single
// dots leave no room for a path separator or a step to a parent folder.
bool CVKeptPresentationStates::IsUID(const CString& text)
{
    const int length = text.GetLength();
    if (length < 1 || length > 64 || text[0] == L'.' || text[length - 1] == L'.' || text.Find(L"..") >= 0)
        return false;
    for (int i = 0; i < length; ++i)
        if (!((text[i] >= L'0' && text[i] <= L'9') || text[i] == L'.'))
            return false;
    return true;
}

// Nothing is put between the data folder and the kind, so UserDataFolder must end with its own
// separator: "/data/", "key-objects" and "1.2.3" give "/data/key-objects/1.2.3/".
CString CVKeptPresentationStates::FolderOf(const wchar_t* kind, const CString& studyUID)
{
    const CString data = UserDataFolder();
    if (data.IsEmpty() || !IsUID(studyUID))
        return CString();
    return data + kind + L"/" + studyUID + L"/";
}

CString CVKeptPresentationStates::FolderOf(const CString& studyUID)
{
    return FolderOf(L"presentation-states", studyUID);
}

CString CVKeptPresentationStates::KeepIn(CDcmObject& object, const CString& folder)
{
    using namespace keptpresentationstates;
    const CString uid = TextOf(object, kSOPInstanceUID);
    auto* app = GetGlobalObject<CDcmApp>(corbant::kGlobalDcmApp);
    if (folder.IsEmpty() || !IsUID(uid) || app == nullptr)
        return CString();
    std::error_code failed;
    // A folder that already exists is no error, so the error code is tested and not the returned
    // bool.
    std::filesystem::create_directories(PathOf(folder), failed);
    if (failed)
        return CString();
    const CString path = folder + uid + L".dcm";
    // WriteFile takes no path, so the object must get its new one through RenameFile first.
    if (object.RenameFile(path) != DCM_SUCCESS || object.WriteFile(*app) != DCM_SUCCESS) {
        ZeltoTraceEx(L"[CVKeptPresentationStates] the document could not be kept in %s", path.GetString());
        return CString();
    }
    return path;
}

CString CVKeptPresentationStates::Keep(CDcmObject& state, const CString& studyUID)
{
    return KeepIn(state, FolderOf(studyUID));
}

std::vector<CString> CVKeptPresentationStates::FilesIn(const CString& folder)
{
    using namespace keptpresentationstates;
    std::error_code failed;
    // A study for which nothing was kept has no folder; that is the ordinary empty result.
    if (folder.IsEmpty() || !std::filesystem::is_directory(PathOf(folder), failed))
        return {};
    std::vector<std::filesystem::path> files;
    // The error_code forms make an unreadable folder end the loop instead of throwing. The
    // extension is compared with its case, which matches the name that KeepIn gives.
    for (std::filesystem::directory_iterator it(PathOf(folder), failed), end; !failed && it != end && files.size() < kMostFiles;
         it.increment(failed))
        if (it->path().extension() == ".dcm" && it->is_regular_file(failed))
            files.push_back(it->path());
    // In the order they were kept (the UIDs carry no order): the oldest first.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        // When a file's time cannot be read, last_write_time returns the smallest time, so that
        // file sorts to the front.
        std::error_code ignored;
        return std::filesystem::last_write_time(a, ignored) < std::filesystem::last_write_time(b, ignored);
    });
    std::vector<CString> paths;
    for (const std::filesystem::path& file : files)
        paths.emplace_back(base::ToWide(file.string(), CP_UTF8).c_str());
    return paths;
}

int CVKeptPresentationStates::LoadInto(CVDataStudyInfo& study)
{
    using namespace keptpresentationstates;
    auto* app = GetGlobalObject<CDcmApp>(corbant::kGlobalDcmApp);
    // Without the app the list stays empty, so the loop below does not run and app is not
    // dereferenced.
    const std::vector<CString> files = app != nullptr ? FilesIn(FolderOf(study.GetStudyUID())) : std::vector<CString>();
    std::vector<CString> held;
    for (int i = 0; study.GetGSPS(i) != nullptr; ++i)
        held.push_back(TextOf(*study.GetGSPS(i), kSOPInstanceUID));
    int added = 0;
    for (const CString& path : files) {
        auto state = std::make_unique<CDcmObject>();
        if (state->Open(path) != DCM_SUCCESS || state->ReadFile(*app) != DCM_SUCCESS)
            continue;
        const CString uid = TextOf(*state, kSOPInstanceUID);
        if (TextOf(*state, kSOPClassUID) != kGrayscaleState || TextOf(*state, kStudyInstanceUID) != study.GetStudyUID() ||
            uid.IsEmpty() || std::find(held.begin(), held.end(), uid) != held.end())
            continue;
        // Noting the UID here also stops a second file with the same SOP Instance UID later in
        // this loop.
        held.push_back(uid);
        study.PresentationStates().AddKeptGSPS(std::move(state));
        ++added;
    }
    return added;
}
