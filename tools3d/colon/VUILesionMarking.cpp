/*
 * Shows lesion marks in colon, MPR and VR views and lets the user add, move and delete them in the
 * colon view. UpdateData asks the parameter object for the marks, keeps those visible in this view
 * and stores their pixel positions in m_shown, which the hit test, the mouse handlers and Draw
 * share under m_lock. The mouse handlers keep what was hit in m_hit and m_hitIndex; a release
 * sends the mark to the parameter object, and an accepted change is followed by a kChanged notice.
 * Update answers that notice by rebuilding the list, so code that outlasts a rebuild must use
 * marking ids, not list positions.
 */
#include "colon/VUILesionMarking.h"

#include "colon/ColonMarkingInfo.h"
#include "colon/VColonPathMenu.h"
#include "mpr/MPRToolLookups.h"

#include "Gorvane/V3DView.h"

#include "api/framework/ColonPathIds.h"
#include "api/framework/MPRParamIds.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/framework/VStateVariables.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "api/render3d/VolumeNoticeIds.h"
#include "api/framework/VVect4D.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VDataUnit.h"
#include "base/PtrArray.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"
#include "ui/WinUserConst.h"

#include <cmath>
#include <memory>

namespace lesionmarking {

constexpr unsigned int kMarks = corbant::kColonMarks;
constexpr unsigned int kMark = corbant::kColonMark;
constexpr unsigned int kCurrent = corbant::kColonCurrentMark;
constexpr unsigned int kDeleteMark = corbant::kColonDeleteMark;
constexpr unsigned int kDeleteAll = corbant::kColonDeleteAllMarks;
constexpr unsigned int kAllDeleted = 37227;
constexpr unsigned int kChanged = 37014;
constexpr unsigned int kViewValue = corbant::kColonMarkViewValue;
constexpr unsigned int kMarksEnabled = 37137;
constexpr unsigned int kCameraPosition = corbant::kCameraPosition;
constexpr unsigned int kCameraDirection = corbant::kCameraDirection;
constexpr unsigned int kCameraUp = corbant::kCameraViewUp;
constexpr unsigned int kVolumeToImage = corbant::kCameraVolumeToImage;
constexpr unsigned int kVisible = corbant::kCameraVisibleVoxel;
constexpr unsigned int kFirstHit = corbant::kCameraFirstHit;
constexpr unsigned int kMarkingAction = 12913;
constexpr unsigned int kDeleteKey = 46;
// m_hit is 0 when the mouse is on no mark, kHitMark over one and kHitAdding while a new mark is
// being placed.
constexpr int kHitMark = 4;
constexpr int kHitAdding = 5;
constexpr unsigned short kCursorMark = 319;
constexpr unsigned short kCursorTool = 30019;
constexpr unsigned short kCursorRefused = 336;
constexpr int kStateGroupSubject = 13;

std::uint64_t Id(unsigned int param)
{
    return CVParamIDGen::GenID(CString(), 0, param, 0);
}

// Adding a half before the cast rounds values from 0 upwards: 12.4 gives 12 and 12.5 gives 13.
int Round(double v)
{
    return static_cast<int>(v + 0.5);
}

CVCoordinateConverter* ConverterOf(CVView* view)
{
    IVRelationManager* relations = mpr::Relations();
    auto* unit =
        relations != nullptr && view != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(view, 0)) : nullptr;
    CVVolumeData* volume = unit != nullptr ? unit->GetVolumeData() : nullptr;
    return volume != nullptr ? volume->GetCoordinateConverter() : nullptr;
}

// The marks the unit hands over, freed with the list.
struct MarkList {
    CPtrArray array;
    ~MarkList()
    {
        for (INT_PTR i = 0; i < array.GetSize(); ++i)
            delete static_cast<COLON_MARKING_INFO*>(array.GetAt(i));
    }
    COLON_MARKING_INFO* At(INT_PTR i) const { return static_cast<COLON_MARKING_INFO*>(array.GetAt(i)); }
};

} // namespace lesionmarking

CVUILesionMarking::CVUILesionMarking() : CVUIComponent(0)
{
    Reset();
}

