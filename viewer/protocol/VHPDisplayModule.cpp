/*
 * Holds the display sets, scrolling groups and navigation indicators in maps by index and answers
 * layout questions about one presentation group. Most queries step through the indexes from 0 up
 * to the number of sets and let DisplaySetOfGroup drop the sets of other groups, so the indexes
 * should run from 0 without gaps. Questions about a single image box go through WalkPositions,
 * which numbers the boxes of a group across its sets. Some counts stop at the end of the group's
 * first run of sets, while the others look at the whole map.
 */
#include "viewer/protocol/VHPDisplayModule.h"

#include <set>

int CVHPDisplayModule::RemoveAllDisplaySets()
{
    // Only the display sets go. The scrolling groups, the navigation indicators and the
    // partial-data setting stay as they are.
    m_displaySets.clear();
    return 1;
}

int CVHPDisplayModule::SetDisplaySet(int index, const _HPDISPLAYSET& source)
{
    if (index < 0)
        return -1;
    m_displaySets[index].CopyFrom(source);
    return index;
}

int CVHPDisplayModule::SetSynchronizedScrolling(int index, const _HPSYNCHRONIZEDSCROLLING& source)
{
    if (index < 0)
        return -1;
    m_scrolling[index] = source;
    return index;
}

int CVHPDisplayModule::SetNavigationIndicator(int index, const _HPNAVIGATIONINDICATOR& source)
{
    if (index < 0)
        return -1;
    m_indicators[index].CopyFrom(source);
    return index;
}

// The pointer leads into the map. It survives the adding of other sets but not
// RemoveAllDisplaySets.
const _HPDISPLAYSET* CVHPDisplayModule::GetDisplaySet(int index) const
{
    const auto found = m_displaySets.find(index);
    return found != m_displaySets.end() ? &found->second : nullptr;
}

// A set of another group is answered like a missing one, so the queries need a single null test
// for both.
const _HPDISPLAYSET* CVHPDisplayModule::DisplaySetOfGroup(int d, int g) const
{
    const _HPDISPLAYSET* set = GetDisplaySet(d);
    return set != nullptr && set->PresentationGroup == g ? set : nullptr;
}

_HPDISPLAYSET* CVHPDisplayModule::DisplaySetOfGroup(int d, int g)
{
    // The cast takes away only the const that was added for the call; the set belongs to this
    // non-const object.
    return const_cast<_HPDISPLAYSET*>(static_cast<const CVHPDisplayModule*>(this)->DisplaySetOfGroup(d, g));
}

// The number runs on from set to set, and sets of other groups use up none. With two boxes in set
// 0 and three in set 1 of the group, position 3 is box key 1 of set 1.
void CVHPDisplayModule::WalkPositions(int g, const std::function<bool(const _HPDISPLAYSET&, int, int)>& visit) const
{
    const int count = static_cast<int>(m_displaySets.size());
    int position = 0;
    for (int d = 0; d < count; ++d) {
        const _HPDISPLAYSET* set = DisplaySetOfGroup(d, g);
        if (set == nullptr)
            continue;
        const int boxes = static_cast<int>(set->ImageBoxes.size());
        // The keys are taken to be 0 up to the number of boxes less one. The visitor gets the key
        // without a check that a box is stored under it.
        for (int k = 0; k < boxes; ++k, ++position)
            if (visit(*set, k, position))
                return;
    }
}

const _HPIMAGEBOX* CVHPDisplayModule::BoxAt(int n, int g) const
{
    const _HPIMAGEBOX* box = nullptr;
    WalkPositions(g, [&](const _HPDISPLAYSET& set, int k, int position) {
        if (position != n)
            return false;
        // A position whose key has no box gives null and still ends the walk, since no later
        // position can have the same number.
        const auto found = set.ImageBoxes.find(k);
        box = found != set.ImageBoxes.end() ? &found->second : nullptr;
        return true;
    });
    return box;
}

