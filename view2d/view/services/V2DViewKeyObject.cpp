// The key-object save of the view's marked images and the two hand-offs after it: the key
// images captured for the outside reporting interface, and exported as JPEG files named by the
// site's path template.
#include "view2d/V2DView.h"

#include "api/dialogs/VKeyImageSaveDlg.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVLoader.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/IXSystemInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/ExportFileNames.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "base/FileStatus.h"
#include "base/FileSystem.h"
#include "ui/User.h"
#include "ui/WinApp.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"

#include <cmath>
#include <cwchar>
#include <filesystem>

namespace v2dviewkeyobject {

// The unit's image record of a marked key image; null when the unit no longer shows it.
CVDataInstanceInfo* MarkedInstance(CVDataUnit& unit, const KIObject& reference)
{
    // A linear search by SOP Instance UID; the first row that matches wins, and rows without a
    // record are passed over.
    for (int row = 0; row < unit.GetNumOfInstance(); ++row) {
        CVDataInstanceInfo* instance = unit.GetInstanceInfo(static_cast<unsigned int>(row));
        if (instance != nullptr && instance->GetSOPInstanceUID() == reference.SOPInstanceUID)
            return instance;
    }
    return nullptr;
}

// The dialog lists the marked images; the header of the first one gives the document its
// patient and study, as its own file holds them.
CDcmObject* ListMarkedImages(CVDataUnit& unit, CVKeyImageSaveDlg& dialog)
{
    // Stays null when no marked image is still in the unit or no header could be had;
    // SaveCurrentKO is then called with null.
    CDcmObject* source = nullptr;
    for (const KIObject& reference : unit.GetSelectedKO()) {
        CVDataInstanceInfo* instance = MarkedInstance(unit, reference);
        if (instance == nullptr)
            continue;
        dialog.AddKeyImage(*instance, reference.FrameNumbers);
        // Asks for a header only until one arrives: if the first listed image yields none, the
        // next one listed is tried.
        if (source == nullptr)
            source = instance->Readers().RequestHeaderFromLoader(corbant::kLoaderRequestHeader);
    }
    return source;
}


constexpr UINT kKeyImageMark = 31040;
constexpr UINT kHiddenImage = 10495;
constexpr UINT kSaveResult = 31041;
constexpr UINT kTempFolderKey = 10005;
constexpr UINT kKeyImageFileMessage = 4025;
constexpr UINT kTextArchiveOnly = 1302;
// Smallest width of an exported sequence number: 8 is written as "0008", while 12345 keeps its
// five digits.
constexpr int kMinDigits = 4;

// Shows the wait cursor for as long as the object lives. The destructor takes it off again, so
// each push is matched by a pop on every way out of the scope.
struct KeyWaitCursor {
    KeyWaitCursor() { AfxPushOverrideCursor(::LoadCursorW(nullptr, IDC_WAIT)); }
    ~KeyWaitCursor() { AfxPopOverrideCursor(); }
};

// One integer parameter of one image. Anything but an answer of 2 from GetParam reads as 0, so an
// unset parameter looks the same as a stored zero.
int ReadImageInt(CV2DParamSet& set, LPCWSTR unit, UINT param, int index)
{
    int value = 0;
    return set.GetParam(CVParamIDGen::GenID(unit, 0, param, index), &value, nullptr) == 2 ? value : 0;
}

// Only the values 1 and 5 count as a key mark; any other non-zero value does not.
bool IsKeyMark(int mark)
{
    return mark == 1 || mark == 5;
}

IXInfoFromServer* SiteProfile()
{
    return static_cast<IXInfoFromServer*>(GetHostObject(corbant::kGlobalInfoFromServer));
}

// The record of a key image the user may hand off; null for any other image.
CVDataInstanceInfo* HandedOffInstance(CV2DView& view, CV2DParamSet& set, CVDataUnit& unit, int index)
{
    CV2DParam* image = set.GetImage(index);
    // The parameters are read by the image's index in the set, whereas the record below is found
    // by its component ID. The two numbers need not be equal.
    if (image == nullptr || !IsKeyMark(ReadImageInt(set, L"2D", kKeyImageMark, index)))
        return nullptr;
    // A hidden image is handed off only if the user holds view privilege 302.
    if (ReadImageInt(set, L"", kHiddenImage, index) != 0 && view.CheckViewPrivilege(302) == 0)
        return nullptr;
    CVDataInstanceInfo* instance = unit.GetInstanceInfo(static_cast<unsigned int>(image->GetComponentID()));
    // A record without a parent series is turned away here, which is why SendKOGReport can use
    // GetParentSeries() without a test of its own.
    return instance != nullptr && instance->GetParentSeries() != nullptr ? instance : nullptr;
}

// The path with "_1", "_2" ... before its extension until no file of that name exists.
CString UnusedPath(const CString& path)
{
    if (!PathFileExists(path))
        return path;
    const int slash = std::max(path.ReverseFind(L'/'), path.ReverseFind(L'\\'));
    int dot = path.ReverseFind(L'.');
    // A dot before the last slash belongs to a folder name, not to an extension. For "/k.1/img"
    // the number therefore goes at the end, giving "/k.1/img_1", while "/k/img.jpg" gives
    // "/k/img_1.jpg".
    if (dot <= slash)
        dot = path.GetLength();
    for (int n = 1;; ++n) {
        CString numbered;
        numbered.Format(L"%s_%d%s", static_cast<LPCWSTR>(path.Left(dot)), n, static_cast<LPCWSTR>(path.Mid(dot)));
        if (!PathFileExists(numbered))
            return numbered;
    }
}

// The filled path stays inside the folder the template names before its first placeholder.
bool StaysInTemplateFolder(const CString& pathTemplate, const CString& path)
{
    // For the template "/out/img%seq.jpg" the fixed text is "/out/img" and the folder "/out/". A
    // template without a slash gives an empty folder, which each path starts with, so only the
    // search for ".." decides.
    const int mark = pathTemplate.Find(L'%');
    const CString fixed = mark < 0 ? pathTemplate : pathTemplate.Left(mark);
    const int slash = std::max(fixed.ReverseFind(L'/'), fixed.ReverseFind(L'\\'));
    const CString folder = slash < 0 ? CString() : fixed.Left(slash + 1);
    // Any ".." after the folder refuses the path, even inside a file name such as "a..b.jpg". The
    // folder comparison is case-sensitive.
    return path.Left(folder.GetLength()) == folder && path.Find(L"..", folder.GetLength()) < 0;
}

} // namespace v2dviewkeyobject

