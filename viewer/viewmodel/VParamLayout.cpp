/*
 * Answers reads of the layout by parameter id and empties the layout's collections. GetParam
 * reduces the packed id to its parameter part, then hands it to one of three group readers or
 * copies out a single number. The two untyped pointers change roles with the id: one carries the
 * index or name asked for, the other receives the answer, and both must point to the types that id
 * uses. A result of 2 means the id was handled, which for several ids includes an index out of
 * range that left the output untouched. The pane lookups depend on m_nImageSetCount fitting
 * m_imageSets, which CountedImageSetsValid tests first.
 */
#include "viewer/viewmodel/VParamLayout.h"

#include "viewer/module/ViewerMLSupport.h"

namespace vparamlayout {

// The sign is tested before the cast to the unsigned type. An empty collection accepts no index.
bool InRange(int index, size_t count)
{
    return index >= 0 && static_cast<size_t>(index) < count;
}

// The pointer must be non-null and point to an int; the group readers test for null before they
// come here.
int In(const void* pointer)
{
    return *static_cast<const int*>(pointer);
}

// Nothing checks T against what the caller passed, so the type chosen for an id is part of that
// id's contract. Some ids also read their question through it.
template <typename T> T& Out(void* pointer)
{
    return *static_cast<T*>(pointer);
}

} // namespace vparamlayout

CVParamLayout::CVParamLayout() : CVParameter(0)
{
    // A virtual call in a constructor runs this class's version, even when a derived class
    // overrides it.
    ResetImageSets();
    m_nBuiltInDSPresetCount = 0;
    FillPresetTables();
}

CVParamLayout::~CVParamLayout()
{
    ClearImageSets();
}

// Entries may be null. Clearing the vector destroys the sets, so pointers obtained earlier from
// GetImageSet no longer hold.
void CVParamLayout::ClearImageSets()
{
    for (const auto& set : m_imageSets)
        if (set != nullptr)
            set->RemoveAll();
    m_imageSets.clear();
}

int CVParamLayout::GetParam(std::uint64_t packed, void* value, void* extra)
{
    // The low 16 bits carry the parameter id: a packed value of 0x503E9 gives 0x3E9, which is
    // 1001, kMonitorRect.
    const int id = static_cast<int>(packed & 0xFFFF);
    switch (id) {
    case kMonitorRect:
    case kISLayoutName:
    case kExpandedVirtualMonitor:
    case kLayoutExtra:
    case kLayoutTexts:
    case kMonitorCrossLink:
    case kMonitorCine:
        return GetFrameValue(id, value, extra);
    case kFrameOfImageSet:
    case kPanes:
    case kImageSetName:
    case kVirtualMonitorValue:
    case kPaneCount:
    case kImageSetPreset:
    case kDedicatedSOLName:
    case kCombineSeries:
    case kExpandedPane:
        return GetImageSetValue(id, value, extra);
    case kDSPresetAt:
    case kDSPresetNamed:
    case kFirstPane:
    case kPaneOfFU:
    case kPaneRecord:
    case kPanesOfDisplaySet:
        return GetPaneValue(id, value, extra);
    default:
        break;
    }
    // The remaining readable ids each stand for one int member and need no index, so extra is not
    // used.
    int number = 0;
    switch (id) {
    case kCrossLink: number = m_nCrosslink; break;
    case kThumbnailBarShown: number = m_nAuxValueA; break;
    case kAuxValueB: number = m_nAuxValueB; break;
    case kVirtualMonitorCount: number = m_nImageSetCount; break;
    case kActiveVirtualMonitor: number = m_nActiveISNumber; break;
    case kVMTitlebars: number = m_nISTitleShow; break;
    case kPresetBoxes: number = m_nISDSLayoutCmbShow; break;
    case kViewTitlebars: number = m_nIBTitleShow; break;
    case kAuxCount: number = m_nAuxCount; break;
    // Ids this method does not read, such as kAddPane, end here with 0 and leave the output alone.
    default: return 0;
    }
    if (value == nullptr)
        return 0;
    vparamlayout::Out<int>(value) = number;
    return 2;
}

