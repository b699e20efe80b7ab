/*
 * Keeps captured images in named sets, one for each study UID and one shared presentation set,
 * whose files lie in a single folder made for this run. GetCaptureSet is the usual way in: it
 * looks a set up through FindSetIndex and has CreateSet make it when it is absent, with the series
 * number AddCaptureSet noted earlier. Sets are addressed by their index, so RemoveSet has to
 * correct the current index when it takes one out. Registered windows are redrawn after a set is
 * removed.
 */
#include "Shell/XCaptureManager.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Ostrel/xDcmMaker.h"
#include "Ostrel/xDcmParser.h"
#include "Shell/AppTrace.h"
#include "Shell/HostGlobals.h"
#include "Shell/XCaptureSet.h"
#include "base/FileStatus.h"
#include "base/FileSystem.h"
#include "base/FindFile.h"
#include "base/PrivateFolder.h"
#include "ui/Wnd.h"

#include <algorithm>

namespace capture_manager {

constexpr wchar_t kPresentation[] = L"Presentation";
constexpr int kPresentationSeries = 1000;

// Deletes the DICOM files directly in the folder; sub-folders stay.
void DeleteDicomFiles(const CString& folder)
{
    WIN32_FIND_DATAW found;
    // The folder must end with a separator, because the pattern and the file names are appended
    // directly.
    HANDLE search = FindFirstFileW(folder + L"*.dcm", &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            DeleteFile(folder + found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

} // namespace capture_manager

CXCaptureManager::CXCaptureManager() { ZeltoTrace(L"CXCaptureManager::CXCaptureManager()\r\n"); }

CXCaptureManager::~CXCaptureManager()
{
    // CleanUp spares the presentation set and keeps the files while that set holds images, so it
    // has to go first. The folder comes last, since only an empty one can be removed.
    RemoveSet(IndexOf(capture_manager::kPresentation));
    CleanUp();
    m_sets.clear();
    if (!m_folder.IsEmpty())
        RemoveDirectoryW(m_folder);
}

// Lets go of the windows and sets without a redraw. The folder is left to the destructor, which
// finds no sets then and deletes the DICOM files in it.
void CXCaptureManager::ReleaseAll()
{
    m_windows.clear();
    m_sets.clear();
    m_nCurrent = -1;
}

CString CXCaptureManager::CaptureFolder()
{
    // A folder of this run's own, so that no other copy or user sees or replaces its files.
    if (m_folder.IsEmpty()) {
        const CString parent = UserTempFolder();
        if (!parent.IsEmpty())
            m_folder = CreatePrivateFolder(parent, L"captures");
    }
    return m_folder;
}

CString& CXCaptureManager::GetCaptureFolder(CString& folder)
{
    folder = CaptureFolder();
    if (folder.IsEmpty())
        ZeltoTrace(L"GetTempPath failed.");
    return folder;
}

int CXCaptureManager::FindWindowIndex(CWnd* window) const
{
    const auto it = std::find(m_windows.begin(), m_windows.end(), window);
    return it != m_windows.end() ? static_cast<int>(it - m_windows.begin()) : -1;
}

void CXCaptureManager::RedrawWindows()
{
    // Walks a copy, because RDW_UPDATENOW runs the windows' paint code inside this loop, and that
    // code may register or unregister windows.
    for (CWnd* window : std::vector<CWnd*>(m_windows))
        if (window->GetSafeHwnd() != nullptr && ::IsWindow(window->GetSafeHwnd()))
            window->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

int CXCaptureManager::UnregisterWindow(CWnd* window)
{
    const int index = window != nullptr ? FindWindowIndex(window) : -1;
    if (index < 0)
        return 0;
    m_windows.erase(m_windows.begin() + index);
    return 1;
}

// The list holds plain pointers, so a window must unregister before it is deleted. A second
// registration is refused with 0.
int CXCaptureManager::RegisterWindow(CWnd* window)
{
    if (window == nullptr || FindWindowIndex(window) >= 0)
        return 0;
    m_windows.push_back(window);
    return 1;
}

int CXCaptureManager::IndexOf(const CString& name) const
{
    for (size_t i = 0; i < m_sets.size(); ++i)
        if (m_sets[i]->GetName() == name)
            return static_cast<int>(i);
    return -1;
}

// Not a pure lookup: asking for the presentation set in any spelling creates it when it is absent.
// Other names are matched exactly and give -1 when unknown; IndexOf is the lookup that never
// creates.
int CXCaptureManager::FindSetIndex(const CString& name)
{
    const int index = IndexOf(name);
    if (index >= 0 || name.CompareNoCase(capture_manager::kPresentation) != 0)
        return index;
    // Another spelling finds the one presentation set; a second one would never be found.
    const int presentation = IndexOf(capture_manager::kPresentation);
    if (presentation >= 0)
        return presentation;
    m_sets.push_back(std::make_unique<CXCaptureSet>(capture_manager::kPresentation, CaptureFolder(),
                                                    capture_manager::kPresentationSeries, this));
    return IndexOf(capture_manager::kPresentation);
}

// An index out of range gives null and leaves the current set as it was.
IXCaptureSet* CXCaptureManager::SelectSet(int index)
{
    IXCaptureSet* set = GetSet(index);
    if (set != nullptr)
        m_nCurrent = index;
    return set;
}

IXCaptureSet* CXCaptureManager::GetSet(int index)
{
    return index >= 0 && index < static_cast<int>(m_sets.size()) ? m_sets[static_cast<size_t>(index)].get()
                                                                  : nullptr;
}

std::vector<CString> CXCaptureManager::GetCaptureFiles(CString studyUID, int first, int last)
{
    std::vector<CString> files;
    IXCaptureSet* set = studyUID.IsEmpty() ? nullptr : GetSet(IndexOf(studyUID));
    if (set == nullptr)
        return files;
    // Here last is included. For a set of 5 images, first -2 and last 9 become 0 to 4. Images
    // without a path are left out, so the list can be shorter than the range.
    const int end = std::min(last, set->GetCount() - 1);
    for (int i = std::max(first, 0); i <= end; ++i)
        if (const CString path = set->GetFilePath(i); !path.IsEmpty())
            files.push_back(path);
    return files;
}

IXCaptureSet* CXCaptureManager::FindSet(const CString& name) { return GetSet(IndexOf(name)); }

int CXCaptureManager::RemoveSet(int index)
{
    CXCaptureSet* set = static_cast<CXCaptureSet*>(GetSet(index));
    if (set == nullptr)
        return 0;
    // From the last image to the first, so that removing one does not shift those still to come.
    for (int i = set->GetCount() - 1; i >= 0; --i)
        set->RemoveImage(i);
    m_sets.erase(m_sets.begin() + index);
    // The current index keeps naming the set it named.
    if (m_nCurrent == index)
        m_nCurrent = -1;
    else if (m_nCurrent > index)
        --m_nCurrent;
    RedrawWindows();
    return 1;
}

IXCaptureSet* CXCaptureManager::CreateSet(const CString& name, int seriesNumber)
{
    // For the presentation name FindSetIndex has already made the set, so the result is null here
    // too; FindSet then returns it.
    if (name.IsEmpty() || FindSetIndex(name) >= 0)
        return nullptr;
    m_sets.push_back(std::make_unique<CXCaptureSet>(name, CaptureFolder(), seriesNumber, this));
    return m_sets.back().get();
}

// Returns how many presentation images are left. All sets share one folder, so its files are
// deleted only when that number is 0; otherwise the presentation's own files would go with them.
int CXCaptureManager::CleanUp()
{
    for (int i = static_cast<int>(m_sets.size()) - 1; i >= 0; --i)
        if (m_sets[static_cast<size_t>(i)]->GetName() != capture_manager::kPresentation)
            RemoveSet(i);
    m_nCurrent = -1;
    IXCaptureSet* presentation = FindSet(capture_manager::kPresentation);
    if (presentation != nullptr && presentation->GetCount() > 0)
        return presentation->GetCount();
    // Only the run's own folder: without one, nothing is deleted (never the working folder).
    if (!m_folder.IsEmpty())
        capture_manager::DeleteDicomFiles(m_folder);
    return 0;
}

int CXCaptureManager::ConvertCaptures(const CString& setName, int first, int end, CStringList& written)
{
    auto* app = static_cast<CDcmApp*>(GetHostGlobalObjectFn(corbant::kGlobalDcmApp));
    IXCaptureSet* set = FindSet(setName);
    if (app == nullptr || set == nullptr)
        return 0;
    // Here end is not included, unlike last in GetCaptureFiles: first 2 and end 5 convert images
    // 2, 3 and 4. An image that fails at any stage is skipped, so the result 1 only means that the
    // set was found; the written list tells which files were done.
    for (int i = std::max(first, 0); i < end && i < set->GetCount(); ++i) {
        const CString path = set->GetFilePath(i);
        if (path.IsEmpty())
            continue;
        CxDcmParser parser;
        if (parser.Initialize(app, path, 1) != DTM_SUCCESS || parser.GetHeader() == nullptr)
            continue;
        _USER_SETTING_INFO lossless;
        lossless.nCompressionKind = DTX_JPEG_LOSSLESS;
        CxDcmMaker maker;
        if (maker.MakeDcmObject(app, parser.GetHeader(), &lossless, 0) != DTM_SUCCESS)
            continue;
        if (parser.GetHeader()->WriteFile(*app) == DCM_SUCCESS)
            written.AddTail(path);
    }
    return 1;
}

// Creates the set when the study has none yet, so for an unknown study this selects a new, empty
// set.
int CXCaptureManager::SelectCaptureSet(CString studyUID)
{
    if (GetCaptureSet(studyUID) == nullptr)
        return 0;
    return SelectSetByName(studyUID) != nullptr ? 1 : 0;
}

void* CXCaptureManager::AddCaptureSet(CString studyUID, int nextSeriesNumber)
{
    if (studyUID.IsEmpty())
        return nullptr;
    // emplace keeps an existing entry: after a first call with 5, a later call with 8 still leaves
    // 5. The number also outlives the set, so a set removed and made again gets the same one.
    m_seriesNumbers.emplace(studyUID, nextSeriesNumber);
    return GetCaptureSet(studyUID);
}

IXCaptureSet* CXCaptureManager::GetCaptureSet(CString key)
{
    if (key.IsEmpty())
        return nullptr;
    // The presentation set is always found here, because FindSetIndex makes it; only study sets
    // get as far as CreateSet. A study without a noted number starts at series 1.
    if (IXCaptureSet* set = GetSet(FindSetIndex(key)))
        return set;
    // A study's captures follow its own series.
    const auto number = m_seriesNumbers.find(key);
    return CreateSet(key, number != m_seriesNumbers.end() ? number->second : 1);
}
