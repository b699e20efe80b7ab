/*
 * Turns a left press in a cell that carries the header tool into a modal DICOM header dialog for
 * that cell's image. StartDragging collects the parameters and data unit bound to the root view,
 * works out the image index and then picks one of two routes. An image whose key state is 2 has
 * its referred file opened here, after a download if needed; for the others the viewer's loader is
 * asked for the header. Both routes meet in ShowHeader and return 2 once the dialog has ended, or
 * 0 when there is nothing to show. The component keeps nothing between clicks.
 */
#include "api/render2d/VUIDcmHeaderInfo.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "api/dialogs/VDlgDicomHeader.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/IVLoader.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VView.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataStudyInfo.h"
#include "api/video/VFileDownloader.h"
#include "base/PrivateFolder.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace vuidcmheaderinfo {

constexpr unsigned int kFirstImage = 10419;
constexpr unsigned int kRestricted = 10495;
constexpr unsigned int kLeftButton = 0x1;
constexpr int kReferencedKeyState = 2;
constexpr int kHeaderPrivilege = 302;

int ReadIntParam(IVParameter* params, const CString& fu, unsigned int id, int index)
{
    // The status of GetParam is dropped, so a parameter it does not write reads as 0.
    int value = 0;
    params->GetParam(CVParamIDGen::GenID(fu, 0, id, index), &value, nullptr);
    return value;
}

// Bytes in the file, 0 when it cannot be read.
unsigned long FileLength(const CString& path)
{
    // The overload with an error code reports a missing file through that code instead of
    // throwing.
    std::error_code error;
    const auto size = std::filesystem::file_size(std::string(CStringA(path).GetString()), error);
    return error ? 0 : static_cast<unsigned long>(size);
}

void ShowHeader(CDcmObject* object, int frame, unsigned long size, const CString& location, unsigned long header)
{
    // The dialog works on the caller's object, which must therefore stay open until DOMODAL
    // returns. The last value is the file size for a referred file, but the first frame's offset
    // for a loaded image.
    CVDlgDicomHeader dialog(frame, nullptr);
    dialog.SetDcmObject(object, size, location, header);
    DOMODAL(&dialog);
}

// The header of the file the key object refers to; a fetched copy lives in a private folder
// of its own and goes with it.
int ShowReferencedHeader(CVDataInstanceInfo& instance, int openType, int frame, const CString& location)
{
    CString local = instance.Identity().GetReferedFileLocation();
    CString fetchedFolder;
    // With open types 3 and 4 the referred location is used directly as a path; with the others it
    // is the source of a download.
    if (openType == 3 || openType == 4) {
        if (local.IsEmpty())
            return 0;
    } else {
        fetchedFolder = CreatePrivateFolder(UserTempFolder(), L"header-");
        if (fetchedFolder.IsEmpty())
            return 0;
        local = fetchedFolder + L"referenced.dcm";
        CVFileDownloader downloader;
        // Only a result of 1 counts as fetched. The folder already exists by now, so this early
        // return has to remove it itself.
        if (downloader.Download(instance.Identity().GetReferedFileLocation(), instance.GetXMLLoginInfo(), local, 0, 0,
                                0) != 1) {
            std::error_code ignored;
            std::filesystem::remove_all(std::string(CStringA(fetchedFolder).GetString()), ignored);
            return 0;
        }
    }
    const unsigned long size = FileLength(local);
    CDcmObject object;
    if (auto* app = GetGlobalObject<CDcmApp>(corbant::kGlobalDcmApp); app != nullptr && object.Open(local) == DCM_SUCCESS)
        object.ReadFile(*app);
    ShowHeader(&object, frame, size, location, size);
    // Closed before the folder goes, so that the object no longer holds the file being deleted.
    object.Close();
    // An empty folder name means the file was used where it lies, and it must not be deleted.
    if (!fetchedFolder.IsEmpty()) {
        std::error_code ignored;
        std::filesystem::remove_all(std::string(CStringA(fetchedFolder).GetString()), ignored);
    }
    return 2;
}

