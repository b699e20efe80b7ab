// The instance record's file locations: the per-location lists filled from the archive's
// texts, the walk over them in the server's priority order, and the logins of their volumes.
#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/instance/VShareLogin.h"
#include "api/instance/VolumePath.h"
#include "api/study/VDataStudyInfo.h"

#include <algorithm>
#include <cwctype>
#include <string_view>

namespace instancelocation {

// Looked up afresh at each use. The result can be null, and each caller tests for that and ends
// early.
IXInfoFromServer* Profile()
{
    return GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
}

// Any index may be asked for: the -1 that NextLocationID gives at the end of its walk yields an
// empty text here.
CString At(const std::vector<CString>& list, int index)
{
    if (index < 0 || index >= static_cast<int>(list.size()))
        return CString();
    return list[static_cast<size_t>(index)];
}

// List marks and white space bound a name as slashes do, so "img" is also found in "scan;img".
bool IsSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/' || c == L';' || c == L',' || c == L'|' || std::iswspace(static_cast<wint_t>(c));
}

// Whether name occurs in text as whole components (bounded by separators or the ends),
// without regard to case: "img" is in "\\\\srv\\img" but not in "\\\\srv\\img2".
bool ContainsComponent(CString text, CString name)
{
    text.MakeLower();
    name.MakeLower();
    const int length = name.GetLength();
    // A hit that is only part of a longer name does not end the search: for "img" in "img2\img"
    // the hit at 0 fails on the '2' and the one at 5 counts. Both callers rule out an empty name
    // beforehand.
    for (int at = text.Find(name); at >= 0; at = text.Find(name, at + 1)) {
        const bool before = at == 0 || IsSeparator(text[at - 1]);
        const bool after = at + length >= text.GetLength() || IsSeparator(text[at + length]);
        if (before && after)
            return true;
    }
    return false;
}

} // namespace instancelocation

// Judges the text alone and looks nothing up on disk. An empty path passes and stands for the root
// itself.
bool IsPathUnderVolumeRoot(const CString& path)
{
    if (path.IsEmpty())
        return true;
    if (path[0] == L'\\' || path[0] == L'/' || path.Find(L':') >= 0)
        return false;
    int start = 0;
    const int length = path.GetLength();
    // Compares whole components, so "a..b" passes while "a\.." is refused when start reaches 2.
    // After the last component start becomes length + 1, which ends the loop.
    while (start <= length) {
        int end = start;
        while (end < length && path[end] != L'\\' && path[end] != L'/')
            ++end;
        if (path.Mid(start, end - start) == L"..")
            return false;
        start = end + 1;
    }
    return true;
}

// Takes "path|code|code" and appends one location per volume code, all with the same path:
// "d\f.dcm|A1|B2" gives A1 and B2, each with d\f.dcm. Without a bar the whole text is read as the
// code and the path is empty. With nothing after the bar, one location with an empty code is
// added, which GetFileLocation answers with the bare path.
int CVInstanceLocations::ParseFilePathInfo(const CString& fileLocation)
{
    if (fileLocation.IsEmpty())
        return 2;
    IXInfoFromServer* profile = instancelocation::Profile();
    if (profile == nullptr)
        return 0;
    const int bar = fileLocation.Find(L'|');
    const CString path = bar < 0 ? CString() : fileLocation.Left(bar);
    const CString codes = bar < 0 ? fileLocation : fileLocation.Mid(bar + 1);
    // A code part of exactly one character adds no location, though the call still returns 2.
    if (codes.GetLength() != 1) {
        const CVDataStudyInfo* study = m_info.GetParentStudyInfo();
        // One block for each list: a location per volume code.
        const auto locations = static_cast<size_t>(std::count(codes.str().begin(), codes.str().end(), L'|')) + 1;
        m_record.m_volumeCodes.reserve(m_record.m_volumeCodes.size() + locations);
        m_record.m_shareNames.reserve(m_record.m_shareNames.size() + locations);
        m_record.m_filePaths.reserve(m_record.m_filePaths.size() + locations);
        int start = 0;
        while (start <= codes.GetLength()) {
            const int next = codes.Find(L'|', start);
            const CString code = next < 0 ? codes.Mid(start) : codes.Mid(start, next - start);
            // The three lists grow together, so one index means the same location in each. That is
            // why a missing study adds an empty share name instead of none.
            m_record.m_volumeCodes.push_back(code);
            m_record.m_shareNames.push_back(study != nullptr ? profile->GetVolumeShareName(code, study->Record().GetCSCode())
                                                             : CString());
            m_record.m_filePaths.push_back(path);
            if (next < 0)
                break;
            start = next + 1;
        }
    }
    // The lists may have grown, so an order from an earlier call no longer fits. Without a new
    // one, MapLocationID hands positions through unchanged.
    m_record.m_pVolumePriority.reset();
    if (profile->IsVolumePriorityEnabled() != 0 && m_record.m_volumeCodes.size() > 1) {
        m_record.m_pVolumePriority = std::make_unique<std::vector<int>>();
        SortInstanceVolume();
    }
    return 2;
}