// Returns the mark of the first key image, 1 or 5, or 0 when there is none. A null set also gives
// 0, so a non-zero answer tells the caller that the set exists.
int CV2DView::HasKeyImage(CV2DParamSet* set)
{
    if (set == nullptr)
        return 0;
    for (int i = 0; i < set->GetImageCount(); ++i) {
        if (set->GetImage(i) == nullptr)
            continue;
        const int mark = v2dviewkeyobject::ReadImageInt(*set, L"2D", v2dviewkeyobject::kKeyImageMark, i);
        if (v2dviewkeyobject::IsKeyMark(mark))
            return mark;
    }
    return 0;
}

// Shows the save dialog for the marked images, stores the key object and runs the hand-offs.
// Returns 0 only when the study is refused; 2 comes back after a cancel or a failed save too. The
// outcome itself goes into the kSaveResult parameter.
int CV2DViewServices::SaveKeyObject(CVDataUnit& unit)
{
    namespace ko = v2dviewkeyobject;
    CVDataStudyInfo* study = unit.GetBaseStudy();
    // Only a known study from outside the main database is refused; a unit without a base study
    // goes on.
    if (study != nullptr && study->IsFromMainDB() == 0) {
        CV2DViewActions::ShowTimedText(CV2DMLSupport::GetString(ko::kTextArchiveOnly));
        return 0;
    }
    CVKeyImageSaveDlg dialog(nullptr);
    // The list has to be filled before the dialog opens. The header found on the way is kept for
    // the save.
    CDcmObject* source = ko::ListMarkedImages(unit, dialog);
    if (DOMODAL(&dialog) != IDOK)
        return 2;
    ko::KeyWaitCursor wait;
    const int saved = unit.SaveCurrentKO(dialog.GetTitle(), dialog.GetSubTitle(), dialog.GetDescription(), source);
    // The hand-offs run only after a successful save, and their results are not looked at: a
    // failed capture leaves the save reported as done.
    if (saved == 2) {
        if (IXInfoFromServer* profile = ko::SiteProfile()) {
            if (profile->IsImageSharingOn() != 0)
                View().SendKOGReport();
            CString site;
            profile->GetSiteName(site);
            if (site == L"PAVLEN")
                View().SaveKOImage();
        }
    }
    if (CV2DParamSet* set = View().Geometry().GetRelatedParamSet()) {
        // Written after a failed save as well, as 0. A cancelled dialog returns earlier and leaves
        // the previous value in place.
        int done = saved == 2 ? 1 : 0;
        set->SetParam(CVParamIDGen::GenID(CString(), 0, ko::kSaveResult, -1), &done, nullptr);
    }
    View().ReDrawView(-1);
    return 2;
}