int ShowLoadedHeader(CVDataInstanceInfo& instance, int openType, int frame, const CString& location)
{
    auto* loader = GetViewerObject<IVLoader>(corbant::kViewerLoader);
    CDcmObject* header = nullptr;
    CString caller;
    CString mode;
    if (loader != nullptr)
        loader->Request(corbant::kLoaderRequestHeader, &instance, caller, mode, reinterpret_cast<void**>(&header), 0, 0, 1);
    // Covers both a missing loader and a request that delivered no header.
    if (header == nullptr)
        return 0;
    unsigned long length = static_cast<unsigned long>(instance.GetFileSize());
    const CVDataFrameInfo* first = instance.GetFrameInfo(0);
    const unsigned long offset = first != nullptr ? first->GetFrameOffset(instance.GetLocationID()) : 0;
    // The recorded size serves open types such as 0 to 2 unless it is 0. Otherwise the file itself
    // is measured, which needs location to be a readable path.
    if (openType == 3 || openType == 4 || length == 0) {
        if (!std::ifstream(std::string(CStringA(location).GetString()), std::ios::binary))
            return 0;
        length = FileLength(location);
    }
    ShowHeader(header, frame, length, location, offset);
    return 2;
}

} // namespace vuidcmheaderinfo

CVUIDcmHeaderInfo::CVUIDcmHeaderInfo() : CVUIComponent(0) {}

// Only the component ID is carried over; the cast is there because the ID is read through a
// non-const reference.
CVUIDcmHeaderInfo::CVUIDcmHeaderInfo(const CVUIDcmHeaderInfo& other)
    : CVUIComponent(const_cast<CVUIDcmHeaderInfo&>(other).GetComponentID())
{
}

CVUIDcmHeaderInfo& CVUIDcmHeaderInfo::operator=(const CVUIDcmHeaderInfo&)
{
    // Assignment changes nothing: the target keeps its own component ID.
    return *this;
}

CVUIDcmHeaderInfo::~CVUIDcmHeaderInfo() = default;

int CVUIDcmHeaderInfo::Update(CVSubject*, std::uint64_t)
{
    return 0;
}

int CVUIDcmHeaderInfo::StartDragging(unsigned int flags, POINT*)
{
    namespace h = vuidcmheaderinfo;
    // A bit test, so a left press with further flags set still counts.
    if (!(flags & h::kLeftButton))
        return 0;
    auto* cell = dynamic_cast<CVView*>(GetParent());
    if (cell == nullptr || cell->GetToolAttribute() != kHeaderTool)
        return 0;
    CString fu;
    cell->GetFUName(fu);
    auto* root = dynamic_cast<CVView*>(GetRoot());
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    IVParameter* params = relations != nullptr && root != nullptr ? relations->GetParamSet(root, 0) : nullptr;
    auto* unit = relations != nullptr && root != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)) : nullptr;
    if (params == nullptr || unit == nullptr)
        return -1;
    // The cell's ID is its distance from the first image shown: with first image 8, cell 3 gives
    // image 11. The same index then selects the image's parameters and its instance.
    const int image = h::ReadIntParam(params, fu, h::kFirstImage, -1) + cell->GetComponentID();
    const int frame = h::ReadIntParam(params, fu, corbant::kImage2DFrameIndex, image);
    const int keyState = h::ReadIntParam(params, fu, corbant::kImage2DKeyObject, image);
    // A restricted image needs the privilege; this is checked before any file is fetched or header
    // requested.
    if (h::ReadIntParam(params, fu, h::kRestricted, image) != 0 && CheckPrivilege(h::kHeaderPrivilege) == 0)
        return 0;
    CVDataInstanceInfo* instance = unit->GetInstanceInfo(static_cast<unsigned int>(image));
    CVDataStudyInfo* study = unit->GetBaseStudy();
    if (instance == nullptr || study == nullptr)
        return 0;
    const int openType = study->GetOpenType();
    // For open types 0 to 2 this is a fixed text, not a path.
    const CString location = openType >= 0 && openType <= 2 ? CString(L"Server image position.")
                                                             : instance->GetFileLocation(instance->GetLocationID());
    if (keyState == h::kReferencedKeyState)
        return h::ShowReferencedHeader(*instance, openType, frame, location);
    return h::ShowLoadedHeader(*instance, openType, frame, location);
}
