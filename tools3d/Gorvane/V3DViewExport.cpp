// Captures of the 3D view into bitmaps and the site exports that write them as JPEG files: a
// study-keyed folder for an outside reporting system, key images named by the site's pattern,
// and a file handed to outside programs through the main window.
#include "Gorvane/V3DView.h"

#include "Gorvane/GorvaneEntry.h"
#include "Gorvane/VUIDisplayDICOM.h"
#include "Gorvane/VUIDisplayImage.h"
#include "Ylvane/XTimeMsg.h"
#include "api/config/OptionIds.h"
#include "api/config/VProperties.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/VDib.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/LayoutQueryIds.h"
#include "api/host/ObjectIds.h"
#include "api/host/ViewCommandIds.h"
#include "api/render2d/CaptureKindIds.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/ExportFileNames.h"
#include "api/study/VDataStudyInfo.h"
#include "base/FileStatus.h"
#include "base/FileSystem.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"
#include "ui/WinApp.h"

#include <cwchar>

namespace v3dviewexport {

constexpr wchar_t kExported[] = L"Successfully exported.";
constexpr wchar_t kNoStudyUID[] = L"No Study UID in this image.";
constexpr wchar_t kSequenceFull[] = L"Failed to exported. (Sequence No is full.)";
constexpr wchar_t kWriteFailed[] = L"The image could not be exported.";
constexpr int kSequenceCount = 8999;
constexpr UINT kExportPrivilege = 402;
constexpr UINT kShareMessage = 4025;
constexpr UINT kTempFolderKey = 10005;
constexpr unsigned int kCellSelected = 10401;
// The 2D unit's screen settings and their export counterparts, in matching order.
constexpr unsigned int kScreenSettings[5] = {31078, 31082, 31079, 31081, 31083};
constexpr unsigned int kExportSettings[5] = {31084, 31085, 31076, 31087, 31088};

UINT ExportMessageTime()
{
    auto* manager = static_cast<IVPropertyManager*>(GetViewerObjectUI2(corbant::kViewerPropertyManager));
    CVProperties* option = manager != nullptr ? manager->GetProperties(L"OPTION") : nullptr;
    float seconds = 1.0F;
    if (option != nullptr)
        option->GetProperty(corbant::kOptionMessageDuration, &seconds, nullptr);
    return seconds > 0.0F ? static_cast<UINT>(seconds * 1000.0F) : 0;
}

void ShowExportMessage(LPCWSTR text)
{
    const UINT time = ExportMessageTime();
    if (time != 0)
        CXTimeMsg::ShowMessage(text, time, CXTimeMsg::TMSG_DEFAULT, nullptr);
}

// 1 after the bitmap was written as a JPEG file, else 0.
int WriteExportJpeg(CVDib& bitmap, const CString& path)
{
    const int written = bitmap.GetBMPImage() != nullptr ? bitmap.Write(path, corbant::kDibJpeg) : 0;
    bitmap.FlushData();
    return written != 0 && PathFileExists(path) ? 1 : 0;
}

CString WithTrailingSeparator(CString folder)
{
    if (!folder.IsEmpty() && folder.Right(1) != L"/")
        folder += L"/";
    return folder;
}

} // namespace v3dviewexport

CVWnd* CV3DView::CaptureWindow(CVView* view)
{
    IVRelationManager* relations = Relations();
    return relations != nullptr && view != nullptr ? relations->GetWnd(view, 0) : nullptr;
}

int CV3DView::GetCaptureImage(WORD kind, CVDib* out)
{
    CVWnd* window = CaptureWindow(this);
    if (window == nullptr || out == nullptr || window->GetSafeHwnd() == nullptr)
        return 0;
    const CRect position = GetPosition();
    if (position.Width() <= 0 || position.Height() <= 0) {
        *out = CVDib();
        return 0;
    }
    CDC* windowDC = window->GetDC();
    CDC memory;
    memory.CreateCompatibleDC(windowDC);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(windowDC, position.Width(), position.Height());
    bool drawn = true;
    {
        const CSelectedObject scope(memory.GetSafeHdc(), bitmap.GetSafeHandle());
        memory.SetViewportOrg(-position.left, -position.top);
        if (kind == corbant::kCaptureImageAndTexts) {
            if (m_pImage != nullptr)
                m_pImage->Draw(&memory);
            if (m_pDicom != nullptr)
                m_pDicom->Draw(&memory);
        } else if (kind == corbant::kCaptureAsShown || kind == 12930 || kind == 12931) {
            CVView::Draw(&memory);
        } else {
            drawn = false;
        }
        memory.SetViewportOrg(0, 0);
    }
    *out = drawn ? CVDib(&memory, &bitmap, CSize(position.Width(), position.Height()), 0, 0) : CVDib();
    memory.DeleteDC();
    window->ReleaseDC(windowDC);
    return 0;
}