// Also clears m_enabledMarks, so after a reset other notices no longer rebuild the list until
// kMarksEnabled arrives again.
int CVUILesionMarking::Reset()
{
    const std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_hitIndex = -1;
    m_currentId = -1;
    m_hit = 0;
    m_enabledMarks = 0;
    m_shown.clear();
    m_toolActive = 0;
    m_last = CPoint(0, 0);
    m_rightPress = CPoint(0, 0);
    return 0;
}

CVView* CVUILesionMarking::RootView()
{
    return dynamic_cast<CVView*>(GetRoot());
}

IVParameter* CVUILesionMarking::Params()
{
    return mpr::ParamsOf(RootView());
}

bool CVUILesionMarking::IsColonView()
{
    CVView* root = RootView();
    return root != nullptr && mpr::FUNameOf(root) == L"Colon";
}

bool CVUILesionMarking::InBatch()
{
    CVView* root = RootView();
    return root != nullptr && root->GetBatchMode() != 0;
}

// Hands out a copy, so the caller can walk it without the lock while a notice swaps the list.
std::vector<CVUILesionMarking::Shown> CVUILesionMarking::GetShown()
{
    const std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_shown;
}

// The first mark in list order wins where marks overlap. A miss leaves m_hitIndex at its old
// value, so the index counts only together with a nonzero m_hit.
int CVUILesionMarking::HitTest(POINT* point)
{
    if (point == nullptr || InBatch())
        return 0;
    const std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (std::size_t i = 0; i < m_shown.size(); ++i) {
        const double dx = m_shown[i].position.x - point->x, dy = m_shown[i].position.y - point->y;
        // The limit matches the drawn ring's radius of 8: offsets 5 and 6 give 61, a hit, while 8
        // and 0 give 64, a miss.
        if (dx * dx + dy * dy < 64.0) {
            m_hitIndex = static_cast<int>(i);
            return lesionmarking::kHitMark;
        }
    }
    return 0;
}

int CVUILesionMarking::MouseElsewhere(unsigned int flags)
{
    if ((flags & (MK_LBUTTON | MK_RBUTTON)) == 0 && m_toolActive != 0)
        mpr::SetRootCursor(RootView(), lesionmarking::kCursorRefused);
    return 0;
}

int CVUILesionMarking::Dragging(unsigned int flags, POINT* point)
{
    using namespace lesionmarking;
    if (point == nullptr)
        return 0;
    if (flags & MK_RBUTTON)
        return m_hit != 0 ? 2 : 0;
    if (!IsColonView())
        return MouseElsewhere(flags);
    CVView* root = RootView();
    if ((flags & MK_LBUTTON) == 0) {
        // The earlier hit is kept so that 1 is returned only when the mouse enters or leaves a
        // mark, not on each move.
        const int before = m_hit;
        m_hit = HitTest(point);
        if (root != nullptr && root->GetCursorFlag() == 0) {
            if (m_hit != 0)
                mpr::SetRootCursor(root, kCursorMark);
            else if (m_toolActive != 0)
                mpr::SetRootCursor(root, kCursorTool);
        }
        return m_hit != before ? 1 : 0;
    }
    m_last = *point;
    if (m_hit != 0)
        mpr::SetRootCursor(root, kCursorMark);
    if (m_hit == kHitMark) {
        const std::lock_guard<std::recursive_mutex> lock(m_lock);
        // Only the shown position follows the mouse; the stored mark changes in EndDragging. The
        // index is checked again because a notice may have shortened the list since the press.
        if (m_hitIndex >= 0 && m_hitIndex < static_cast<int>(m_shown.size()))
            m_shown[static_cast<std::size_t>(m_hitIndex)].position = *point;
        return 2;
    }
    return m_hit == kHitAdding ? 2 : 0;
}

int CVUILesionMarking::StartDragging(unsigned int flags, POINT* point)
{
    using namespace lesionmarking;
    if (point == nullptr || !IsColonView())
        return 0;
    if (flags & MK_LBUTTON) {
        // Control adds a mark without the tool being active, and even on top of an existing one.
        if (flags & MK_CONTROL) {
            m_hit = kHitAdding;
            return 2;
        }
        if (m_toolActive != 0) {
            if (m_hit != 0)
                return 2;
            // m_toolActive is only as fresh as the last state notice, so the current mouse action
            // is read again before a new mark starts.
            DWORD group = 0, action = 0;
            if (mpr::ReadMouseAction(RootView(), group, action) && action == kMarkingAction) {
                m_hit = kHitAdding;
                return 2;
            }
            return 0;
        }
        return m_visible != 0 && m_hit != 0 ? 2 : 0;
    }
    if (flags & MK_RBUTTON) {
        m_rightPress = *point;
        return m_hit != 0 ? 2 : 0;
    }
    return 0;
}

