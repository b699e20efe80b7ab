// The synchronisation of the 2D views: the parameter sets of the shown 2D units by relation key,
// an on/off state, and the operations that act on every registered view at once. One object
// for the plug-in; used on the user-interface thread only.
#pragma once

#include <cstdint>
#include <vector>

class CV2DParamSet;
class CV2DView;
class CVFunctionUnit;
struct POINT;

class CV2DSyncManager {
public:
    static CV2DSyncManager& Instance();

    void AddParamSet(int relationKey, CV2DParamSet* set);
    void RemoveParamSet(CV2DParamSet* set);
    int GetCount() const { return static_cast<int>(m_sets.size()); }
    bool HasParamSet(const CV2DParamSet* set) const;
    int IsSyncOn() const { return m_on; }
    // On only when at least two registered units take part; redraws those that do.
    int ToggleSync();
    // Value 5530 of the parent unit of every registered set.
    void SetSyncFlagAll(int flag);
    // The annotation flag (31082) and the demographic flag (31078, 31079, 31081, 31083) into the
    // linked views (every registered view while fewer than two are linked), or only into the
    // given set; each is redrawn.
    void BroadcastSyncValues(int demographic, int annotation, CV2DParamSet* only);
    // Every open 2D view fitted, then zoomed to the physical scale of the smallest field of view
    // among them; their windows draw only once the scale is set. 1 when a common scale was
    // applied, 0 otherwise (also without the relation manager).
    int FitToCommonScale();
    // 1 when at least two registered views take part.
    int HasSyncedPair() const;
    // The keys of the registered views that take part, appended; 0 without the relation manager.
    int GetSyncedKeys(std::vector<int>& keys) const;
    // The click-or-wheel option of the 2D display settings; a missing or empty one keeps the
    // value read before (0 at first).
    int ReadClickOrWheelOption();
    // Value 31078 (demographic texts) into every registered set, or only into the given one;
    // their views are redrawn when redraw is set.
    void BroadcastValue(int value, CV2DParamSet* only, int redraw);
    // The pointer tool at a screen point: kind 1 while the left button drags, 2 at a release
    // after a move, 3 at a release in place, 4 at a Ctrl release in place. A click in place
    // takes every other view out of the synchronisation; a drag over a view or a Ctrl click adds
    // it and activates its monitor. 1 when a monitor was activated or updated; nothing while
    // the common-scale mode is on.
    int OnPointerToolEvent(const POINT& point, int kind);
    // An action of one view repeated in the other synchronised views (id 10021, a scroll, is
    // posted to their windows as message 4024 with the distance data points to; any other id is
    // set on their parameter sets with data and value). While crosslink is on, scrolling is left
    // to the scout manager's reference lines instead. 2 after forwarding, 0 when the action was
    // left to the scout manager or not forwarded, -1 without the relation or scout manager.
    int SyncAction(std::uint64_t id, int value, void* data, CV2DParamSet* source);

private:
    struct Entry {
        int relationKey;
        CV2DParamSet* set;
    };
    std::vector<CV2DParamSet*> Participants() const;
    const Entry* EntryOf(const CVFunctionUnit* unit) const;
    static CV2DView* ViewOf(CV2DParamSet* set);
    static int IsLinked(CV2DParamSet* set);
    void CrosslinkHandOver(CV2DParamSet* browsed, int byClickOption);

    std::vector<Entry> m_sets;
    int m_on = 0;
    int m_clickOrWheel = 0;
    int m_lastEventKind = 0;
};