int CV3DView::GetCaptureImageCustomExport(UINT kind, CVDib* out, int width)
{
    namespace ve = v3dviewexport;
    auto* root = dynamic_cast<CVView*>(GetRoot());
    CVView* flagged = root != nullptr ? root : this;
    if (out == nullptr || CaptureWindow(flagged) == nullptr)
        return 0;
    if (kind != corbant::kCaptureAsShown || width <= 0) {
        *out = CVDib();
        return 0;
    }
    IVRelationManager* relations = Relations();
    CVParameter* parameter = relations != nullptr ? relations->GetParamSet(flagged, 0) : nullptr;
    flagged->SetCaptureFlag(1);
    int saved[5] = {};
    for (int i = 0; parameter != nullptr && i < 5; ++i) {
        int value = 0;
        parameter->GetParam(CVParamIDGen::GenID(L"2D", 0, ve::kScreenSettings[i], -1), &saved[i], nullptr);
        parameter->GetParam(CVParamIDGen::GenID(L"2D", 0, ve::kExportSettings[i], -1), &value, nullptr);
        parameter->SetParam(CVParamIDGen::GenID(L"2D", 0, ve::kScreenSettings[i], -1), &value, nullptr);
    }
    CVDib shown;
    GetCaptureImage(corbant::kCaptureAsShown, &shown);
    for (int i = 0; parameter != nullptr && i < 5; ++i)
        parameter->SetParam(CVParamIDGen::GenID(L"2D", 0, ve::kScreenSettings[i], -1), &saved[i], nullptr);
    flagged->SetCaptureFlag(0);
    const CSize size = shown.GetDimensions();
    const int height = std::abs(static_cast<int>(size.cy));
    if (size.cx <= 0 || height == 0) {
        *out = CVDib();
        return 0;
    }
    const int scaledHeight =
        static_cast<int>(static_cast<unsigned>(width) * static_cast<unsigned>(height) / static_cast<unsigned>(size.cx));
    if (scaledHeight <= 0 || shown.Resize(CSize(width, scaledHeight)) != 2) {
        *out = CVDib();
        return 0;
    }
    *out = shown;
    return 0;
}

int CV3DView::MakeDirectory(CString path, CString* folder)
{
    for (int at = path.Find(L'/', 1); at > 0; at = path.Find(L'/', at + 1)) {
        const CString prefix = path.Left(at);
        ::CreateDirectoryW(prefix, nullptr);
        if (folder != nullptr)
            *folder = prefix;
    }
    return 2;
}

int CV3DView::CustomExport(int flag)
{
    auto* server = static_cast<IXInfoFromServer*>(GetGlobalObjectUI2(corbant::kGlobalInfoFromServer));
    IVRelationManager* relations = Relations();
    if (server == nullptr || relations == nullptr)
        return 0;
    auto* root = dynamic_cast<CVView*>(GetRoot());
    CVView* owner = root != nullptr ? root : this;
    CVParameter* parameter = relations->GetParamSet(owner, 0);
    if (parameter == nullptr)
        return -1;
    auto* unit = dynamic_cast<CVDataUnit*>(relations->GetData(owner, 0));
    CVDataStudyInfo* study = unit != nullptr ? unit->GetBaseStudy() : nullptr;
    if (study == nullptr)
        return 0;
    int offset = 0;
    parameter->GetParam(CVParamIDGen::GenID(CString(), 0, gorvane::kParamCellOffset, -1), &offset, nullptr);
    CString name;
    server->GetSiteName(name);
    if (name == L"VESTORIAN")
        return ExportForReporting(*study, server->GetSiteExportPath());
    if (name == L"VL_KEYIMAGE")
        return ExportKeyImages(*study, *unit, *parameter, offset, flag, *server);
    return 0;
}

int CV3DView::ExportForReporting(CVDataStudyInfo& study, const CString& exportFolder)
{
    namespace ve = v3dviewexport;
    const CString uid = study.GetStudyUID();
    // The UID names a folder: only a UID as DICOM writes it may.
    if (!corbant::IsPlainUID(uid)) {
        ve::ShowExportMessage(ve::kNoStudyUID);
        return 0;
    }
    const CString target = ve::WithTrailingSeparator(exportFolder) + uid;
    CString last;
    MakeDirectory(target + L"/", &last);
    CString path;
    path.Format(L"%sFILE0001.jpg", ve::WithTrailingSeparator(target).GetString());
    CVDib bitmap;
    GetCaptureImage(corbant::kCaptureAsShown, &bitmap);
    if (ve::WriteExportJpeg(bitmap, path) == 0)
        ve::ShowExportMessage(ve::kWriteFailed);
    return 1;
}

// The images of the export with their indexes; false when a listed cell has no component.
bool CV3DView::KeyImageIndexes(CVParameter& parameter, int offset, int flag, std::vector<int>& indexes)
{
    const int cells = GetChildViewCount();
    if (cells < 2) {
        indexes.push_back(GetComponentID() + offset);
        return true;
    }
    if (flag != 0) {
        if (GetSubView(0) != nullptr)
            indexes.push_back(offset);
        return true;
    }
    for (int cell = 0; cell < cells; ++cell) {
        if (IsValidComponent(GetSubViewStart() + cell) == 0)
            continue;
        if (GetSubView(cell) == nullptr)
            return false;
        int selected = 0;
        parameter.GetParam(CVParamIDGen::GenID(CString(), 0, v3dviewexport::kCellSelected, offset + cell), &selected,
                           nullptr);
        if (selected != 0)
            indexes.push_back(offset + cell);
    }
    return true;
}

