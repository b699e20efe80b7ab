// The colon centre-line paths of a view: one path component per path of the colon unit as its
// children, and what concerns several paths at once: links between path ends (kept free of
// cycles), the selection groups that follow the chains, the start position of the fly-through,
// and the drawing of links and start.
#pragma once

#include "colon/ColonPathInfo.h"

#include "Gorvane/GorvaneExport.h"
#include "api/framework/VPoint3D.h"
#include "api/render2d/VUIComponent.h"

#include <cstdint>
#include <vector>

class CVUIColonPathBase;
class IVParameter;

class GORVANE_EXPORT CVUIColonMultiPath3D : public CVUIComponent {
public:
    static constexpr unsigned int kSelect = 32787;
    static constexpr unsigned int kDeselect = 32788;

    CVUIColonMultiPath3D();
    ~CVUIColonMultiPath3D() override;
    CVUIColonMultiPath3D(const CVUIColonMultiPath3D&) = delete;
    CVUIColonMultiPath3D& operator=(const CVUIColonMultiPath3D&) = delete;

    int Draw(CDC* dc) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags) override;
    int Select(POINT* point) override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    int GetStatus() const { return m_status; }
    int GetSelectedPathGroupID() const { return m_hoveredGroup; }
    int GetSelectedPathID() const { return m_hoveredPath; }
    void SetPopupTriggerInfo(int pathId, int pointIndex);
    // Select (32787) or deselect (32788) the group of a path (null: the popup's path).
    int SelectPath(unsigned int command, CVUIColonPathBase* path);
    // The "Link" command of an end's popup: a link is drawn from that end.
    int LinkPath();
    COLON_PATH_END GetStartPosition() const { return m_start; }
    void SetStartPosition(const COLON_PATH_END& start) { m_start = start; }
    // The free ends of the non-deleted paths: (child index, end).
    const std::vector<std::pair<int, int>>& GetStartCandidates() const { return m_candidates; }
    std::pair<int, int> GetLinkSource() const { return m_source; }
    std::pair<int, int> GetLinkTarget() const { return m_target; }
    std::pair<int, int> GetExtensionEnd() const { return m_extension; }
    int GetChosenCandidate() const { return m_chosen; }
    // The lumen centre (normalised volume coordinates) under a view point; nonzero when found.
    int FindLumenCenter(CPoint point, CVPoint3D<double>& out);
    // Moves the centre of the three MPR planes to a view point; 1, 0 without the parameters.
    int ChangeObliqueCenter(CVPoint3D<double> point);
    // The parameter object of the root view of a component; null without one.
    static IVParameter* RelatedParams(CVComposite* component);
    // The mouse action of the root view's state group of a component; false without the group.
    static bool MouseAction(CVComposite* component, DWORD& action);
    // The path part of child index, null when there is none.
    CVUIColonPathBase* GetPath(int index);

private:
    IVParameter* Params();
    DWORD GetToolAttribute();
    void SetStatusFromAction();
    int StatusAfterLink();
    int FindChild(int pathId, int skipIndex = -1);
    bool IsShown(int index);
    int SelectLinkCandidate1(POINT point);
    int SelectLinkCandidate2(POINT point);
    int CheckValidLink(int candidate);
    int SetParamLink();
    void LinkInfoChanged();
    int GroupingLinkedPath(int i, int j);
    int PartitionLinkedPath(int i, int j);
    int GetMinGroupID();
    int GetMaxGroupID();
    int FreshGroup(int group) { return group <= 0 ? GetMinGroupID() : GetMaxGroupID(); }
    // Walks the chain from a path's side through the other end of each path reached, calling
    // visit with each child index; stops at a free end, a link naming no child, or a path seen
    // before (then false: the links form a cycle).
    template <typename Visit>
    bool WalkChain(int from, int side, Visit visit);
    void FindStartPosCandidate();
    int UpdateData();
    void ReorderByUnit();
    void SearchDefaultPath(int pathId, CVUIColonPathBase* path);
    void ResetDefaultSearch();
    int SyncPathToParam();
    int SyncPathFromParam();
    // A new path component of the root view filled from the record; null without a view.
    CVUIColonPathBase* AddPath(_COLON_PATH_INFO& info);
    int CutFromUnit();
    CPoint EndPoint(int index, int end);
    void SendLink(const COLON_PATH_END& end, const COLON_PATH_END& other);
    void SendGroup(int group, int pathId);
    int HoverTracking(unsigned int flags, POINT* point);
    int SelectByMouse();
    int DeleteHovered(unsigned int flags, POINT* point);
    int ChooseExtensionEnd(POINT point);
    int FinishExtension(POINT point);
    int ChooseCandidate(POINT point);
    void DrawLinks(CDC* dc);
    void DrawStart(CDC* dc);

    int m_status = 0;
    std::pair<int, int> m_popup{-1, -1};
    int m_hoveredGroup = 0;
    int m_hoveredPath = 0;
    std::pair<int, int> m_source{-1, -1};
    std::pair<int, int> m_target{-1, -1};
    COLON_PATH_END m_start;
    std::vector<std::pair<int, int>> m_candidates;
    std::pair<int, int> m_extension{-1, -1};
    CPoint m_extensionStart;
    CPoint m_extensionCurrent;
    int m_chosen = -1;
    int m_lowestEndY = 0;
    int m_defaultPathId = -1;
};
