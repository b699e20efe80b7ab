// The export of the view's images for the site's outside system, in the form the site profile
// names: the current image as an uncompressed DICOM file in a day folder of a folder the user
// chooses (MIRKON), JPEG files per study folder (KORVALENS), or named by a path template
// (PAVLEN, and VL_KEYIMAGE optionally at a fixed width).
#include "view2d/V2DView.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Ostrel/xDcmMaker.h"
#include "Ostrel/xDcmParser.h"
#include "Ylvane/XTime.h"
#include "api/host/ObjectIds.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/IXSystemInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/framework/VDib.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/ExportFileNames.h"
#include "base/FileStatus.h"
#include "base/FileSystem.h"
#include "api/host/IVLayoutManager.h"
#include "ui/User.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DParamSet.h"
#include "api/host/LayoutQueryIds.h"
#include "api/host/ViewCommandIds.h"

#include <cwchar>

namespace v2dviewsiteexport {

constexpr wchar_t kExported[] = L"Successfully exported.";
constexpr wchar_t kNoStudyUID[] = L"No Study UID in this image.";
constexpr wchar_t kSequenceFull[] = L"Failed to exported. (Sequence No is full.)";
constexpr wchar_t kCanceled[] = L"Canceled.";
// PAVLEN's exported files are numbered from 1001.
constexpr int kPavlenFirstNumber = 1001;
constexpr wchar_t kSuccess[] = L"Success.";
constexpr wchar_t kExportFailed[] = L"The image could not be exported.";
constexpr wchar_t kDownloadFailed[] =
    L"Failed to download the image. Please try again. \r\nIf failed again, Please contact your administrator.";
constexpr int kSequenceCount = 8999;
constexpr UINT kExportFolderKey = 10041;

bool IsSelected(CV2DParamSet& set, int index)
{
    int value = 0;
    return set.GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DSelected, index), &value, nullptr) == 2 &&
           value != 0;
}

CString WithSeparator(CString folder)
{
    if (!folder.IsEmpty() && folder.Right(1) != L"/")
        folder += L"/";
    return folder;
}

// The series number left-padded with "0" to four characters; "0" without a series.
CString PaddedSeriesNumber(CVDataInstanceInfo* instance)
{
    CVDataSeriesInfo* series = instance != nullptr ? instance->GetParentSeries() : nullptr;
    if (series == nullptr)
        return L"0";
    CString number = corbant::FileSafeName(series->GetSeriesNO());
    while (number.GetLength() < 4)
        number = L"0" + number;
    return number;
}

// The captured picture as JPEG; false when the capture is empty or the file was not written.
bool WriteJpeg(CVDib& bitmap, const CString& path)
{
    const CSize size = bitmap.GetDimensions();
    const bool written = size.cx > 0 && size.cy != 0 && bitmap.Write(path, corbant::kDibJpeg) == 1;
    bitmap.FlushData();
    if (!written)
        ZeltoTraceEx(L"[CV2DView] the JPEG export %s was not written\n", static_cast<LPCWSTR>(path));
    return written;
}

// The first "FILE<series><nnnn>.jpg" of the study folder from number on that no file holds;
// number is left at the one taken. Empty when every four-digit number is taken.
CString FreeKorvalensPath(const CString& studyFolder, const CString& series, int& number)
{
    for (; number <= 9999; ++number) {
        CString path;
        path.Format(L"%s/FILE%s%04d.jpg", static_cast<LPCWSTR>(studyFolder), static_cast<LPCWSTR>(series), number);
        if (!PathFileExists(path))
            return path;
    }
    return CString();
}

// The first free name of the filled template, the sequence written with the format from first
// on; empty when every number is taken.
CString FreeSequencePath(const CString& filled, LPCWSTR format, int first)
{
    for (int i = 0; i < kSequenceCount; ++i) {
        CString sequence;
        sequence.Format(format, first + i);
        CString path = filled;
        path.Replace(L"%seq", sequence);
        if (!PathFileExists(path))
            return path;
    }
    return CString();
}

