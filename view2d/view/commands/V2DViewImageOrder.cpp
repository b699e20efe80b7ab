// Hand-made image order of a view's data unit (selected images first or last, a kept set moved
// to a place), the sharing of images as JPEG files with the desktop's programs, and the density
// patch of a JPEG file held in memory.
#include "view2d/V2DView.h"

#include "api/framework/ApiHelpers.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VDib.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVDataManipulator.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/host/ViewCommandIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "base/StringList.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinApp.h"
#include "ui/Wnd.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DParamSet.h"

#include <cstring>
#include <memory>
#include <vector>

namespace v2dviewimageorder {

// Reorders a data unit's images by rewriting instance ordinals and then sorting by them, shares
// selected images as JPEG files, and patches the density of a JPEG in memory. Both reordering
// methods build a full sequence, pass it to Renumber, call SortByOrdinal and flag the series whose
// order changed. The kept set travels from KeepSelectedImages to MoveKeptImagesHere through the
// data manipulator, under the name that KeptSetKey builds. ShareImage picks the cells, ShareCell
// checks and writes each one, and SharedImagePath names the file. Most of the methods return 0
// when they could do nothing and 2 when done.
constexpr UINT kShareMessage = 4025;
// The wait before the shared file is announced, so that its reader finds it complete.
constexpr unsigned int kShareDelay = 3000;

std::uint64_t OrderOwnId(UINT param, int index)
{
    return CVParamIDGen::GenID(CString(), 0, param, index);
}

bool IsSelected(CV2DParamSet& set, int index)
{
    int value = 0;
    // The read must report 2 as well as deliver a non-zero value; any other result counts as not
    // selected.
    return set.GetParam(OrderOwnId(corbant::kImage2DSelected, index), &value, nullptr) == 2 && value != 0;
}

IVDataManipulator* Manipulator()
{
    return static_cast<IVDataManipulator*>(GetHostViewerObject(corbant::kViewerDataManipulator));
}

// Numbers the instances 1, 2, 3 ... in the given order.
void Renumber(const std::vector<CVDataInstanceInfo*>& order)
{
    // Null entries are skipped without using up a number, so the sequence A, null, B gets A = 1
    // and B = 2.
    int ordinal = 1;
    for (CVDataInstanceInfo* instance : order)
        if (instance != nullptr)
            instance->Identity().SetOrdinal(ordinal++);
}

// Accepts a null instance or one without a series, so callers can pass lookup results unchecked.
void MarkOrderChanged(CVDataInstanceInfo* instance)
{
    CVDataSeriesInfo* series = instance != nullptr ? instance->GetParentSeries() : nullptr;
    if (series != nullptr)
        series->SetOrdinalUpdatedFlag(1);
}

bool ListHolds(const CStringList& list, const CString& key)
{
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        if (list.GetNext(pos) == key)
            return true;
    return false;
}

// A server key that could lead a file name out of the temporary folder.
bool IsUnsafeFileKey(const CString& key)
{
    // An empty key is refused as well, and ".." is refused anywhere in the text, so "1..2" fails
    // although it holds no slash.
    return key.IsEmpty() || key.Find(L'/') >= 0 || key.Find(L'\\') >= 0 || key.Find(L"..") >= 0;
}

CString TemporaryFolder()
{
    auto* info = static_cast<IXSystemInfo*>(GetHostObject(corbant::kGlobalSystemInfo));
    CString folder;
    if (info != nullptr)
        info->GetInfo(corbant::kSystemInfoTempFolder, &folder, nullptr);
    // The slash is added only to a non-empty folder; an empty answer must not become "/", which
    // would point at the root.
    if (!folder.IsEmpty() && folder.Right(1) != L"/")
        folder += L"/";
    return folder;
}

} // namespace v2dviewimageorder

// Returns 1 only for a unit that has a base study, has no volume series and holds an instance at
// the start of the current page.
int CV2DView::IsStudyLevelUnit()
{
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    CVDataUnit* unit = set != nullptr ? set->GetBoundDataUnit() : nullptr;
    if (unit == nullptr || unit->GetBaseStudy() == nullptr || unit->GetVolumeSeriesInfo() != nullptr)
        return 0;
    return unit->GetInstanceInfo(static_cast<unsigned int>(Geometry().PageStart(set))) != nullptr ? 1 : 0;
}

