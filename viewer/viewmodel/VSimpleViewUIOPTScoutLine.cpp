/*
 * Draws dotted polylines over a scout image, one for each frame location that the scout repository
 * holds for that image. SetFrame stores the identity of the image underneath, SetDataUnit takes
 * the repository and the current selection from the scout manager, and Draw joins the two by
 * looking that identity up. Nothing is drawn until SetDataUnit has found a repository with
 * entries. SetDataUnit also resets the highlighted frame, so a choice made through SetCurrentImage
 * has to come after it.
 */
#include "viewer/viewmodel/VSimpleViewUIOPTScoutLine.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/IVScoutManager.h"
#include "api/framework/ScoutRecords.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/instance/VOPTScoutInfo.h"
#include "api/instance/VOphthalmicFrameLocation.h"
#include "api/render2d/VView.h"
#include "ui/DC.h"
#include "ui/Pen.h"
#include "viewer/viewmodel/VSimpleParamSet.h"

CVSimpleViewUIOPTScoutLine::CVSimpleViewUIOPTScoutLine() : CVUIComponent(0) {}

CVSimpleViewUIOPTScoutLine::~CVSimpleViewUIOPTScoutLine() = default;

int CVSimpleViewUIOPTScoutLine::Show(int show)
{
    m_visible = show;
    return 2;
}

// Stores the keys that Draw looks up. A null frame, or one without a parent instance, leaves the
// earlier keys in place.
int CVSimpleViewUIOPTScoutLine::SetFrame(CVDataFrameInfo* frame)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    if (instance == nullptr)
        return 2;
    m_frameOfReference = instance->ViewState().GetFrameOfReferenceUID();
    m_scoutInstance = instance->GetSOPInstanceUID();
    int index = 0;
    for (int f = 0; f < instance->GetFrameCount(); ++f)
        if (instance->GetFrameInfo(f) == frame)
            index = f;
    // The key counts frames from 1 while the instance counts from 0: the frame at index 2 is
    // stored as 3.
    m_scoutFrame = index + 1;
    return 2;
}

void CVSimpleViewUIOPTScoutLine::SetDataUnit(CVDataUnit* unit)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Emptied before the manager is asked, so that a null unit or an absent repository leaves a
    // component whose Draw returns at once.
    m_infos.RemoveAll();
    m_current = OPTCurrentImage();
    m_hasInfos = 0;
    auto* scouts = unit != nullptr ? GetViewerObject<IVScoutManager>(corbant::kViewerScoutManager) : nullptr;
    CVOPTScoutInfoRepository* infos = scouts != nullptr ? scouts->GetSourceOPTRepository() : nullptr;
    if (infos == nullptr)
        return;
    m_infos = *infos;
    m_hasInfos = m_infos.GetCount() > 0 ? 1 : 0;
    if (m_hasInfos != 0) {
        _SCOUT_CURRENT_INSTANCE current;
        scouts->GetSourceSelection(&current);
        m_current.sopInstanceUID = current.sopInstanceUID;
        m_current.frameNumber = current.frameNo;
    }
}

void CVSimpleViewUIOPTScoutLine::SetCurrentImage(const OPTCurrentImage* current)
{
    if (current != nullptr)
        m_current = *current;
}

// Converts each point once and carries it over as the start of the next segment, so three points
// give two segments. Fewer than two points give no line.
void CVSimpleViewUIOPTScoutLine::DrawLocation(CDC* dc, CVSimpleParamSet& set, int index, const CVOPTScoutInfo& info,
                                              CPen& shadow, CPen& line)
{
    const std::vector<POINT>& points = info.GetOPTFrameLocation().GetReferenceCoordinates();
    if (points.size() < 2)
        return;
    POINT previous{};
    set.ImageToView(previous, points[0].x, points[0].y, index);
    for (size_t k = 1; k < points.size(); ++k) {
        POINT next{};
        set.ImageToView(next, points[k].x, points[k].y, index);
        dc->SelectObject(&shadow);
        dc->MoveTo(previous.x + 1, previous.y + 1);
        dc->LineTo(next.x + 1, next.y + 1);
        dc->SelectObject(&line);
        dc->MoveTo(previous.x, previous.y);
        dc->LineTo(next.x, next.y);
        previous = next;
    }
}

int CVSimpleViewUIOPTScoutLine::Draw(CDC* dc)
{
    if (dc == nullptr || m_hasInfos == 0)
        return 0;
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    auto* root = dynamic_cast<CVView*>(GetRoot());
    auto* set = relations != nullptr && root != nullptr
                    ? dynamic_cast<CVSimpleParamSet*>(relations->GetParamSet(root, 0))
                    : nullptr;
    if (set == nullptr)
        return 0;
    CVComposite* parent = GetParent();
    // The parent's component id is an offset from the set's start index: start 4 and id 2 address
    // image 6.
    const int index = set->GetStartIndex() + (parent != nullptr ? parent->GetComponentID() : 0);
    CPen grey(PS_DOT, 1, RGB(127, 127, 127));
    CPen yellow(PS_DOT, 1, RGB(255, 255, 0));
    CPen shadow(PS_DOT, 1, RGB(0, 0, 0));
    CPen* oldPen = dc->SelectObject(&grey);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    {
        // The looked-up records are used through pointers, so the lock stays held until they are
        // drawn; otherwise SetDataUnit could empty m_infos under them.
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        if (m_allLines != 0)
            if (const auto* frames = m_infos.Lookup(m_frameOfReference, m_scoutInstance, m_scoutFrame))
                for (const CVOPTScoutInfo* info : frames->GetAllScoutInfo())
                    if (info != nullptr)
                        DrawLocation(dc, *set, index, *info, shadow, grey);
        // Comes after the grey lines so that yellow lies on top, and does not depend on
        // m_allLines.
        if (const CVOPTScoutInfo* current = m_infos.Lookup(m_frameOfReference, m_scoutInstance, m_scoutFrame,
                                                           m_current.sopInstanceUID, m_current.frameNumber))
            DrawLocation(dc, *set, index, *current, shadow, yellow);
    }
    dc->SetBkMode(oldMode);
    // The pens are local, and GDI must not delete a pen that is still selected, so the old one
    // goes back before they are destroyed.
    dc->SelectObject(oldPen);
    return 0;
}
