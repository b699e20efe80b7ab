// The stored forms of the volume object: the presentation-state stream (mask voxels inline) and
// the XML node (mask voxels in a ".msk" file of the temporary folder's "Demofolder").
#include "api/render3d/VVolumeObject.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/render3d/VOTFParamSet.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/XmlHelpers.h"
#include "api/render3d/VScatteredVolume.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/segmentation/VMapper.h"
#include "api/render3d/VObjectInfo.h"
#include "base/DriveInfo.h"
#include "ui/User.h"
#include "api/render3d/VolumeObjectParamIds.h"

#include <ctime>
#include <cwchar>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Tags of the object's own elements; the records, the mapper, the mask and the transfer functions
// write their own tags in between. LoadParam checks for them in the order SaveParam writes them,
// so a new element needs the same place in both.
enum : unsigned short {
    kTagRecordCount = 40000,
    kTagGhost = 5929,
    kTagMaskPresent = 30139,
    kTagValid = 30110,
    kTagPreview = 30135
};

fs::path VolumeObjectPath(const CString& path)
{
    return fs::path(std::wstring(static_cast<const wchar_t*>(path)));
}

// A key as it may stand in a file name: letters, digits, '.', '-' and '_'; anything else '_'.
CString SafeMaskNameKey(const CString& key)
{
    std::wstring out(static_cast<const wchar_t*>(key));
    for (wchar_t& c : out) {
        // A key such as "1.2/3 b" becomes "1.2_3_b". Different keys can end up with the same text,
        // so uniqueness of the file name rests on the search in MakeMaskFileName.
        const bool keep = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
                          c == L'.' || c == L'-' || c == L'_';
        if (!keep)
            c = L'_';
    }
    return CString(out.c_str());
}

// Saving and the check on loading both take the folder from here, so they agree on it. Without a
// system info object the result is the relative name "Demofolder".
CString MaskFolder()
{
    CString folder;
    if (auto* info = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo))
        info->GetInfo(corbant::kSystemInfoTempFolder, &folder, nullptr);
    return folder + L"Demofolder";
}

// Only informs: the save goes on once the box is closed. With 4 GB free of 100 GB the share is 4
// percent and the box appears; at exactly 5 percent it does not. A total of zero is left out
// because it is the divisor.
void WarnWhenDiskIsFull(const CString& folder)
{
    ULONGLONG freeForCaller = 0, total = 0, totalFree = 0;
    if (!GetDiskFreeSpaceExW(folder, &freeForCaller, &total, &totalFree) || total == 0)
        return;
    const double percent = static_cast<double>(totalFree) / static_cast<double>(total) * 100.0;
    if (5.0 > percent)
        ::MessageBoxW(nullptr, L"Sorry there`s not enought disk spacee free", nullptr, MB_OK);
}

// The format has to consume a long long, hence "%lld" at the call sites.
void AppendVolumeObjectText(IXMLDOMNodePtr node, const wchar_t* name, const wchar_t* format, long long value)
{
    CString text;
    text.Format(format, value);
    AppendChildElement(node, name, text, 0);
}

// The fallback survives both a missing node and text that does not begin with a number, because
// swscanf then leaves the value untouched.
int VolumeObjectIntChild(IXMLDOMNodePtr node, const wchar_t* name, int fallback)
{
    CString text;
    int value = fallback;
    if (GetNodeTextByXPath(node, name, text))
        std::swscanf(static_cast<const wchar_t*>(text), L"%d", &value);
    return value;
}

} // namespace