// Builds the name under which a kept set is stored. A study-level unit, or one without a volume
// series, uses the study UID alone; otherwise study 1.2 and series 1.2.5 give "1.2_1.2.5". Keeping
// and moving must arrive at the same key, so a set kept in one series is not found from a view on
// another. Empty when there is no study.
CString CV2DViewCommands::KeptSetKey()
{
    CV2DParamSet* set = View().Geometry().GetRelatedParamSet();
    CVDataUnit* unit = set != nullptr ? set->GetBoundDataUnit() : nullptr;
    CVDataStudyInfo* study = unit != nullptr ? unit->GetBaseStudy() : nullptr;
    if (study == nullptr)
        return CString();
    CString key;
    CVDataSeriesInfo* series = unit->GetVolumeSeriesInfo();
    if (View().IsStudyLevelUnit() != 0 || series == nullptr)
        key.Format(L"%s", static_cast<LPCWSTR>(study->GetStudyUID()));
    else
        key.Format(L"%s_%s", static_cast<LPCWSTR>(study->GetStudyUID()),
                   static_cast<LPCWSTR>(series->GetSeriesUID(0, 0)));
    return key;
}

// Expects the ordinals to be final, so Renumber has to run first. The unit is sorted before the
// parameter set is told of the reorder.
int CV2DViewCommands::SortByOrdinal(CVDataUnit& unit)
{
    unit.ChangeSortingOrder(11);
    CV2DParamSet* set = View().Geometry().GetRelatedParamSet();
    if (set != nullptr)
        set->SetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kView2DReorder, -1), nullptr, nullptr);
    return 2;
}

// Splits the images into selected and others, each in its present order, and joins the two groups.
// With A B C D and B, D selected, first gives B D A C and otherwise A C B D, numbered 1 to 4.
int CV2DViewCommands::MoveSelectedImages(bool first)
{
    namespace order = v2dviewimageorder;
    CV2DParamSet* set = View().Geometry().GetRelatedParamSet();
    CVDataUnit* unit = set != nullptr ? set->GetBoundDataUnit() : nullptr;
    if (unit == nullptr)
        return 0;
    std::vector<CVDataInstanceInfo*> selected;
    std::vector<CVDataInstanceInfo*> others;
    // The parameter set and the unit keep separate counts; the smaller one keeps the index valid
    // for both.
    const int count = std::min(set->GetImageCount(), unit->GetNumOfInstance());
    for (int i = 0; i < count; ++i) {
        CVDataInstanceInfo* instance = unit->GetInstanceInfo(static_cast<unsigned int>(i));
        if (order::IsSelected(*set, i)) {
            selected.push_back(instance);
            int off = 0;
            // Selection is stored by image index, not by instance, so it is cleared here before
            // the sort gives the indexes to other images.
            set->SetParam(order::OrderOwnId(corbant::kImage2DSelected, i), &off, nullptr);
        } else {
            others.push_back(instance);
        }
    }
    const bool any = !selected.empty();
    std::vector<CVDataInstanceInfo*> sequence = first ? selected : others;
    const std::vector<CVDataInstanceInfo*>& rest = first ? others : selected;
    sequence.insert(sequence.end(), rest.begin(), rest.end());
    order::Renumber(sequence);
    // Asked before the sort, because the answer depends on which instance stands at the page
    // start.
    const bool studyLevel = View().IsStudyLevelUnit() != 0;
    SortByOrdinal(*unit);
    // Without a selection the numbering and sort still run, but no series is flagged as changed.
    if (any) {
        order::MarkOrderChanged(unit->GetInstanceInfo(0));
        // A study-level unit can hold images of several series, so each instance's own series is
        // flagged, not just the first one's.
        if (studyLevel)
            for (CVDataInstanceInfo* instance : sequence)
                order::MarkOrderChanged(instance);
    }
    return 2;
}