// Captures each key image to a JPEG in the temporary folder and tells the main window about it at
// once. Returns 0 when there is nothing to send, 2 at the end and -1 at the first failed capture;
// images announced before that stay announced.
int CV2DView::SendKOGReport()
{
    namespace ko = v2dviewkeyobject;
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    // Also the null test for set, which is used without another one below.
    if (HasKeyImage(set) == 0)
        return 0;
    CString folder;
    if (auto* info = static_cast<IXSystemInfo*>(GetHostObject(corbant::kGlobalSystemInfo)))
        info->GetInfo(ko::kTempFolderKey, &folder, nullptr);
    CVDataUnit* unit = set->GetBoundDataUnit();
    if (unit == nullptr)
        return 0;
    for (int i = 0; i < set->GetImageCount(); ++i) {
        CVDataInstanceInfo* instance = ko::HandedOffInstance(*this, *set, *unit, i);
        if (instance == nullptr)
            continue;
        CVDataStudyInfo* study = instance->GetParentStudyInfo();
        CString path;
        // The folder is joined without a separator, so its text needs its own closing slash:
        // "/tmp/" with keys 12, 3 and 7 gives "/tmp/12_3_7.jpg".
        path.Format(L"%s%s_%s_%s.jpg", static_cast<LPCWSTR>(folder),
                    static_cast<LPCWSTR>(corbant::FileSafeName(study != nullptr ? study->GetStudyKey() : CString())),
                    static_cast<LPCWSTR>(corbant::FileSafeName(instance->GetParentSeries()->GetSeriesKey())),
                    static_cast<LPCWSTR>(corbant::FileSafeName(instance->GetInstanceKey())));
        if (set->GetImage(i)->CaptureImageOnlyJPG(L"2D", 0, path) != 1) {
            ZeltoTraceEx(L"[CV2DView::SendKOGReport] DIB Capture Error");
            return -1;
        }
        // The message carries the address of a local string. SendMessageW returns only after the
        // window has handled it, so the string is still alive; a posted message would outlive it.
        if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->GetSafeHwnd() != nullptr)
            ::SendMessageW(main->GetSafeHwnd(), ko::kKeyImageFileMessage, 0, reinterpret_cast<LPARAM>(&path));
    }
    return 2;
}

// Fills the template for one image. Without a sequence placeholder the name is made unique by
// UnusedPath; with one, the next free number is put in. Returns an empty path when the image has
// no study.
CString CV2DViewServices::KeyImageExportPath(const CString& pathTemplate, CVDataInstanceInfo& instance, int& digits)
{
    CVDataStudyInfo* study = instance.GetParentStudyInfo();
    if (study == nullptr)
        return CString();
    ZeltoTraceEx(L"PAVLEN Export-----\n");
    CString path = corbant::FillExportNameTokens(pathTemplate, *study, &instance, false);
    if (path.Find(L"%seq") < 0)
        return v2dviewkeyobject::UnusedPath(path);
    const int number = CV2DView::GetNextSequenceNumber(path, digits);
    // digits goes in and out, so the width carries over from one image to the next. A highest
    // existing number of 12 gives number 13 and width 2, raised here to 4, and the name receives
    // "0013".
    digits = std::max(digits, v2dviewkeyobject::kMinDigits);
    CString sequence;
    sequence.Format(L"%0*d", digits, number);
    path.Replace(L"%seq", sequence);
    return path;
}