// Splits at '@' and keeps empty parts after the first: "A@" gives "A" and an empty text. A text
// that starts with '@' is not split but stored whole.
int CVInstanceLocations::ParseTransferSyntex(std::wstring_view all)
{
    if (all.empty())
        return 0;
    const size_t at = all.find(L'@');
    const bool split = at != std::wstring_view::npos && at > 0;
    // One block for the list: the syntaxes, and the on-call copy of the first.
    const auto syntaxes = static_cast<size_t>(std::count(all.begin(), all.end(), L'@')) + 1;
    m_record.m_transferSyntaxes.reserve(m_record.m_transferSyntaxes.size() + syntaxes +
                                        (m_record.m_nOnCall != 0 ? 1 : 0));
    m_record.m_transferSyntaxes.emplace_back(split ? all.substr(0, at) : all);
    // Added before the remaining parts so that the copy lands right behind the first: "A@B"
    // becomes A, A, B on call.
    if (m_record.m_nOnCall != 0)
        m_record.m_transferSyntaxes.push_back(m_record.m_transferSyntaxes.back());
    if (!split)
        return 2;
    for (size_t start = at + 1; start <= all.size();) {
        const size_t next = all.find(L'@', start);
        m_record.m_transferSyntaxes.emplace_back(
            all.substr(start, next == std::wstring_view::npos ? next : next - start));
        if (next == std::wstring_view::npos)
            break;
        start = next + 1;
    }
    return 2;
}

// Takes its text by value because it wipes that copy at the end. An empty record between two
// separators still adds a login, so the later ones keep their index.
int CVInstanceLocations::ParseLoginInfo(CString loginInfo)
{
    // Records split by U+0202, user and password by U+0101. Each login becomes one shared
    // object: the text itself is not kept.
    const auto add = [this](const CString& record) {
        // Without the inner separator the whole record is taken as the password and the user stays
        // empty.
        const int split = record.Find(L'\u0101');
        m_record.m_shareLogins.push_back(
            split < 0 ? std::make_shared<const CVShareLogin>(CString(), record)
                      : std::make_shared<const CVShareLogin>(record.Left(split), record.Mid(split + 1)));
    };
    const int first = loginInfo.Find(L'\u0202');
    if (first <= 0) {
        add(loginInfo);
    } else {
        for (int start = 0; start <= loginInfo.GetLength();) {
            const int next = loginInfo.Find(L'\u0202', start);
            add(next < 0 ? loginInfo.Mid(start) : loginInfo.Mid(start, next - start));
            if (next < 0)
                break;
            start = next + 1;
            // A separator at the very end closes the last record and does not open an empty one.
            if (start == loginInfo.GetLength())
                break;
        }
    }
    CVShareLogin::Wipe(loginInfo);
    return 2;
}

CString CVInstanceLocations::GetShareName(int location) const
{
    return instancelocation::At(m_record.m_shareNames, location);
}

CString CVInstanceLocations::GetVolumeCode(int location) const
{
    return instancelocation::At(m_record.m_volumeCodes, location);
}

CString CVDataInstanceInfo::GetTransferSyntax(int location) const
{
    return instancelocation::At(m_record.m_transferSyntaxes, location);
}