int CVParamLayout::GetFrameValue(int id, void* value, void* extra) const
{
    using vparamlayout::InRange;
    using vparamlayout::Out;
    if (value == nullptr || extra == nullptr)
        return 0;
    // For kMonitorRect and kExpandedVirtualMonitor the index comes in extra and the answer goes to
    // value; for the ids after them it is the other way round.
    if (id == kMonitorRect) {
        // An index outside the frames still answers 2 without writing, so a caller that must tell
        // the difference has to preset its variable.
        if (InRange(vparamlayout::In(extra), m_viewerFrames.size()))
            Out<RECT>(value) = m_viewerFrames[static_cast<size_t>(vparamlayout::In(extra))];
        return 2;
    }
    if (id == kExpandedVirtualMonitor) {
        if (InRange(vparamlayout::In(extra), m_imageSetMaxIndex.size()))
            Out<int>(value) = m_imageSetMaxIndex[static_cast<size_t>(vparamlayout::In(extra))];
        return 2;
    }
    const int index = vparamlayout::In(value);
    if (id == kMonitorCine) {
        if (InRange(index, m_flags.size()))
            Out<bool>(extra) = m_flags[static_cast<size_t>(index)];
        return 2;
    }
    // Unlike the cases above, a frame without a layout record answers 0.
    if (!InRange(index, m_monitorSets.size()))
        return 0;
    const _MONITORSETINFO& record = m_monitorSets[static_cast<size_t>(index)];
    switch (id) {
    case kISLayoutName: Out<CString>(extra) = record.Layout; break;
    case kLayoutExtra: Out<CString>(extra) = record.LayoutExtra; break;
    case kLayoutTexts:
        // Here extra must point to an array of at least three CString objects, not to a single
        // one.
        for (int i = 0; i < 3; ++i)
            static_cast<CString*>(extra)[i] = record.LayoutTexts[i];
        break;
    // Only kMonitorCrossLink is left for the default.
    default: Out<int>(extra) = record.LayoutValue; break;
    }
    return 2;
}

int CVParamLayout::GetImageSetValue(int id, void* value, void* extra) const
{
    using vparamlayout::InRange;
    using vparamlayout::Out;
    if (value == nullptr || extra == nullptr)
        return 0;
    switch (id) {
    case kFrameOfImageSet:
    case kPanes:
    case kPaneCount: {
        // These three ids take the image set from extra. A missing set answers 2 with value
        // unchanged.
        const CArrayWindowPane* set = GetImageSet(vparamlayout::In(extra));
        if (set == nullptr)
            return 2;
        if (id == kFrameOfImageSet)
            Out<int>(value) = set->GetPane(0).ViewerFrmIndex;
        else if (id == kPaneCount)
            Out<int>(value) = set->GetSize();
        else {
            // The caller's array is emptied first, so it ends up with just the set's GetSize()
            // panes and none of its earlier ones; the further panes are not copied.
            CArrayWindowPane& copy = Out<CArrayWindowPane>(value);
            copy.RemoveAll();
            for (int i = 0; i < set->GetSize(); ++i)
                copy.Add(set->GetAt(i));
        }
        return 2;
    }
    case kExpandedPane:
        if (InRange(vparamlayout::In(extra), m_imageBoxMaxIndex.size()))
            Out<int>(value) = m_imageBoxMaxIndex[static_cast<size_t>(vparamlayout::In(extra))];
        return 2;
    default:
        break;
    }
    // From here value holds the image set and extra receives the answer. The bound is
    // m_imageSetInfos, which is a separate collection from m_imageSets.
    const int set = vparamlayout::In(value);
    if (!InRange(set, m_imageSetInfos.size()))
        return 0;
    const _IMAGESETINFO& info = m_imageSetInfos[static_cast<size_t>(set)];
    switch (id) {
    case kImageSetName: Out<CString>(extra) = info.Name; break;
    case kDedicatedSOLName: Out<CString>(extra) = info.DedicatedSOLName; break;
    case kVirtualMonitorValue: Out<int>(extra) = info.Crosslink; break;
    case kCombineSeries: Out<int>(extra) = info.CombineSeries; break;
    // The default serves kImageSetPreset, the preset kept in the set's own record.
    default: Out<_DSPRESETINFO>(extra) = info.OrginPreset; break;
    }
    return 2;
}

int CVParamLayout::GetPaneValue(int id, void* value, void* extra) const
{
    using vparamlayout::Out;
    // kPaneOfFU asks and answers through value alone, so it is the one id here that allows a null
    // extra.
    if (value == nullptr || (id != kPaneOfFU && extra == nullptr))
        return 0;
    switch (id) {
    case kDSPresetAt: {
        const int index = vparamlayout::In(value);
        if (!vparamlayout::InRange(index, m_dsPresets.size()))
            return 0;
        Out<_DSPRESETINFO>(extra) = m_dsPresets[static_cast<size_t>(index)];
        return 2;
    }
    case kDSPresetNamed:
        // The name is read from value and compared without case; if two presets share it, the
        // first in the table is answered.
        for (const _DSPRESETINFO& preset : m_dsPresets)
            if (preset.Name.CompareNoCase(Out<CString>(value)) == 0) {
                Out<_DSPRESETINFO>(extra) = preset;
                return 2;
            }
        return 0;
    case kFirstPane: {
        const CArrayWindowPane* set = GetImageSet(vparamlayout::In(extra));
        if (set != nullptr && set->GetSize() > 0)
            Out<_WINDOWPANE_INFO>(value) = set->GetAt(0);
        return 2;
    }
    case kPaneOfFU: {
        // The record is question and answer in one: its ImageSetIndex and FUName select the pane,
        // and a match overwrites the whole record. Without a match it stays as it came and the
        // result is 0.
        _WINDOWPANE_INFO& record = Out<_WINDOWPANE_INFO>(value);
        const CArrayWindowPane* set = GetImageSet(record.ImageSetIndex);
        // The index runs on past GetSize() through the further panes, so this lookup also finds
        // panes that the GetAt loops elsewhere do not see.
        for (int i = 0; set != nullptr && i < set->GetSize() + set->GetFurtherSize(); ++i) {
            const _WINDOWPANE_INFO pane = set->GetPane(i);
            if (pane.FUName.CompareNoCase(record.FUName) == 0) {
                record = pane;
                return 2;
            }
        }
        return 0;
    }
    case kPaneRecord: {
        int position = 0;
        const CArrayWindowPane* set = FindImageSetOfPane(vparamlayout::In(extra), position);
        if (set == nullptr)
            return 0;
        Out<_WINDOWPANE_INFO>(value) = set->GetAt(position);
        return 2;
    }
    default:
        break;
    }
    // The caller's room bounds the output: the combination size it was sized from may be stale.
    _WINDOWPANE_ARRAY& room = Out<_WINDOWPANE_ARRAY>(value);
    // Set before any exit, so the caller can rely on Count even when no pane is found.
    room.Count = 0;
    if (!CountedImageSetsValid())
        return 2;
    const int displaySet = vparamlayout::In(extra);
    // Takes at most one pane from each image set, the first with that display set, and stops when
    // the room is full. With Room 2 and three matching sets, Count ends at 2.
    for (int s = 0; s < m_nImageSetCount && room.Count < room.Room && room.Panes != nullptr; ++s) {
        const CArrayWindowPane* set = m_imageSets[static_cast<size_t>(s)].get();
        for (int i = 0; set != nullptr && i < set->GetSize(); ++i)
            if (set->GetAt(i).DisplaySetIndex == displaySet) {
                room.Panes[room.Count++] = set->GetAt(i);
                break;
            }
    }
    return 2;
}