int CV3DView::ExportKeyImages(CVDataStudyInfo& study, CVDataUnit& unit, CVParameter& parameter, int offset, int flag,
                              IXInfoFromServer& server)
{
    namespace ve = v3dviewexport;
    const int size = static_cast<int>(std::wcstol(server.GetSiteImageSize().GetString(), nullptr, 10));
    const CString pattern = server.GetSitePathTemplate();
    CString last;
    MakeDirectory(pattern, &last);
    CVDataUnit* images = &unit;
    if (flag != 0) {
        auto* layout = static_cast<IVLayoutManager*>(GetViewerObjectUI2(corbant::kViewerLayoutManager));
        if (layout != nullptr) {
            CVDataUnit* current = nullptr;
            layout->GetValue(corbant::kQueryActiveDataUnitValue, &current, nullptr);
            if (current != nullptr)
                images = current;
            layout->DoCommand(corbant::kLayoutVirtualMonitorValue, images, nullptr, nullptr);
        }
    }
    std::vector<int> indexes;
    if (!KeyImageIndexes(parameter, offset, flag, indexes))
        return 0;
    bool failed = false;
    for (const int index : indexes) {
        ZeltoTraceEx(L"VL_KEYIMAGE Export-----\n");
        CVDataInstanceInfo* instance = index >= 0 ? images->GetInstanceInfo(static_cast<unsigned int>(index)) : nullptr;
        const CString filled = corbant::FillExportNameTokens(pattern, study, instance, true);
        CString path;
        for (int k = 1; k <= ve::kSequenceCount && path.IsEmpty(); ++k) {
            CString sequence;
            sequence.Format(L"%04d", k);
            CString candidate = filled;
            candidate.Replace(L"%seq", sequence);
            if (!PathFileExists(candidate))
                path = candidate;
        }
        if (path.IsEmpty()) {
            ve::ShowExportMessage(ve::kSequenceFull);
            return -1;
        }
        ZeltoTraceEx(L"VL_KEYIMAGE Exported - Image Size : %d\n", size);
        CVDib bitmap;
        if (size > 0)
            GetCaptureImageCustomExport(corbant::kCaptureAsShown, &bitmap, size);
        else
            GetCaptureImage(corbant::kCaptureAsShown, &bitmap);
        if (ve::WriteExportJpeg(bitmap, path) == 0)
            failed = true;
        ZeltoTraceEx(L"VL_KEYIMAGE Exported : %s\n", static_cast<LPCWSTR>(path));
    }
    ve::ShowExportMessage(failed ? ve::kWriteFailed : ve::kExported);
    return 0;
}

int CV3DView::ActionCustomExport(UINT, LONG)
{
    if (CheckPrivilege(v3dviewexport::kExportPrivilege) == 0)
        return 0;
    BEGINWAITCURSOR();
    CustomExport(0);
    ENDWAITCURSOR();
    return 0;
}

int CV3DView::ActionCustomExport2(UINT value, LONG)
{
    if (CheckPrivilege(v3dviewexport::kExportPrivilege) == 0)
        return 0;
    BEGINWAITCURSOR();
    CustomExport(static_cast<int>(value));
    ENDWAITCURSOR();
    return 0;
}

int CV3DView::ActionSendImageReportSystem(UINT, LONG)
{
    auto* server = static_cast<IXInfoFromServer*>(GetGlobalObjectUI2(corbant::kGlobalInfoFromServer));
    const int enabled = server != nullptr ? server->IsImageSharingOn() : 0;
    if (enabled == 0)
        return enabled;
    auto* info = static_cast<IXSystemInfo*>(GetGlobalObjectUI2(corbant::kGlobalSystemInfo));
    IVRelationManager* relations = Relations();
    auto* root = dynamic_cast<CVView*>(GetRoot());
    CVView* owner = root != nullptr ? root : this;
    auto* unit = relations != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(owner, 0)) : nullptr;
    CVDataStudyInfo* study = unit != nullptr ? unit->GetBaseStudy() : nullptr;
    if (study == nullptr || info == nullptr)
        return 2;
    CString folder;
    info->GetInfo(v3dviewexport::kTempFolderKey, &folder, nullptr);
    // The key names a file: kept inside the temporary folder.
    CString name;
    name.Format(L"%s%s__.jpg", folder.GetString(), corbant::FileSafeName(study->GetStudyKey()).GetString());
    CVDib bitmap;
    GetCaptureImage(corbant::kCaptureAsShown, &bitmap);
    if (v3dviewexport::WriteExportJpeg(bitmap, name) == 0)
        return 2;
    CWnd* main = AfxGetMainWnd();
    if (main != nullptr && main->GetSafeHwnd() != nullptr)
        ::SendMessageW(main->GetSafeHwnd(), v3dviewexport::kShareMessage, 0, reinterpret_cast<LPARAM>(&name));
    return 2;
}