// Counts the distinct image sets of the first run. If the group owns indexes 1, 2 and 4 with image
// sets 0, 0 and 3, index 0 is passed over, 1 and 2 give one image set, and index 3 ends the loop:
// the answer is 1.
int CVHPDisplayModule::GetImageSetCount(int g) const
{
    std::set<int> imageSets;
    const int count = static_cast<int>(m_displaySets.size());
    for (int d = 0; d < count; ++d) {
        const _HPDISPLAYSET* set = DisplaySetOfGroup(d, g);
        if (set == nullptr && !imageSets.empty())
            break;
        if (set != nullptr)
            imageSets.insert(set->ImageSetNumber);
    }
    return static_cast<int>(imageSets.size());
}

// The first set with at least one image box decides. Sets without boxes are passed over, and -1
// means that none matched.
int CVHPDisplayModule::GetImageSetOfVirtualMonitor(int v, int g) const
{
    const int count = static_cast<int>(m_displaySets.size());
    for (int d = 0; d < count; ++d)
        if (const _HPDISPLAYSET* set = DisplaySetOfGroup(d, g); set != nullptr && set->VirtualMonitor == v && !set->ImageBoxes.empty())
            return set->ImageSetNumber;
    return -1;
}

// Applies the same test as the getter but changes all matching sets, not just the first. Sets
// without boxes keep their image set.
int CVHPDisplayModule::SetImageSetOfVirtualMonitor(int v, int imageSet, int g)
{
    const int count = static_cast<int>(m_displaySets.size());
    for (int d = 0; d < count; ++d)
        if (_HPDISPLAYSET* set = DisplaySetOfGroup(d, g); set != nullptr && set->VirtualMonitor == v && !set->ImageBoxes.empty())
            set->ImageSetNumber = imageSet;
    return 1;
}

int CVHPDisplayModule::GetDisplaySetCountOfVirtualMonitor(int v, int g) const
{
    int sets = 0;
    const int count = static_cast<int>(m_displaySets.size());
    for (int d = 0; d < count; ++d)
        if (const _HPDISPLAYSET* set = DisplaySetOfGroup(d, g); set != nullptr && set->VirtualMonitor == v)
            ++sets;
    return sets;
}

// The run is taken to begin with the first box, so leading sets that have none don't let a gap end
// the count.
int CVHPDisplayModule::GetImageBoxCount(int g) const
{
    int boxes = 0;
    const int count = static_cast<int>(m_displaySets.size());
    for (int d = 0; d < count; ++d) {
        const _HPDISPLAYSET* set = DisplaySetOfGroup(d, g);
        if (set == nullptr && boxes > 0)
            break;
        if (set != nullptr)
            boxes += static_cast<int>(set->ImageBoxes.size());
    }
    return boxes;
}

int CVHPDisplayModule::GetImageBoxCountOfVirtualMonitor(int v, int g) const
{
    int boxes = 0;
    const int count = static_cast<int>(m_displaySets.size());
    for (int d = 0; d < count; ++d)
        if (const _HPDISPLAYSET* set = DisplaySetOfGroup(d, g); set != nullptr && set->VirtualMonitor == v)
            boxes += static_cast<int>(set->ImageBoxes.size());
    return boxes;
}

int CVHPDisplayModule::GetImageBoxCountOfDisplaySet(int d, int g) const
{
    const _HPDISPLAYSET* set = DisplaySetOfGroup(d, g);
    return set != nullptr ? static_cast<int>(set->ImageBoxes.size()) : 0;
}

RECT CVHPDisplayModule::GetImageBoxPosition(int n, int g) const
{
    const _HPIMAGEBOX* box = BoxAt(n, g);
    return box != nullptr ? RECT{box->Left, box->Top, box->Right, box->Bottom} : RECT{0, 0, 0, 0};
}