// The first "N.dcm", "N_1.dcm", "N_2.dcm" ... not yet in the folder.
CString FreeDicomName(const CString& folder, const CString& base)
{
    CString name = base + L".dcm";
    for (int m = 1; PathFileExists(folder + name); ++m)
        name.Format(L"%s_%d.dcm", static_cast<LPCWSTR>(base), m);
    return name;
}

// The fetched file rewritten uncompressed as target; one that does not convert is traced and
// written as the parser holds it. False when nothing could be written.
bool WriteUncompressed(const CString& fetched, const CString& target)
{
    auto* app = static_cast<CDcmApp*>(GetHostObject(corbant::kGlobalDcmApp));
    if (app == nullptr)
        return false;
    CxDcmParser parser;
    if (parser.Initialize(app, fetched, 1) != DTM_SUCCESS)
        ZeltoTraceEx(L"storage: initialize failed (by ostrel)\n");
    CDcmObject* object = parser.GetHeader();
    if (object == nullptr)
        return false;
    _USER_SETTING_INFO settings;
    settings.strFileName = target;
    settings.nCompressionKind = DTX_RAW;
    CxDcmMaker maker;
    if (maker.MakeDcmObject(app, object, &settings, 0) != DTM_SUCCESS)
        ZeltoTraceEx(L"storage: compression failed (by ostrel)");
    object->RenameFile(target);
    return object->WriteFile(*app) == DCM_SUCCESS;
}

} // namespace v2dviewsiteexport

int CV2DView::CreateFolderPath(const CString& path, CString& last)
{
    for (int at = path.Find(L'/', 1); at > 0; at = path.Find(L'/', at + 1)) {
        last = path.Left(at);
        ::CreateDirectoryW(last, nullptr);
    }
    return 2;
}

// The cell views in order with the image index each shows; the view alone for a single cell.
// A cell index without a component ends the walk with 0.
int CV2DViewServices::ForEachExportCell(const std::function<int(CV2DView&, int)>& visit, int selectedOnly)
{
    CV2DParamSet* set = View().Geometry().GetRelatedParamSet();
    const int start = View().Geometry().PageStart(set);
    if (View().GetChildViewCount() < 2)
        return visit(View(), start + View().GetComponentID());
    for (int cell = 0; cell < View().GetChildViewCount(); ++cell) {
        if (View().IsValidComponent(View().GetSubViewStart() + cell) == 0)
            continue;
        auto* child = dynamic_cast<CV2DView*>(View().GetSubView(cell));
        if (child == nullptr)
            return 0;
        if (selectedOnly != 0 && !v2dviewsiteexport::IsSelected(*set, start + cell))
            continue;
        const int result = visit(*child, start + cell);
        if (result != 1)
            return result;
    }
    return 1;
}

int CV2DView::ExportToSite(int flag)
{
    namespace site = v2dviewsiteexport;
    auto* server = static_cast<IXInfoFromServer*>(GetHostObject(corbant::kGlobalInfoFromServer));
    auto* info = static_cast<IXSystemInfo*>(GetHostObject(corbant::kGlobalSystemInfo));
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    CVDataUnit* unit = set != nullptr ? set->GetBoundDataUnit() : nullptr;
    CVDataStudyInfo* study = unit != nullptr ? unit->GetBaseStudy() : nullptr;
    if (server == nullptr || info == nullptr || study == nullptr || Geometry().PaneWindow() == nullptr)
        return -1;
    CString name;
    server->GetSiteName(name);
    if (name.IsEmpty())
        return -1;
    CString folder;
    info->GetInfo(v2dviewsiteexport::kExportFolderKey, &folder, nullptr);
    if (name == L"MIRKON")
        return Services().ExportMirkon(*study, *unit, folder);
    if (name == L"KORVALENS")
        return Services().ExportKorvalens(*study, *unit, server->GetSiteExportPath());
    if (name == L"PAVLEN")
        return Services().ExportByTemplate(*study, *unit, server->GetSiteExportPath(), L"%d",
                                           v2dviewsiteexport::kPavlenFirstNumber, 0, false);
    if (name == L"VL_KEYIMAGE") {
        if (flag != 0) {
            // From the function unit: the images of the layout's current data unit.
            auto* layout = static_cast<IVLayoutManager*>(GetHostViewerObject(corbant::kViewerLayoutManager));
            if (layout != nullptr) {
                layout->GetValue(corbant::kQueryActiveDataUnitValue, &unit, nullptr);
                layout->DoCommand(corbant::kLayoutVirtualMonitorValue, nullptr, nullptr, nullptr);
            }
            if (unit == nullptr)
                return -1;
        }
        const int size = static_cast<int>(std::wcstol(server->GetSiteImageSize().GetString(), nullptr, 10));
        return Services().ExportKeyImages(*study, *unit, server->GetSitePathTemplate(), size, flag);
    }
    // Any other site exports nothing.
    return 1;
}