void CVUILesionMarking::OpenMenu()
{
    // Moving the mouse changes m_hitIndex, so the menu's target gets its own index for
    // SelectPopupMenu.
    m_popupIndex = m_hitIndex;
    CVView* root = RootView();
    if (root != nullptr)
        root->SetPopupComponentID(GetComponentID());
    IVRelationManager* relations = mpr::Relations();
    CWnd* window = relations != nullptr && root != nullptr ? relations->GetWnd(root, 0) : nullptr;
    CVColonPathMenu menu(CVColonPathMenu::kMarkMenu);
    if (window != nullptr && window->GetSafeHwnd() != nullptr)
        menu.Track(window);
}

int CVUILesionMarking::EndDragging(unsigned int flags, POINT* point)
{
    using namespace lesionmarking;
    if (point == nullptr || !IsColonView())
        return 0;
    if (flags & MK_LBUTTON) {
        // SetParamMarkingInfo takes the point from m_last, so the release position must be stored
        // before it is called.
        m_last = *point;
        if (m_hit == kHitMark) {
            {
                const std::lock_guard<std::recursive_mutex> lock(m_lock);
                if (m_hitIndex >= 0 && m_hitIndex < static_cast<int>(m_shown.size()))
                    m_shown[static_cast<std::size_t>(m_hitIndex)].position = *point;
            }
            SetParamMarkingInfo(m_hitIndex);
            return 2;
        }
        if (m_hit == kHitAdding) {
            // Cleared first, so adding is over even if no wall lies under the pixel or the mark is
            // refused.
            m_hit = 0;
            SetParamMarkingInfo(-1);
            return 2;
        }
        return 0;
    }
    // The menu opens only when the release is on the same pixel as the press; a right drag that
    // moved by one pixel opens nothing.
    if ((flags & MK_RBUTTON) && m_hit != 0 && point->x == m_rightPress.x && point->y == m_rightPress.y) {
        OpenMenu();
        return 2;
    }
    return 0;
}

int CVUILesionMarking::DeleteMark(int markingId)
{
    IVParameter* params = Params();
    if (params == nullptr)
        return 0;
    int id = markingId;
    if (params->SetParam(lesionmarking::Id(lesionmarking::kDeleteMark), &id, nullptr) == 0)
        return 0;
    params->SetParam(lesionmarking::Id(lesionmarking::kChanged), nullptr, nullptr);
    return 2;
}

int CVUILesionMarking::KeyDown(unsigned int key, unsigned int repeat, unsigned int flags)
{
    (void)repeat;
    (void)flags;
    if ((key & 0xFFFF) != lesionmarking::kDeleteKey || m_hit == 0)
        return 0;
    int markingId = -1;
    {
        // The id is copied out and the lock released before the deletion, since the change notice
        // may rebuild the list and make the index point at another mark.
        const std::lock_guard<std::recursive_mutex> lock(m_lock);
        if (m_hitIndex < 0 || m_hitIndex >= static_cast<int>(m_shown.size()))
            return 0;
        markingId = m_shown[static_cast<std::size_t>(m_hitIndex)].markingId;
    }
    // The mark goes from the view only once the unit has deleted it.
    if (DeleteMark(markingId) != 0) {
        const std::lock_guard<std::recursive_mutex> lock(m_lock);
        // Searched by id for that reason; when a rebuild has already removed the mark, the loop
        // finds nothing and no other mark is lost.
        for (auto it = m_shown.begin(); it != m_shown.end(); ++it)
            if (it->markingId == markingId) {
                m_shown.erase(it);
                break;
            }
        m_hitIndex = -1;
    }
    return 2;
}