// The place starts again at 0 when the monitor differs from that of the box before. With boxes on
// monitors 0, 0, 1, 1, position 3 gets place 1. The boxes of one monitor must therefore follow
// each other.
int CVHPDisplayModule::GetImageBoxIndexInVirtualMonitor(int n, int g) const
{
    int place = 0;
    int previous = 0;
    WalkPositions(g, [&](const _HPDISPLAYSET& set, int, int position) {
        if (set.VirtualMonitor != previous)
            place = 0;
        if (position == n)
            return true;
        ++place;
        previous = set.VirtualMonitor;
        return false;
    });
    return place;
}

// Counts changes of monitor along the first run, not distinct monitors: 0, 0, 1 gives 2, but 0, 1,
// 0 gives 3. It equals the number of monitors when the sets of each one are neighbours.
int CVHPDisplayModule::GetVirtualMonitorCount(int g) const
{
    int monitors = 0;
    int previous = -1;
    const int count = static_cast<int>(m_displaySets.size());
    for (int d = 0; d < count; ++d) {
        const _HPDISPLAYSET* set = DisplaySetOfGroup(d, g);
        if (set == nullptr && monitors > 0)
            break;
        if (set == nullptr)
            continue;
        if (set->VirtualMonitor != previous)
            ++monitors;
        previous = set->VirtualMonitor;
    }
    return monitors;
}

int CVHPDisplayModule::GetImageBoxVirtualMonitor(int n, int g) const
{
    int monitor = -1;
    WalkPositions(g, [&](const _HPDISPLAYSET& set, int, int position) {
        if (position != n)
            return false;
        monitor = set.VirtualMonitor;
        return true;
    });
    return monitor;
}

CString CVHPDisplayModule::GetImageBoxFUName(int n, int g) const
{
    const _HPIMAGEBOX* box = BoxAt(n, g);
    // "2D" stands in for a missing box only. A box whose name is empty answers with the empty
    // name.
    return box != nullptr ? box->FUName : CString(L"2D");
}

int CVHPDisplayModule::SetImageBoxFUName(int n, int g, const CString& name)
{
    // BoxAt is const, but the box lies in this object's own map, which may be changed here.
    // Without a box at the position the name is dropped and the result is still 1.
    if (auto* box = const_cast<_HPIMAGEBOX*>(BoxAt(n, g)))
        box->FUName = name;
    return 1;
}

CString CVHPDisplayModule::GetPresetLayout(int d, int g) const
{
    const _HPDISPLAYSET* set = DisplaySetOfGroup(d, g);
    return set != nullptr ? set->PresetLayout : CString();
}

int CVHPDisplayModule::SetPresetLayout(int d, int g, const CString& layout)
{
    if (_HPDISPLAYSET* set = DisplaySetOfGroup(d, g))
        set->PresetLayout = layout;
    return 1;
}

// The first set on the monitor answers for all of them, even if it has no boxes; -1 when the group
// has no set there.
int CVHPDisplayModule::GetCombineCount(int v, int g) const
{
    const int count = static_cast<int>(m_displaySets.size());
    for (int d = 0; d < count; ++d)
        if (const _HPDISPLAYSET* set = DisplaySetOfGroup(d, g); set != nullptr && set->VirtualMonitor == v)
            return set->CombineCount;
    return -1;
}

int CVHPDisplayModule::GetImageBoxCombineIndex(int n, int g) const
{
    const _HPIMAGEBOX* box = BoxAt(n, g);
    // 0 is also the answer for a missing box, so it can't be used to tell whether one exists.
    return box != nullptr ? box->CombineIndex : 0;
}

CString CVHPDisplayModule::GetFUProperty(int d, int g) const
{
    const _HPDISPLAYSET* set = DisplaySetOfGroup(d, g);
    return set != nullptr ? set->FUProperty : CString();
}

int CVHPDisplayModule::SetFUProperty(int d, int g, const CString& property)
{
    if (_HPDISPLAYSET* set = DisplaySetOfGroup(d, g))
        set->FUProperty = property;
    return 1;
}