int CV2DView::KeepSelectedImages()
{
    namespace order = v2dviewimageorder;
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    CVDataUnit* unit = set != nullptr ? set->GetBoundDataUnit() : nullptr;
    IVDataManipulator* manipulator = order::Manipulator();
    if (unit == nullptr || manipulator == nullptr)
        return 0;
    auto kept = std::make_unique<CStringList>();
    const int count = std::min(set->GetImageCount(), unit->GetNumOfInstance());
    for (int i = 0; i < count; ++i) {
        CVDataInstanceInfo* instance = unit->GetInstanceInfo(static_cast<unsigned int>(i));
        if (instance != nullptr && order::IsSelected(*set, i))
            kept->AddTail(instance->GetInstanceKey());
    }
    // An empty selection leaves a list stored earlier under this key untouched.
    if (kept->GetCount() == 0)
        return 0;
    // release() ends the ownership here; from this call on the list belongs to the manipulator and
    // must not be used or deleted by this method.
    manipulator->SetKeyList(Commands().KeptSetKey(), kept.release());
    return 2;
}

// Places the kept images together in front of the current image. With A B C D E, B and E kept and
// D current (target 3), A and C go to front, D to back, and the result is A C B E D. The order
// inside the group is the unit's order, not the order in which the keys were stored.
int CV2DView::MoveKeptImagesHere()
{
    namespace order = v2dviewimageorder;
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    CVDataUnit* unit = set != nullptr ? set->GetBoundDataUnit() : nullptr;
    IVDataManipulator* manipulator = order::Manipulator();
    const CString key = Commands().KeptSetKey();
    CStringList* kept = unit != nullptr && manipulator != nullptr ? manipulator->GetKeyList(key) : nullptr;
    if (kept == nullptr)
        return 0;
    const int target = Commands().CurrentImageIndex();
    std::vector<CVDataInstanceInfo*> front, group, back;
    for (int i = 0; i < unit->GetNumOfInstance(); ++i) {
        CVDataInstanceInfo* instance = unit->GetInstanceInfo(static_cast<unsigned int>(i));
        // Dropping null instances here is what lets the flagging loop below use every entry of
        // front without a check.
        if (instance == nullptr)
            continue;
        if (order::ListHolds(*kept, instance->GetInstanceKey()))
            group.push_back(instance);
        else
            (i < target ? front : back).push_back(instance);
    }
    front.insert(front.end(), group.begin(), group.end());
    front.insert(front.end(), back.begin(), back.end());
    order::Renumber(front);
    for (CVDataInstanceInfo* instance : front) {
        CVDataSeriesInfo* series = instance->GetParentSeries();
        if (series != nullptr && series->IsOrdinalUpdated() == 0)
            series->SetOrdinalUpdatedFlag(1);
    }
    Commands().SortByOrdinal(*unit);
    // The list is removed last, since kept points at it during the split; afterwards the same set
    // cannot be moved a second time without being kept again.
    manipulator->RemoveKeyList(key);
    return 2;
}

// Follows index to instance, series and study, and returns an empty path as soon as one is missing
// or a key is refused. Keys 7, 3 and 12 with folder "C:/Temp/" give "C:/Temp/7_3_12.jpg", so
// sharing the same image again uses the same file name.
CString CV2DViewCommands::SharedImagePath(int index)
{
    CV2DParamSet* set = View().Geometry().GetRelatedParamSet();
    CVDataUnit* unit = set != nullptr ? set->GetBoundDataUnit() : nullptr;
    CVDataInstanceInfo* instance =
        unit != nullptr && index >= 0 ? unit->GetInstanceInfo(static_cast<unsigned int>(index)) : nullptr;
    CVDataSeriesInfo* series = instance != nullptr ? instance->GetParentSeries() : nullptr;
    CVDataStudyInfo* study = series != nullptr ? series->GetParentStudy() : nullptr;
    if (study == nullptr)
        return CString();
    const CString keys[] = {study->GetStudyKey(), series->GetSeriesKey(), instance->GetInstanceKey()};
    for (const CString& key : keys)
        if (v2dviewimageorder::IsUnsafeFileKey(key))
            return CString();
    CString path;
    path.Format(L"%s%s_%s_%s.jpg", static_cast<LPCWSTR>(v2dviewimageorder::TemporaryFolder()),
                static_cast<LPCWSTR>(keys[0]), static_cast<LPCWSTR>(keys[1]), static_cast<LPCWSTR>(keys[2]));
    return path;
}