int CVUILesionMarking::SelectPopupMenu(unsigned int command)
{
    using namespace lesionmarking;
    IVParameter* params = Params();
    if (params == nullptr)
        return 0;
    if (command == kDelete) {
        int markingId = -1;
        {
            const std::lock_guard<std::recursive_mutex> lock(m_lock);
            if (m_popupIndex >= 0 && m_popupIndex < static_cast<int>(m_shown.size()))
                markingId = m_shown[static_cast<std::size_t>(m_popupIndex)].markingId;
        }
        if (markingId != -1)
            DeleteMark(markingId);
    } else if (command == kDeleteAll) {
        if (params->SetParam(Id(lesionmarking::kDeleteAll), nullptr, nullptr) != 0) {
            // The kChanged notice after this one is what empties the shown lists, as UpdateData
            // accepts an empty answer for that notice alone.
            params->SetParam(Id(kAllDeleted), nullptr, nullptr);
            params->SetParam(Id(kChanged), nullptr, nullptr);
        }
    }
    return 2;
}

// Turns a view pixel into a volume point in two steps: the first hit gives a point in GCS, which
// the converter changes to NVS. On false, out may already hold unusable values, so callers must go
// by the result.
bool CVUILesionMarking::IP2VP(CPoint point, CVVect4D& out)
{
    IVParameter* params = Params();
    CVCoordinateConverter* converter = lesionmarking::ConverterOf(RootView());
    if (params == nullptr || converter == nullptr)
        return false;
    int pixel[2] = {static_cast<int>(point.x), static_cast<int>(point.y)};
    CVVect4D gantry(0.0, 0.0, 0.0, 1.0);
    // Without a wall under the pixel there is no point to mark.
    if (params->GetParam(lesionmarking::Id(lesionmarking::kFirstHit), pixel, &gantry) == 0)
        return false;
    gantry.w = 1.0;
    out = converter->ConvertGCStoNVS(gantry);
    return std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z);
}

// Each of the three MPR planes gets its number before its centre. The array is filled anew in each
// pass because SetParam receives a writable pointer.
void CVUILesionMarking::ChangeObliqueCenter(const CVVect4D& point)
{
    IVParameter* params = Params();
    if (params == nullptr)
        return;
    for (int k = 0; k < 3; ++k) {
        int plane = k;
        params->SetParam(CVParamIDGen::GenID(CString(L"MPR"), k, corbant::kMPRPlaneNumber, 0), &plane, nullptr);
        double centre[3] = {point.x, point.y, point.z};
        params->SetParam(CVParamIDGen::GenID(CString(L"MPR"), k, corbant::kMPRPlaneCentre, 0), centre, nullptr);
    }
}

// Stores the pixel in m_last as a mark: an index in the list moves that mark, while one outside
// it, such as -1, leaves the id at -1 and adds a new one. Returns 2 when the mark was accepted,
// and 0 when, for example, no wall lies under the pixel or the parameter object refuses.
int CVUILesionMarking::SetParamMarkingInfo(int index)
{
    using namespace lesionmarking;
    IVParameter* params = Params();
    if (params == nullptr || !IsColonView())
        return 0;
    CVVect4D point;
    if (!IP2VP(m_last, point))
        return 0;
    COLON_MARKING_INFO record;
    int markingId = -1;
    {
        const std::lock_guard<std::recursive_mutex> lock(m_lock);
        if (index >= 0 && index < static_cast<int>(m_shown.size()))
            markingId = m_shown[static_cast<std::size_t>(index)].markingId;
    }
    // A moved mark starts from its stored record, so its label and the other fields not set below
    // survive the move.
    if (markingId != -1 && params->GetParam(Id(kMark), &record, &markingId) == 0)
        return 0;
    // The camera's pose is taken at this moment in both cases, so moving a mark also replaces the
    // view stored with it.
    params->GetParam(Id(kViewValue), &record.viewValue, nullptr);
    params->GetParam(Id(kCameraPosition), record.cameraPosition, nullptr);
    params->GetParam(Id(kCameraDirection), &record.cameraDirection, nullptr);
    params->GetParam(Id(kCameraUp), &record.cameraUp, nullptr);
    record.lesionPoint = point;
    int accepted = 0;
    if (markingId == -1) {
        record.markingId = -1;
        for (int& r : record.reserved)
            r = 0;
        record.label = L"P";
        record.secondText.Empty();
        accepted = params->SetParam(Id(kMark), &record, &record);
        if (accepted != 0 && !InBatch())
            ChangeObliqueCenter(point);
    } else {
        accepted = params->SetParam(Id(kMark), &record, &markingId);
        if (accepted != 0)
            ChangeObliqueCenter(point);
    }
    if (accepted != 0)
        params->SetParam(Id(kChanged), nullptr, nullptr);
    return accepted != 0 ? 2 : 0;
}