// Returns a path that no file had at the time of the search and creates the folder on the way; it
// does not create the file itself.
CString CVVolumeObject::MakeMaskFileName() const
{
    const CString folder = MaskFolder();
    std::error_code error;
    fs::create_directories(VolumeObjectPath(folder), error);
    WarnWhenDiskIsFull(folder);
    CString base;
    CVDataStudyInfo* study = m_pUnit != nullptr ? m_pUnit->GetBaseStudy() : nullptr;
    CVDataSeriesInfo* series = m_pUnit != nullptr ? m_pUnit->GetVolumeSeriesInfo() : nullptr;
    if (study != nullptr && series != nullptr) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // tm_year counts from 1900 and tm_mon from 0, hence the additions. Each part is padded to
        // two digits, so hour 7 gives "07". Without a unit, study or series the base stays empty
        // and the file is named ".msk", then "_0.msk".
        base.Format(L"%.2u%.2u%.2u%.2u%.2u%.2u_%s_%s", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour, local.tm_min, local.tm_sec,
                    static_cast<const wchar_t*>(SafeMaskNameKey(study->GetStudyKey())),
                    static_cast<const wchar_t*>(SafeMaskNameKey(series->GetSeriesKey())));
    }
    CString path;
    path.Format(L"%s/%s.msk", static_cast<const wchar_t*>(folder), static_cast<const wchar_t*>(base));
    // Two saves within one second share the base name: the first gets "x.msk", the next "x_0.msk",
    // then "x_1.msk". When the lookup itself fails, exists answers false and the loop ends.
    for (int n = 0; fs::exists(VolumeObjectPath(path), error); ++n)
        path.Format(L"%s/%s_%d.msk", static_cast<const wchar_t*>(folder), static_cast<const wchar_t*>(base), n);
    return path;
}

bool CVVolumeObject::IsInsideMaskFolder(const CString& path) const
{
    std::error_code error;
    const fs::path folder = fs::weakly_canonical(VolumeObjectPath(MaskFolder()), error);
    // canonical needs an existing file and resolves links and "..", so "Demofolder/../x.msk" is
    // compared by its real parent and refused. A file in a subfolder is refused too, as the parent
    // must be the folder itself.
    const fs::path file = fs::canonical(VolumeObjectPath(path), error);
    return !error && fs::is_regular_file(file, error) && file.parent_path() == folder;
}