// Exports the key images under the site's path template. Returns 0 when there is no template, unit
// or key image, -1 at the first failed capture, and 2 at the end even if paths were skipped. Files
// written before a failure stay.
int CV2DView::SaveKOImage()
{
    IXInfoFromServer* profile = v2dviewkeyobject::SiteProfile();
    const CString pathTemplate = profile != nullptr ? profile->GetSiteExportPath() : CString();
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    CVDataUnit* unit = set != nullptr ? set->GetBoundDataUnit() : nullptr;
    if (pathTemplate.IsEmpty() || unit == nullptr)
        return 0;
    if (HasKeyImage(set) == 0)
        return 0;
    CString last;
    CreateFolderPath(pathTemplate, last);
    int digits = 0;
    for (int i = 0; i < set->GetImageCount(); ++i) {
        CVDataInstanceInfo* instance = v2dviewkeyobject::HandedOffInstance(*this, *set, *unit, i);
        if (instance == nullptr)
            continue;
        const CString path = CV2DViewServices::KeyImageExportPath(pathTemplate, *instance, digits);
        // Tested before the folders are made, so a refused path leaves neither a folder nor a file
        // behind.
        if (path.IsEmpty() || !v2dviewkeyobject::StaysInTemplateFolder(pathTemplate, path))
            continue;
        // Placeholders in folder names make folders of their own.
        CreateFolderPath(path, last);
        // The capture comes before the next turn of the loop asks for a number, because
        // GetNextSequenceNumber counts the files that are already in the folder.
        if (set->GetImage(i)->CaptureImageOnlyJPG(L"2D", 0, path) != 1) {
            ZeltoTraceEx(L"[CV2DView::SaveKOImage] JPEG Capture Error");
            return -1;
        }
        ZeltoTraceEx(L"PAVLEN Exported : %s\n", static_cast<LPCWSTR>(path));
    }
    return 2;
}

// Finds one more than the highest number among files that match the path around the placeholder.
// With no match the answer is 0 and digits is left as it was.
int CV2DView::GetNextSequenceNumber(const CString& pathTemplate, int& digits)
{
    const int at = pathTemplate.Find(L"%seq");
    if (at < 0)
        return 0;
    CString pattern = pathTemplate;
    // The placeholder shrinks to one character, hence the "- 1" in the suffix length.
    // "/out/a_%seq.jpg" becomes "/out/a_*.jpg" with at = 7 and length 12, so the prefix is
    // "/out/a_" and the suffix the last 4 characters, ".jpg".
    pattern.Replace(L"%seq", L"*");
    const int length = pattern.GetLength();
    const int slash = std::max(pattern.Left(at).ReverseFind(L'/'), pattern.Left(at).ReverseFind(L'\\'));
    const CString prefix = pattern.Left(at);
    const CString suffix = pattern.Right(length - at - 1);
    std::error_code error;
    const std::filesystem::path folder(std::wstring(slash < 0 ? L"." : static_cast<LPCWSTR>(pattern.Left(slash))));
    int result = 0;
    // A folder that cannot be opened sets error and gives an empty loop, so the first export into
    // a folder not yet made is numbered 0.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const CString name = slash < 0 ? CString(entry.path().filename().wstring().c_str())
                                       : pattern.Left(slash + 1) + entry.path().filename().wstring().c_str();
        // The name must be longer than prefix and suffix together. That leaves at least one
        // character for the number and keeps the two from overlapping.
        if (name.GetLength() <= prefix.GetLength() + suffix.GetLength() || name.Left(at) != prefix ||
            name.Right(suffix.GetLength()) != suffix)
            continue;
        const CString middle = name.Mid(at, name.GetLength() - at - suffix.GetLength());
        // Leading zeros are harmless in base 10: "0012" reads as 12. Text that does not start with
        // a number reads as 0.
        const int value = static_cast<int>(std::wcstol(middle.GetString(), nullptr, 10));
        if (value >= result) {
            result = value + 1;
            // The digit count of the next number, not of the one found: 99 leads to 100, whose
            // logarithm 2 gives 3 digits.
            digits = static_cast<int>(std::floor(std::log10(static_cast<double>(value + 1)))) + 1;
        }
    }
    return result;
}

// Command 103 saves the key object and 102 shows the key-image note. Other commands, and a view
// without a bound unit, give 0.
int CV2DView::ProcessKeyObjectCommand(int command)
{
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    CVDataUnit* unit = set != nullptr ? set->GetBoundDataUnit() : nullptr;
    if (unit == nullptr || (command != 102 && command != 103))
        return 0;
    return command == 103 ? Services().SaveKeyObject(*unit) : Actions().ShowKeyImageNote(*unit);
}