// Returns 1 only when the stored text was replaced. A location outside the list and a syntax that
// differs at most in case both give 0 and change nothing.
int CVInstanceLocations::ModifyTransferSyntax(int location, CString transferSyntax)
{
    if (location < 0 || location >= static_cast<int>(m_record.m_transferSyntaxes.size()))
        return 0;
    CString& stored = m_record.m_transferSyntaxes[static_cast<size_t>(location)];
    if (stored.CompareNoCase(transferSyntax) == 0)
        return 0;
    stored = transferSyntax;
    return 1;
}

// Empty whatever the location, like GetPassword; a volume's login is obtained through GetVolLogin.
CString CVInstanceLocations::GetUserNameW(int /*location*/) const
{
    return CString();
}

CString CVInstanceLocations::GetPassword(int /*location*/) const
{
    return CString();
}

int CVInstanceLocations::GetVolLogin(int location, CString& user, CString& password) const
{
    IXInfoFromServer* profile = instancelocation::Profile();
    if (profile == nullptr || location < 0 || location >= static_cast<int>(m_record.m_filePaths.size()))
        return 0;
    const CString code = GetVolumeCode(location);
    // A location without a volume needs no login. The caller's texts are wiped so that no login
    // from an earlier location lingers in them.
    if (code.IsEmpty()) {
        CVShareLogin::Wipe(user);
        CVShareLogin::Wipe(password);
        return 1;
    }
    if (const CVDataStudyInfo* study = m_info.GetParentStudyInfo())
        profile->GetVolumeLogin(code, user, password, study->Record().GetCSCode());
    return 1;
}

// Joins the volume's root and the stored path. The location is an index into the lists, as
// GetLocationID returns it, not a position in the priority order. An empty result means no usable
// location.
CString CVDataInstanceInfo::GetFileLocation(int location) const
{
    IXInfoFromServer* profile = instancelocation::Profile();
    if (profile == nullptr || location < 0 || location >= static_cast<int>(m_record.m_filePaths.size()))
        return CString();
    const CString path = m_record.m_filePaths[static_cast<size_t>(location)];
    const CString code = Locations().GetVolumeCode(location);
    if (code.IsEmpty())
        return path;
    const CVDataStudyInfo* study = GetParentStudyInfo();
    if (study == nullptr)
        return CString();
    const CString root = profile->GetVolumeRootPath(code, study->Record().GetCSCode());
    // The on-call copy names no volume: its full path stands as it is.
    if (!root.IsEmpty() && !IsPathUnderVolumeRoot(path)) {
        ZeltoTraceEx(L"[CVDataInstanceInfo::GetFileLocation] path leaves its volume, location %d refused\n", location);
        return CString();
    }
    // No separator is added, and a path under a root cannot start with one, so the root has to end
    // with it.
    return root + path;
}

// Stores a position in the walk, not a list index: with a priority order, 0 means the preferred
// location, whichever index that is.
void CVInstanceLocations::SetLocationID(int location)
{
    const std::lock_guard<std::mutex> lock(m_record.m_locationLock);
    m_record.m_nLocationID = location;
}

// Turns a position into a list index: with the order {2, 0, 1}, position 0 gives 2. Positions
// outside the order, -1 among them, come back unchanged.
int CVInstanceLocations::MapLocationID(int location) const
{
    if (m_record.m_pVolumePriority && location >= 0 && location < static_cast<int>(m_record.m_pVolumePriority->size()))
        return (*m_record.m_pVolumePriority)[static_cast<size_t>(location)];
    return location;
}

int CVDataInstanceInfo::GetLocationID()
{
    int location = 0;
    {
        const std::lock_guard<std::mutex> lock(m_record.m_locationLock);
        location = m_record.m_nLocationID;
    }
    return Locations().MapLocationID(location);
}

// Steps to the next location and returns its list index, or -1 after the last. With three codes
// the position runs 0, 1, 2, -1 and then stays at -1 until SetLocationID starts a new walk.
int CVInstanceLocations::NextLocationID()
{
    int location = 0;
    {
        const std::lock_guard<std::mutex> lock(m_record.m_locationLock);
        // Step and end test share one lock, so two threads cannot both advance from the same
        // position.
        if (m_record.m_nLocationID >= 0 && ++m_record.m_nLocationID >= static_cast<int>(m_record.m_volumeCodes.size()))
            m_record.m_nLocationID = -1;
        location = m_record.m_nLocationID;
    }
    return MapLocationID(location);
}

