// The DICOM file of one image on the local disk, for the hand-overs that need a file, and the
// folder the user chooses for them.
#include "view2d/V2DView.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Ostrel/xDcmMaker.h"
#include "Ostrel/xDcmParser.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VWnd.h"
#include "api/study/VDataStudyInfo.h"
#include "api/video/VFileDownloader.h"
#include "base/FileCopy.h"
#include "base/FileSystem.h"
#include "ui/ShellBrowse.h"
#include "view2d/PlimsorEntry.h"

namespace v2dviewinstancefetch {

constexpr unsigned long kTransferSyntax = 0x00020010;
constexpr UINT kExportFolderKey = 10041;

// The JPEG 2000 kind the maker writes for a downloaded file's syntax; 0 for any other syntax,
// which is left as it came.
int Jpeg2000Kind(const CString& syntax)
{
    if (syntax == L"1.2.840.10008.1.2.4.90")
        return DTX_JPEG2000_LOSSLESS;
    if (syntax == L"1.2.840.10008.1.2.4.91")
        return DTX_JPEG2000;
    return 0;
}

// A JPEG 2000 file whose pixel data carries the file format's header, rewritten as plain code
// streams under its own syntax: 2 when nothing needed it or the rewrite was written, 0 when it
// failed (the file stays as downloaded), -1 when the file does not parse.
int RewriteJpeg2000Header(const CString& path)
{
    auto* app = static_cast<CDcmApp*>(GetHostObject(corbant::kGlobalDcmApp));
    CxDcmParser parser;
    if (app == nullptr || parser.Initialize(app, path, 1) != DTM_SUCCESS || parser.GetHeader() == nullptr) {
        ZeltoTraceEx(L"initialize failed (by ostrel)\n");
        return -1;
    }
    CDcmObject* object = parser.GetHeader();
    if (object->IsJP2Header() == 0)
        return 2;
    CString syntax;
    object->GetValue(kTransferSyntax, syntax);
    _USER_SETTING_INFO settings;
    settings.strFileName = path;
    settings.nCompressionKind = Jpeg2000Kind(syntax);
    if (settings.nCompressionKind == 0)
        return 2;
    CxDcmMaker maker;
    if (maker.MakeDcmObject(app, object, &settings, 1) != DTM_SUCCESS || object->WriteFile(*app) != DCM_SUCCESS) {
        ZeltoTraceEx(L"compression failed (by ostrel)\n");
        return 0;
    }
    return 2;
}

} // namespace v2dviewinstancefetch

bool CV2DViewServices::IsExistingFolder(const CString& path)
{
    const DWORD attributes = ::GetFileAttributesW(path);
    return !path.IsEmpty() && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

int CV2DView::FetchInstanceFile(CVDataInstanceInfo* instance, const CString& target)
{
    CVDataStudyInfo* study = instance != nullptr ? instance->GetParentStudyInfo() : nullptr;
    if (study == nullptr || target.IsEmpty())
        return -1;
    if (study->GetOpenType() == 3 || study->GetOpenType() == 4) {
        const CString source = instance->GetFileLocation(instance->GetLocationID());
        if (source.IsEmpty())
            return -1;
        return ::CopyFileW(source, target, FALSE) ? 2 : -1;
    }
    CVFileDownloader downloader;
    if (downloader.Download(instance->GetXMLFileLocation(), instance->GetXMLLoginInfo(), target, 0, 0, 0) == 0)
        return -1;
    return v2dviewinstancefetch::RewriteJpeg2000Header(target);
}

CString CV2DView::SelectExportFolder()
{
    auto* info = static_cast<IXSystemInfo*>(GetHostObject(corbant::kGlobalSystemInfo));
    CVWnd* window = Geometry().PaneWindow();
    if (info == nullptr || window == nullptr || window->GetSafeHwnd() == nullptr)
        return CString();
    for (;;) {
        wchar_t name[MAX_PATH] = L"";
        BROWSEINFOW browse{};
        browse.hwndOwner = window->GetSafeHwnd();
        browse.pszDisplayName = name;
        LPITEMIDLIST chosen = ::SHBrowseForFolderW(&browse);
        if (chosen == nullptr)
            return CString();
        wchar_t path[MAX_PATH] = L"";
        const BOOL named = ::SHGetPathFromIDListW(chosen, path);
        ::ILFree(chosen);
        CString folder = named ? CString(path) : CString();
        if (CV2DViewServices::IsExistingFolder(folder)) {
            info->SetInfo(v2dviewinstancefetch::kExportFolderKey, &folder, nullptr);
            return folder;
        }
    }
}