// Decides by function unit whether a mark belongs in this view: near the plane for MPR, seen by
// the camera for Colon, while VR accepts every mark. With another name, or without view,
// parameters or converter, it answers 0.
int CVUILesionMarking::IsVisiblePoint(const CVVect4D& point)
{
    CVView* root = RootView();
    IVParameter* params = Params();
    CVCoordinateConverter* converter = lesionmarking::ConverterOf(root);
    if (root == nullptr || params == nullptr || converter == nullptr)
        return 0;
    const CString name = mpr::FUNameOf(root);
    CVMatrix4D m;
    params->GetParam(CVParamIDGen::GenID(CString(), root->GetFUIndex(), corbant::kViewing3DMatrix, 0), &m, nullptr);
    const CVVect4D p(point.x, point.y, point.z, 1.0);
    if (name == L"MPR") {
        double k[3] = {0.0, 0.0, 0.0};
        params->GetParam(CVParamIDGen::GenID(CString(), root->GetFUIndex(), corbant::kMPRPlaneCentre, 0), k, nullptr);
        // Compares depths along the view's z axis: a plane at depth 40 shows a mark at 40.6 but
        // not one at 41, as the limit of 1 is exclusive.
        return std::fabs((m * p).z - (m * CVVect4D(k[0], k[1], k[2], 1.0)).z) < 1.0 ? 1 : 0;
    }
    if (name == L"Colon") {
        CVVect4D gantry = converter->ConvertNVStoGCS(p);
        int visible = 0;
        params->GetParam(lesionmarking::Id(lesionmarking::kVisible), &gantry, &visible);
        return visible;
    }
    return name == L"VR" ? 1 : 0;
}

// The colon camera projects through a parameter query, the other views multiply by their viewing
// matrix. Without a view or parameters, or with a result that is not finite, the pixel is (0, 0).
CPoint CVUILesionMarking::VP2IP(const CVVect4D& point)
{
    CVView* root = RootView();
    IVParameter* params = Params();
    if (root == nullptr || params == nullptr)
        return CPoint(0, 0);
    CVVect4D q;
    CVVect4D p(point.x, point.y, point.z, 1.0);
    if (mpr::FUNameOf(root) == L"Colon") {
        params->GetParam(lesionmarking::Id(lesionmarking::kVolumeToImage), &p, &q);
    } else {
        CVMatrix4D m;
        params->GetParam(CVParamIDGen::GenID(mpr::FUNameOf(root), root->GetFUIndex(), corbant::kViewing3DMatrix, 0), &m,
                         nullptr);
        q = m * p;
    }
    if (!std::isfinite(q.x) || !std::isfinite(q.y))
        return CPoint(0, 0);
    return CPoint(lesionmarking::Round(q.x), lesionmarking::Round(q.y));
}

int CVUILesionMarking::UpdateData(unsigned int id)
{
    using namespace lesionmarking;
    IVParameter* params = Params();
    if (params == nullptr)
        return 0;
    MarkList marks;
    params->GetParam(CVParamIDGen::GenID(CString(L"COLON"), 0, kMarks, GetComponentID()), &marks.array, nullptr);
    // An empty answer is taken as a real change only with kChanged, when the last mark may have
    // been deleted; for other notices the current list stays.
    if (marks.array.GetSize() == 0 && id != kChanged)
        return 0;
    std::vector<Shown> shown;
    int current = -1;
    params->GetParam(Id(kCurrent), &current, nullptr);
    // The new list is built before the lock is taken, so Draw and the mouse handlers wait only for
    // the swap.
    for (INT_PTR i = 0; i < marks.array.GetSize(); ++i) {
        const COLON_MARKING_INFO* mark = marks.At(i);
        if (mark != nullptr && IsVisiblePoint(mark->lesionPoint) != 0)
            shown.push_back({mark->markingId, mark->label, VP2IP(mark->lesionPoint)});
    }
    const std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_currentId = current;
    m_shown.swap(shown);
    return 1;
}