int CV2DViewServices::ExportMirkon(CVDataStudyInfo& study, CVDataUnit& unit, CString folder)
{
    namespace site = v2dviewsiteexport;
    if (!IsExistingFolder(folder)) {
        folder = View().SelectExportFolder();
        if (folder.IsEmpty()) {
            CV2DViewActions::ShowTimedText(site::kCanceled);
            return -1;
        }
    }
    auto* info = static_cast<IXSystemInfo*>(GetHostObject(corbant::kGlobalSystemInfo));
    info->SetInfo(site::kExportFolderKey, &folder, nullptr);
    folder = site::WithSeparator(folder);
    const CString day = folder + CXTime(study.GetStudyDate(), 1, 1, 0).Format(L"%Y.%m.%d") + L"/";
    ::CreateDirectoryW(day, nullptr);
    // The names come from the study's records: kept inside the day folder.
    const CString base = corbant::FileSafeName(study.Record().GetOtherPatientName() + L"_" + study.Record().GetOtherPatientIDIssuer());
    const int index = View().Geometry().PageStart(View().Geometry().GetRelatedParamSet()) + View().GetComponentID();
    CVDataInstanceInfo* instance = index >= 0 ? unit.GetInstanceInfo(static_cast<unsigned int>(index)) : nullptr;
    if (instance == nullptr)
        return -1;
    const CString fetched = day + base + L".tmp";
    if (View().FetchInstanceFile(instance, fetched) != 2) {
        ::MessageBoxW(nullptr, site::kDownloadFailed, nullptr, MB_ICONERROR);
        DeleteFile(fetched);
        return -3;
    }
    // Success only for a file that was written.
    const bool written = site::WriteUncompressed(fetched, day + site::FreeDicomName(day, base));
    CV2DViewActions::ShowTimedText(written ? site::kSuccess : site::kExportFailed);
    if (!DeleteFile(fetched))
        ZeltoTraceEx(L"Fail to delete.\n");
    return written ? 1 : -1;
}

int CV2DViewServices::ExportKorvalens(CVDataStudyInfo& study, CVDataUnit& unit, const CString& folder)
{
    namespace site = v2dviewsiteexport;
    const CString uid = study.GetStudyUID();
    if (uid.IsEmpty() || corbant::FileSafeName(uid) != uid) {
        CV2DViewActions::ShowTimedText(site::kNoStudyUID);
        return -1;
    }
    const CString studyFolder = site::WithSeparator(folder) + uid;
    CString last;
    View().CreateFolderPath(studyFolder + L"/", last);
    // Numbers run on past files an earlier export left: none is overwritten.
    int number = 1;
    const int single = View().GetChildViewCount() < 2 ? 1 : 0;
    const int result = ForEachExportCell(
        [&](CV2DView& cell, int index) {
            CVDataInstanceInfo* instance = unit.GetInstanceInfo(static_cast<unsigned int>(index));
            const CString path = site::FreeKorvalensPath(studyFolder, site::PaddedSeriesNumber(instance), number);
            if (path.IsEmpty()) {
                CV2DViewActions::ShowTimedText(site::kSequenceFull);
                return -1;
            }
            ++number;
            CVDib bitmap;
            cell.GetCaptureImage(corbant::kCaptureCellsAsShown, &bitmap);
            if (!site::WriteJpeg(bitmap, path)) {
                CV2DViewActions::ShowTimedText(site::kExportFailed);
                return -1;
            }
            return 1;
        },
        single == 0 ? 1 : 0);
    if (result != 1)
        return result;
    CV2DViewActions::ShowTimedText(site::kExported);
    return 1;
}