// Writes one cell's image as a JPEG file and announces it to the main window after the wait.
int CV2DViewCommands::ShareCell(CV2DView& cell, int index)
{
    namespace order = v2dviewimageorder;
    // Taken from this view and used without a null check: ShareImage has already tested it. The
    // pixels come from cell, which may be a child view.
    CV2DParamSet* set = View().Geometry().GetRelatedParamSet();
    int hidden = 0;
    set->GetParam(order::OrderOwnId(corbant::kImage2DHide, index), &hidden, nullptr);
    // Only selected images are shared, and a hidden one only when the view holds privilege 302.
    if (!order::IsSelected(*set, index) || (hidden != 0 && View().CheckViewPrivilege(302) == 0))
        return 0;
    const CString path = SharedImagePath(index);
    CVDib bitmap;
    if (path.IsEmpty() || cell.GetCaptureImage(corbant::kCaptureCellsAsShown, &bitmap) == 0 ||
        bitmap.Write(path, corbant::kDibJpeg) != 1)
        return 0;
    // The path is captured by value and the view not at all, because ShareCell has long returned,
    // and the view may be closed, when the function runs.
    RunOnUiThreadAfter(order::kShareDelay, [path]() {
        CWnd* main = AfxGetMainWnd();
        CString name = path;
        // The message carries the address of a local string. SendMessageW waits for the handler,
        // so the string lives long enough; a posted message would arrive after it is gone, and a
        // handler must copy the text to keep it.
        if (main != nullptr && main->GetSafeHwnd() != nullptr)
            ::SendMessageW(main->GetSafeHwnd(), order::kShareMessage, 0, reinterpret_cast<LPARAM>(&name));
    });
    return 1;
}

int CV2DView::ShareImage()
{
    auto* server = static_cast<IXInfoFromServer*>(GetHostObject(corbant::kGlobalInfoFromServer));
    const int sharing = server != nullptr ? server->IsImageSharingOn() : 0;
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    if (sharing == 0 || set == nullptr)
        return sharing;
    // The capture flag is on only around the captures, so nothing may return between here and the
    // reset below.
    SetCaptureFlag(1);
    const int start = Geometry().PageStart(set);
    if (GetChildViewCount() <= 1) {
        Commands().ShareCell(*this, start + GetInstanceIndex());
    } else {
        // Cells show consecutive images: with a page starting at image 8, cell 3 stands for image
        // 11. Sub-views that are not 2D views are skipped by the cast.
        for (int cell = 0; cell < GetChildViewCount(); ++cell)
            if (auto* child = dynamic_cast<CV2DView*>(GetSubView(cell)))
                Commands().ShareCell(*child, start + cell);
    }
    SetCaptureFlag(0);
    return 2;
}

// Writes the density into the JFIF header in place, without changing the length. Returns 0 for a
// null or too short buffer or an APP0 segment that is not JFIF. Data that does not begin with the
// start marker and APP0 is left unchanged but still returns 1.
int CV2DView::SetJpegDensity(unsigned char* buffer, int length, int xDensity, int yDensity)
{
    if (buffer == nullptr || length < 20)
        return 0;
    static constexpr unsigned char kJfifStart[] = {0xFF, 0xD8, 0xFF, 0xE0};
    if (std::memcmp(buffer, kJfifStart, sizeof(kJfifStart)) != 0)
        return 1;
    static constexpr unsigned char kJfif[] = {'J', 'F', 'I', 'F', 0};
    if (std::memcmp(buffer + 6, kJfif, sizeof(kJfif)) != 0)
        return 0;
    // In the JFIF header byte 13 is the unit, 1 meaning dots per inch, followed by the two
    // densities, high byte first. A density of 300 (0x012C) is stored as 0x01, 0x2C; only the low
    // 16 bits are kept.
    buffer[13] = 1;
    buffer[14] = static_cast<unsigned char>((xDensity >> 8) & 0xFF);
    buffer[15] = static_cast<unsigned char>(xDensity & 0xFF);
    buffer[16] = static_cast<unsigned char>((yDensity >> 8) & 0xFF);
    buffer[17] = static_cast<unsigned char>(yDensity & 0xFF);
    return 1;
}