// Returns 0 without an agent, otherwise 2. The parameter lock is held for the whole stream, so the
// records, mapper and flags belong to one state; the mask lock is taken inside it, just for the
// voxels.
int CVVolumeObject::SaveParam(CVPresentationStateAgent* agent)
{
    if (agent == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> hold(m_paramLock);
    agent->SaveElement(kTagBegin, 0, nullptr);
    // The count goes ahead of the records so that a reader with another kRecordCount knows how
    // many to expect.
    const int count = kRecordCount;
    agent->SaveElement(kTagRecordCount, 4, reinterpret_cast<const unsigned char*>(&count));
    for (int i = 0; i < kRecordCount; ++i)
        m_pObjects[i].SaveParam(agent);
    m_pMapper->SaveParam(agent);
    agent->SaveElement(kTagGhost, 4, reinterpret_cast<const unsigned char*>(&m_ghost));
    const int present = m_pMask != nullptr ? 1 : 0;
    agent->SaveElement(kTagMaskPresent, 4, reinterpret_cast<const unsigned char*>(&present));
    if (present != 0) {
        m_maskLock.LockRead(INFINITE);
        m_pMask->SaveParam(agent);
        m_maskLock.UnlockRead(INFINITE);
    }
    agent->SaveElement(kTagValid, 4, reinterpret_cast<const unsigned char*>(&m_objectValid));
    agent->SaveElement(kTagPreview, 4, reinterpret_cast<const unsigned char*>(&m_previewColor));
    m_pOTFSet->SaveParam(agent);
    agent->SaveElement(kTagEnd, 0, nullptr);
    return 2;
}

// Returns the first tag after this object's elements, or -1 without an agent. The numbered
// elements are optional: a tag that does not match stays in hand for the next check, and the
// member keeps its value.
int CVVolumeObject::LoadParam(CVPresentationStateAgent* agent)
{
    if (agent == nullptr)
        return -1;
    bool loadedMask = false;
    int tag = 0;
    {
        std::lock_guard<std::recursive_mutex> hold(m_paramLock);
        tag = agent->GetNextTag();
        // Works whether or not the caller has already consumed the begin tag.
        if (tag == kTagBegin)
            tag = agent->GetNextTag();
        int count = 0;
        if (tag == kTagRecordCount) {
            agent->LoadElement(count);
            tag = agent->GetNextTag();
        }
        for (int i = 0; i < count && tag == CVObjectInfo::kTagBegin; ++i) {
            CVObjectInfo beyond;
            // Surplus records are read into a throwaway so that the stream still moves on to the
            // mapper. With a count of 10 and kRecordCount 8, records 8 and 9 go there; with fewer
            // stored records, the remaining ones stay unchanged.
            tag = (i < kRecordCount ? m_pObjects[i] : beyond).LoadParam(agent);
        }
        if (tag == CVMapper::kTagBegin)
            tag = m_pMapper->LoadParam(agent);
        if (tag == kTagGhost) {
            agent->LoadElement(m_ghost);
            tag = agent->GetNextTag();
        }
        int present = 0;
        if (tag == kTagMaskPresent) {
            agent->LoadElement(present);
            if (present != 0 && m_pMask != nullptr) {
                m_maskLock.LockWrite(INFINITE);
                // The mask answers a status here, 2 for success, not the next tag as the records
                // do; that is why the next tag is fetched separately below.
                loadedMask = m_pMask->LoadParam(agent) == 2;
                m_maskLock.UnlockWrite(INFINITE);
            } else if (present != 0) {
                // This object has no mask, but the stream carries one: reading it into a scratch
                // mask moves the stream past the voxels.
                Mask skipped;
                skipped.LoadParam(agent);
            }
            tag = agent->GetNextTag();
        }
        if (tag == kTagValid) {
            agent->LoadElement(m_objectValid);
            tag = agent->GetNextTag();
        }
        if (tag == kTagPreview)
            agent->LoadElement(m_previewColor);
        // The transfer functions read from their own first tag and answer the one they stop at.
        tag = m_pOTFSet->LoadParam(agent);
        if (tag == kTagEnd)
            tag = agent->GetNextTag();
        if (loadedMask)
            UpdateObjectInfo(0);
    }
    // Runs after the block above has released its hold on the parameter lock.
    if (loadedMask)
        RefreshGPU();
    return tag;
}

// The argument points to a smart pointer, not to the node itself. Returns 0 when either is null,
// otherwise 2, even when the mask file could not be written.
int CVVolumeObject::SaveParam(void* node)
{
    if (node == nullptr || !*static_cast<IXMLDOMNodePtr*>(node))
        return 0;
    IXMLDOMNodePtr parent = *static_cast<IXMLDOMNodePtr*>(node);
    std::lock_guard<std::recursive_mutex> hold(m_paramLock);
    for (int i = 0; i < kRecordCount; ++i) {
        CString name;
        name.Format(L"Object%d", i);
        IXMLDOMNodePtr child = AppendChildElement(parent, name, L"", 0);
        m_pObjects[i].SaveParam(&child);
    }
    IXMLDOMNodePtr mapper = AppendChildElement(parent, L"Mapper", L"", 0);
    m_pMapper->SaveParam(&mapper);
    AppendVolumeObjectText(parent, L"GhostObject", L"%lld", m_ghost);
    AppendVolumeObjectText(parent, L"MaskPTRReadOnly", L"%lld", m_pMask != nullptr ? 1 : 0);
    if (m_pMask != nullptr) {
        // The name is made before the mask lock is taken, so the folder search and a possible
        // message box do not hold up users of the mask.
        const CString path = MakeMaskFileName();
        m_maskLock.LockRead(INFINITE);
        const int written = m_pMask->SaveToFile(path);
        m_maskLock.UnlockRead(INFINITE);
        // An empty path marks a failed write. On loading, it resets all records instead of reading
        // the stored ones.
        AppendChildElement(parent, L"ObjectMask", written == 2 ? path : CString(), 0);
    }
    AppendVolumeObjectText(parent, L"ObjectValid", L"%lld", m_objectValid);
    AppendVolumeObjectText(parent, L"PreViewColor", L"%lld", static_cast<long long>(m_previewColor));
    m_pOTFSet->SaveParam(node);
    return 2;
}

// Everything that can refuse the node comes before the first change to a member, so a return of 0
// leaves the object as it was.
int CVVolumeObject::LoadParam(void* node)
{
    if (node == nullptr || !*static_cast<IXMLDOMNodePtr*>(node))
        return 0;
    IXMLDOMNodePtr parent = *static_cast<IXMLDOMNodePtr*>(node);
    bool notify = false;
    bool loadedMask = false;
    {
        std::lock_guard<std::recursive_mutex> hold(m_paramLock);
        CString maskPath;
        GetNodeTextByXPath(parent, L"ObjectMask", maskPath);
        // A node saved without a mask has no path either, so its "Object" children are not read:
        // each record is initialized afresh, and the load counts as successful.
        if (maskPath.IsEmpty()) {
            for (int p = 0; p < kRecordCount; ++p)
                InitializeObject(p);
            return 2;
        }
        // Only a mask file of our own folder is read; the objects stay as they are otherwise.
        if (!IsInsideMaskFolder(maskPath)) {
            LogEntry(2, L"CVVolumeObject", L"Object mask file is missing or outside the mask folder");
            return 0;
        }
        Mask staged;
        int width = 0, height = 0, depth = 0;
        // Without the flag, or without a mask here, the records are loaded alone. The path must
        // have passed the folder check even then.
        const bool wanted = VolumeObjectIntChild(parent, L"MaskPTRReadOnly", 0) == 1 && m_pMask != nullptr;
        // A trial read into a separate mask finds a bad file before records and mapper are
        // overwritten. It has two slices more than the volume: 102 for a depth of 100.
        if (wanted && (!Dimensions(width, height, depth) || staged.Create(width, height, depth + 2, 0) == 0 ||
                       staged.LoadFromFile(maskPath) != 2)) {
            LogEntry(2, L"CVVolumeObject", L"Object mask file cannot be read");
            return 0;
        }
        for (int i = 0; i < kRecordCount; ++i) {
            CString name;
            name.Format(L"Object%d", i);
            IXMLDOMNodePtr child = SelectSingleNode(parent, name);
            if (child)
                m_pObjects[i].LoadParam(&child);
        }
        IXMLDOMNodePtr mapper = SelectSingleNode(parent, L"Mapper");
        if (mapper)
            m_pMapper->LoadParam(&mapper);
        // Anything but 1 is stored as 0, so a 2 in the node loads as 0; the valid flag below
        // follows the same rule.
        m_ghost = VolumeObjectIntChild(parent, L"GhostObject", 0) == 1 ? 1 : 0;
        if (wanted) {
            m_maskLock.LockWrite(INFINITE);
            loadedMask = m_pMask->LoadFromFile(maskPath) == 2;
            m_maskLock.UnlockWrite(INFINITE);
            if (loadedMask) {
                RemoveTempFromShown();
                RemoveTemp();
            }
        }
        m_objectValid = VolumeObjectIntChild(parent, L"ObjectValid", 0) == 1 ? 1 : 0;
        CString colour;
        unsigned int preview = m_previewColor;
        if (GetNodeTextByXPath(parent, L"PreViewColor", colour) &&
            std::swscanf(static_cast<const wchar_t*>(colour), L"%u", &preview) == 1)
            m_previewColor = preview;
        m_pOTFSet->LoadParam(node);
        // Evaluated under the lock, but sent only after its release, as with the GPU refresh.
        notify = m_pMapper->GetCount() > 1;
    }
    if (loadedMask)
        RefreshGPU();
    if (notify)
        NotifyUnit(corbant::kVolObjCount);
    return 2;
}