CString CVInstanceLocations::GetCurrentShareName(const CString& csCode)
{
    IXInfoFromServer* profile = instancelocation::Profile();
    if (profile == nullptr)
        return CString();
    return profile->GetVolumeShareName(GetVolumeCode(m_info.GetLocationID()), csCode);
}

int CVInstanceLocations::IsMainLocation()
{
    // For these open types the stored locations are not consulted; IsHSMVolumeLocation answers 0
    // for the same two.
    if (m_record.m_nOpenType == 3 || m_record.m_nOpenType == 4)
        return 1;
    CString mainLocation;
    if (auto* info = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo))
        info->GetInfo(corbant::kSystemInfoMainLocation, &mainLocation, 0);
    CString shareName;
    if (const CVDataStudyInfo* study = m_info.GetParentStudyInfo())
        shareName = GetCurrentShareName(study->Record().GetCSCode());
    // With no names to compare, the first location of the archive's list counts as main.
    // GetLocationID returns the mapped index, so under the order {1, 0} the walk's first position
    // is index 1 and not main.
    if (mainLocation.IsEmpty() || shareName.IsEmpty())
        return m_info.GetLocationID() == 0 ? 1 : 0;
    return instancelocation::ContainsComponent(mainLocation, shareName) ? 1 : 0;
}

int CVDataInstanceInfo::IsHSMVolumeLocation()
{
    if (m_record.m_nOpenType == 3 || m_record.m_nOpenType == 4)
        return 0;
    ZeltoTraceEx(L"[CVDataInstanceInfo::IsHSMVolumeLocation] ShareName Check !!  Instance Key: %s \n",
                 m_record.m_strInstanceKey.Get().GetString());
    IXInfoFromServer* profile = instancelocation::Profile();
    if (profile == nullptr)
        return 0;
    const CString current = Locations().GetCurrentShareName(CString());
    const CString hsm = profile->GetHSMShareName();
    ZeltoTraceEx(L"[CVDataInstanceInfo::IsHSMVolumeLocation] m_iLocationID : %d \n", GetLocationID());
    ZeltoTraceEx(L"%s%s\n", L"strCurrShareName  : ", current.GetString());
    ZeltoTraceEx(L"%s%s\n", L"strHSMShareName  : ", hsm.GetString());
    // Without both names there is nothing to compare, and the answer is no.
    if (current.IsEmpty() || hsm.IsEmpty()) {
        ZeltoTraceEx(L"[CVDataInstanceInfo::IsHSMVolumeLocation] strHSMShareName or strCurrShareName is NULL!! "
                     L"should be hang \n");
        return 0;
    }
    return instancelocation::ContainsComponent(hsm, current) ? 1 : 0;
}

// Orders indexes and leaves the location lists alone, so an index keeps its meaning. A lower
// access rank comes first: ranks 3, 1, 2 give the order {1, 2, 0}. ParseFilePathInfo must have
// created the order list before the call.
void CVInstanceLocations::SortInstanceVolume()
{
    IXInfoFromServer* profile = instancelocation::Profile();
    if (!m_record.m_pVolumePriority || profile == nullptr)
        return;
    std::vector<int>& order = *m_record.m_pVolumePriority;
    const int count = static_cast<int>(m_record.m_volumeCodes.size());
    order.clear();
    for (int i = 0; i < count; ++i)
        order.push_back(i);
    // A stable bubble pass from the end; a pair whose earlier code is empty stays.
    bool swapped = true;
    for (int j = 0; j < count - 1 && swapped; ++j) {
        swapped = false;
        // Running from the end carries the lowest rank forward to place j, so later passes can
        // stop short of it.
        for (int p = count - 1; p > j; --p) {
            const CString& earlier = m_record.m_volumeCodes[static_cast<size_t>(order[p - 1])];
            if (earlier.IsEmpty())
                continue;
            const CString& later = m_record.m_volumeCodes[static_cast<size_t>(order[p])];
            // Strictly lower, so that locations of equal rank keep the archive's order.
            if (profile->GetVolumeAccessRank(later) < profile->GetVolumeAccessRank(earlier)) {
                std::swap(order[p - 1], order[p]);
                swapped = true;
            }
        }
    }
}