// Callers index m_imageSets up to m_nImageSetCount without a further check, so a count above the
// stored sets must be refused here. A count of 0 is refused too, as there is nothing to search.
bool CVParamLayout::CountedImageSetsValid() const
{
    return m_nImageSetCount >= 1 && static_cast<size_t>(m_nImageSetCount) <= m_imageSets.size();
}

// Sets are searched in order and the first match wins. The position is written only on a match, so
// it means nothing when the result is null.
CArrayWindowPane* CVParamLayout::FindImageSetOfPane(int paneIndex, int& position) const
{
    if (!CountedImageSetsValid())
        return nullptr;
    for (int s = 0; s < m_nImageSetCount; ++s) {
        CArrayWindowPane* set = m_imageSets[static_cast<size_t>(s)].get();
        for (int i = 0; set != nullptr && i < set->GetSize(); ++i)
            if (set->GetAt(i).Index == paneIndex) {
                position = i;
                return set;
            }
    }
    return nullptr;
}

const CArrayWindowPane* CVParamLayout::GetImageSet(int set) const
{
    // The bound is the stored sets, not m_nImageSetCount, and a stored entry may itself be null.
    return vparamlayout::InRange(set, m_imageSets.size()) ? m_imageSets[static_cast<size_t>(set)].get() : nullptr;
}

CString CVParamLayout::GetISLayoutName(int frame) const
{
    return vparamlayout::InRange(frame, m_monitorSets.size()) ? m_monitorSets[static_cast<size_t>(frame)].Layout
                                                               : CString();
}

// Empties the sets in place: m_imageSets keeps its entries and m_nImageSetCount its value, so
// GetImageSet still answers, with an empty set. ResetImageSets drops the sets themselves.
int CVParamLayout::Refresh()
{
    m_nActiveISNumber = -1;
    // The entries per image set keep their places and go back to -1, while the collections per
    // frame below are cleared altogether.
    for (int& entry : m_imageBoxMaxIndex)
        entry = -1;
    for (const auto& set : m_imageSets)
        if (set != nullptr)
            set->RemoveAll();
    m_monitorSets.clear();
    m_imageSetInfos.clear();
    m_viewerFrames.clear();
    m_imageSetMaxIndex.clear();
    m_savedImageSetMaxIndex.clear();
    return 2;
}

// Leaves m_viewerFrames and m_imageSetMaxIndex alone; Refresh is what clears those.
int CVParamLayout::ResetImageSets()
{
    m_nImageSetCount = 0;
    m_nActiveISNumber = -1;
    ClearImageSets();
    m_monitorSets.clear();
    m_imageSetInfos.clear();
    m_imageBoxMaxIndex.clear();
    m_savedImageBoxMaxIndex.clear();
    // The names are matched as literal text, with all their percent signs, and not used as a
    // format. Each is paired with the id of its text in the language table.
    const std::pair<const wchar_t*, unsigned int> renamed[] = {{L"%%%%AutoLayout%%%%", 1329},
                                                               {L"%%%%EnhancedMode%%%%", 1330}};
    for (const auto& [name, text] : renamed)
        for (_ISPRESETINFO& preset : m_isPresets)
            if (preset.Name.CompareNoCase(name) == 0) {
                preset.Name = CVViewerMLSupport::GetString(text);
                // Only the first preset of that name is renamed; the break leaves the preset loop
                // and the next name follows.
                break;
            }
    return 2;
}
