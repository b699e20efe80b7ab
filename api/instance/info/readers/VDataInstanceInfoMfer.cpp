// The zip archive of an ECG recording that some instances carry in a private attribute,
// unpacked for the waveform viewer.
#include "api/instance/VDataInstanceInfo.h"

#include "Ambrel/DcmObject.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVLoader.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/instance/LImage.h"
#include "base/CodePage.h"
#include "base/PrivateFolder.h"
#include "codecs/ZipReader.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace instancemfer {

constexpr wchar_t kPrivateCreator[] = L"Tessarin_ECG_NK";
constexpr WORD kPrivateGroup = 0x0051;
// A DICOM private element is addressed by its creator, group and low byte; the high byte comes
// from the block the creator has reserved in that data set.
constexpr BYTE kArchiveElement = 0x01;

std::string Narrow(const CString& text)
{
    return base::ToNarrow(text.GetString(), CP_UTF8);
}

CString Wide(const std::string& text)
{
    return CString(base::ToWide(text, CP_UTF8).c_str());
}

// Receives the attribute's value piece by piece and appends each to the file. userInfo must point
// to a std::ofstream, as the cast cannot check it. An empty piece counts as success; a failed
// write is reported back through the status.
MC_STATUS AppendArchiveChunk(int, unsigned long, void* userInfo, int dataSize, void* dataBuffer, int, int)
{
    auto* out = static_cast<std::ofstream*>(userInfo);
    if (dataSize > 0 && dataBuffer != nullptr && !out->write(static_cast<const char*>(dataBuffer), dataSize))
        return MC_CANNOT_COMPLY;
    return MC_NORMAL_COMPLETION;
}

bool EndsWithNoCase(const std::string& name, const char* suffix)
{
    // Always compares the last three characters, so the suffix must have exactly three. A shorter
    // name yields an empty tail and does not match.
    const std::string tail = name.size() >= 3 ? name.substr(name.size() - 3) : std::string();
    return CString(Wide(tail)).CompareNoCase(CString(Wide(suffix))) == 0;
}

CString ProgramTempFolder()
{
    CString folder;
    if (auto* info = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo))
        info->GetInfo(corbant::kSystemInfoTempFolder, &folder, nullptr);
    // The user's folder stands in both when the system info object is missing and when it supplies
    // no folder.
    return folder.IsEmpty() ? UserTempFolder() : folder;
}

// The archive's members in the folder; the result as the waveform viewer reads it: the MWF
// file first, two commas, the XML file last.
bool Unpack(const std::string& archivePath, const CString& folder, CString& result)
{
    // MWF paths go in front of the commas and XML paths behind them, so the order of members in
    // the archive does not matter: "a.XML" then "a.MWF" still gives the MWF path, ",,", and the
    // XML path. The folder must end in a separator because names are joined to it directly.
    result = L",,";
    codecs::ZipReader zip;
    if (!zip.Open(archivePath) || zip.MemberCount() <= 0) {
        ZeltoTraceEx(L"_cvtUnzip: unzip failed. no instances for unzipping (zipname=%s, instancecount=%d)\n",
                     Wide(archivePath).GetString(), zip.MemberCount());
        return false;
    }
    bool failed = false;
    bool mwf = false;
    bool xml = false;
    for (int i = 0; i < zip.MemberCount(); ++i) {
        std::string name;
        if (!zip.MemberName(i, name)) {
            // A failed member does not stop the loop, but it makes the whole result false even if
            // both wanted files were unpacked.
            failed = true;
            continue;
        }
        if (!zip.Extract(i, Narrow(folder))) {
            ZeltoTraceEx(L"_cvtUnzip: fail to dunzip\n");
            failed = true;
            continue;
        }
        if (EndsWithNoCase(name, "MWF")) {
            result = folder + Wide(name) + result;
            mwf = true;
        } else if (EndsWithNoCase(name, "XML")) {
            result += folder + Wide(name);
            xml = true;
        }
        ZeltoTraceEx(L"_cvtUnzip: success to dunzip\n");
    }
    return !failed && mwf && xml;
}

} // namespace instancemfer

// Prefers the data set of the image store and turns to the loader only if there is no store or it
// holds no object. Each store obtained is released again, with or without an object in it.
CDcmObject* CVInstanceReaders::MferSourceObject()
{
    CDcmObject* object = nullptr;
    if (CLImage* store = m_info.GetImageData()) {
        object = store->GetDcmObject();
        m_info.ReleaseImageData();
    }
    return object != nullptr ? object : RequestHeaderFromLoader(corbant::kLoaderRequestHeader);
}

// Returns 2 with the two paths in result, or -1 on failure. After success the unpacked folder
// stays on disk, since result points into it. After a failure result may hold partial text and
// must not be used.
int CVDataInstanceInfo::GetNKMferData(const CString& targetFolder, CString& result)
{
    namespace m = instancemfer;
    CDcmObject* object = Readers().MferSourceObject();
    if (object == nullptr)
        return -1;
    // A folder of this call's own: names from the archive cannot meet another call's files,
    // and a failure leaves nothing behind.
    const CString parent = targetFolder.IsEmpty() ? m::ProgramTempFolder() : targetFolder;
    const CString folder = CreatePrivateFolder(parent, L"mfer-");
    const CString archiveFolder = CreatePrivateFolder(parent, L"mfer-zip-");
    std::error_code ignored;
    // One folder may exist although the other could not be created, so both are removed. The
    // error_code overload keeps a failed removal from throwing.
    if (folder.IsEmpty() || archiveFolder.IsEmpty()) {
        std::filesystem::remove_all(m::Narrow(folder), ignored);
        std::filesystem::remove_all(m::Narrow(archiveFolder), ignored);
        return -1;
    }
    // The archive apart from its members, so that no member's name can replace it while it is read.
    const std::string archive = m::Narrow(archiveFolder) + "archive.zip";
    bool read = false;
    {
        std::ofstream out(archive, std::ios::binary | std::ios::trunc);
        read = out && object->GetValue(CString(m::kPrivateCreator), m::kPrivateGroup, m::kArchiveElement, &out,
                                       m::AppendArchiveChunk) == DCM_SUCCESS;
        // Closing flushes what is still buffered, so a full disk may show only now; that is why
        // fail() is tested after it. Unpack opens the file by its path and needs it complete.
        out.close();
        read = read && !out.fail();
    }
    const bool unpacked = read && m::Unpack(archive, folder, result);
    // Removed on success and failure alike, as the archive is no longer needed once Unpack has
    // returned.
    std::filesystem::remove_all(m::Narrow(archiveFolder), ignored);
    if (unpacked)
        return 2;
    std::filesystem::remove_all(m::Narrow(folder), ignored);
    ZeltoTraceEx(L"Get MFER Data Error for INSTANCE(Key : %s)\n", GetInstanceKey().GetString());
    return -1;
}