// One image into the next free name of the template; -1 when every sequence number is taken.
int CV2DViewServices::ExportOneByTemplate(CV2DView& cell, CVDataStudyInfo& study, CVDataInstanceInfo* instance,
                                          const CString& pathTemplate, LPCWSTR format, int first, int width,
                                          bool keyImage)
{
    namespace site = v2dviewsiteexport;
    ZeltoTraceEx(keyImage ? L"VL_KEYIMAGE Export-----\n" : L"PAVLEN Export-----\n");
    const CString path =
        site::FreeSequencePath(corbant::FillExportNameTokens(pathTemplate, study, instance, keyImage), format, first);
    if (path.IsEmpty()) {
        CV2DViewActions::ShowTimedText(site::kSequenceFull);
        return -1;
    }
    CVDib bitmap;
    if (keyImage)
        ZeltoTraceEx(L"VL_KEYIMAGE Exported - Image Size : %d\n", width);
    // The scaled capture answers 0 even when it made a picture: the picture itself tells.
    if (width < 1)
        cell.GetCaptureImage(corbant::kCaptureCellsAsShown, &bitmap);
    else
        cell.GetScaledCaptureImage(corbant::kCaptureCellsAsShown, width, &bitmap);
    if (!site::WriteJpeg(bitmap, path)) {
        CV2DViewActions::ShowTimedText(site::kExportFailed);
        return -1;
    }
    ZeltoTraceEx(keyImage ? L"VL_KEYIMAGE Exported : %s\n" : L"PAVLEN Exported : %s\n", static_cast<LPCWSTR>(path));
    return 1;
}

int CV2DViewServices::ExportByTemplate(CVDataStudyInfo& study, CVDataUnit& unit, const CString& pathTemplate,
                                       LPCWSTR format, int first, int width, bool keyImage)
{
    CString last;
    View().CreateFolderPath(pathTemplate, last);
    const int result = ForEachExportCell(
        [&](CV2DView& cell, int index) {
            CVDataInstanceInfo* instance = unit.GetInstanceInfo(static_cast<unsigned int>(index));
            return ExportOneByTemplate(cell, study, instance, pathTemplate, format, first, width, keyImage);
        },
        View().GetChildViewCount() < 2 ? 0 : 1);
    if (result != 1)
        return result;
    CV2DViewActions::ShowTimedText(v2dviewsiteexport::kExported);
    return 1;
}

int CV2DViewServices::ExportKeyImages(CVDataStudyInfo& study, CVDataUnit& unit, const CString& pathTemplate, int width,
                                      int flag)
{
    if (flag == 0 || View().GetChildViewCount() < 2)
        return ExportByTemplate(study, unit, pathTemplate, L"%04d", 1, width, true);
    // From the function unit: only the first cell's image, selected or not.
    CString last;
    View().CreateFolderPath(pathTemplate, last);
    auto* first = dynamic_cast<CV2DView*>(View().GetSubView(0));
    if (first == nullptr)
        return 0;
    const int index = View().Geometry().PageStart(View().Geometry().GetRelatedParamSet());
    const int result = ExportOneByTemplate(*first, study, unit.GetInstanceInfo(static_cast<unsigned int>(index)),
                                           pathTemplate, L"%04d", 1, width, true);
    if (result != 1)
        return result;
    CV2DViewActions::ShowTimedText(v2dviewsiteexport::kExported);
    return 1;
}