int CVUILesionMarking::Update(CVSubject* subject, std::uint64_t packedId)
{
    using namespace lesionmarking;
    if (Params() == nullptr)
        return 0;
    // A notice from the state group concerns the selected tool, not the marks, and is dealt with
    // before its id is looked at.
    if (subject != nullptr && subject->GetSubjectType() == kStateGroupSubject) {
        DWORD group = 0, action = 0;
        m_toolActive = mpr::ReadMouseAction(RootView(), group, action) && action == kMarkingAction ? 1 : 0;
        return 0;
    }
    CVView* root = RootView();
    const CString name = root != nullptr ? mpr::FUNameOf(root) : CString();
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    switch (id) {
    case 2:
    case corbant::kVolumeNoticeNew:
        if (name == L"MPR" || name == L"VR")
            Reset();
        return 0;
    case 11:
    case corbant::kViewing3DRotation:
    case corbant::kViewing3DOrientationPreset:
    case corbant::kViewing3DZoom:
    case corbant::kViewing3DPan:
    case corbant::kViewing3DRotateAxis:
    case corbant::kViewing3DZoomAbsolute:
    case corbant::kViewing3DPanAbsolute:
    case gorvane::kParamRefresh:
        // A changed viewing matrix shifts the marks in MPR and VR. The colon view ignores these
        // ids and waits for its depth or position map, handled next.
        return m_enabledMarks != 0 && name != L"Colon" ? UpdateData(id) : 0;
    case corbant::kCameraDepthMap:
    case corbant::kCameraPositionMap:
        return m_enabledMarks != 0 ? UpdateData(id) : 0;
    case corbant::kMPRPlaneCentre:
    case corbant::kMPRPlaneNotice:
        return m_enabledMarks != 0 && name == L"MPR" ? UpdateData(id) : 0;
    case kChanged:
        return m_enabledMarks != 0 ? UpdateData(id) : 0;
    case kMarksEnabled:
        // Until this notice has come, the cases above skip UpdateData. A colon view only sets the
        // flag here and gets its list with the next map or change notice.
        m_enabledMarks = 1;
        return name != L"Colon" ? UpdateData(id) : 0;
    default:
        return 0;
    }
}

int CVUILesionMarking::Draw(CDC* dc)
{
    if (dc == nullptr || m_visible == 0 || InBatch())
        return 0;
    CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
    CFont font;
    font.CreateFont(14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
    // Declared after the font, so it is destroyed before it; a GDI object must not be deleted
    // while it is still selected.
    const CSelectedObject fontScope(dc->GetSafeHdc(), font.GetSafeHandle());
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (const Shown& mark : m_shown) {
        const int x = mark.position.x, y = mark.position.y;
        {
            CPen shadow(PS_SOLID, 2, RGB(0, 0, 0));
            const CSelectedObject scope(dc->GetSafeHdc(), shadow.GetSafeHandle());
            // Drawn first and with its centre one pixel further right and down, so the coloured
            // ring lies on top and keeps a dark edge.
            dc->Ellipse(x - 7, y - 7, x + 9, y + 9);
        }
        const bool current = mark.markingId == m_currentId;
        const COLORREF colour = current ? m_current : m_normal;
        CPen pen(PS_SOLID, current ? 2 : 1, colour);
        const CSelectedObject scope(dc->GetSafeHdc(), pen.GetSafeHandle());
        dc->Ellipse(x - 8, y - 8, x + 8, y + 8);
        dc->SetTextColor(colour);
        // The label box starts 8 pixels right of the ring and is 50 by 30: a mark at (100, 100)
        // gets (116, 92) to (166, 122).
        CRect box(x + 16, y - 8, x + 66, y + 22);
        dc->DrawText(mark.label, mark.label.GetLength(), &box, DT_LEFT | DT_TOP | DT_SINGLELINE);
    }
    dc->SetBkMode(oldMode);
    if (oldBrush != nullptr)
        dc->SelectObject(oldBrush);
    return 2;
}
