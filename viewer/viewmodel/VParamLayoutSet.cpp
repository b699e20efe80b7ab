#include "viewer/viewmodel/VParamLayout.h"

namespace vparamlayoutset {

bool InRange(int index, size_t count)
{
    return index >= 0 && static_cast<size_t>(index) < count;
}

int In(const void* pointer)
{
    return *static_cast<const int*>(pointer);
}

template <typename T> const T& Value(const void* pointer)
{
    return *static_cast<const T*>(pointer);
}

} // namespace vparamlayoutset

int CVParamLayout::SetParam(std::uint64_t packed, void* value, void* extra)
{
    const int id = static_cast<int>(packed & 0xFFFF);
    switch (id) {
    case kMonitorRect:
    case kFrameArea:
    case kISLayoutName:
    case kExpandedVirtualMonitor:
    case kLayoutExtra:
    case kLayoutTexts:
    case kMonitorCrossLink:
    case kMonitorCine:
        return SetFrameValue(id, value, extra);
    case kImageSetName:
    case kVirtualMonitorValue:
    case kImageSetPreset:
    case kDedicatedSOLName:
    case kCombineSeries:
    case kImageSetInfo:
    case kInsertImageSetInfo:
    case kExpandedPane:
        return SetImageSetValue(id, value, extra);
    case kAddPane:
    case kPaneOfFU:
    case kPaneRecord:
    case kReplacePaneRecord:
        return SetPaneValue(id, value, extra);
    case kVirtualMonitorCount:
    case kAppendVirtualMonitor:
    case kInsertImageSet:
    case kFlagCount:
    case kApplyISPreset:
    case kApplyDSPreset:
    case kResizeImageSets:
    case kLaidOutMonitor:
        return SetStructure(id, value, extra);
    default:
        break;
    }
    int* number = nullptr;
    switch (id) {
    case kCrossLink: {
        if (value == nullptr)
            return 0;
        int& wanted = *static_cast<int*>(value);
        bool linked = wanted != 0;
        for (const _IMAGESETINFO& info : m_imageSetInfos)
            linked = linked || info.Crosslink == 1;
        m_nCrosslink = linked ? 1 : 0;
        wanted = m_nCrosslink;
        return 2;
    }
    case kThumbnailBarShown: number = &m_nAuxValueA; break;
    case kAuxValueB: number = &m_nAuxValueB; break;
    case kActiveVirtualMonitor: number = &m_nActiveISNumber; break;
    case kVMTitlebars: number = &m_nISTitleShow; break;
    case kPresetBoxes: number = &m_nISDSLayoutCmbShow; break;
    case kViewTitlebars: number = &m_nIBTitleShow; break;
    case kAuxCount: number = &m_nAuxCount; break;
    default: return 0;
    }
    if (value == nullptr)
        return 0;
    *number = vparamlayoutset::In(value);
    return 2;
}

_MONITORSETINFO& CVParamLayout::MonitorSetAt(int frame)
{
    if (vparamlayoutset::InRange(frame, m_monitorSets.size()))
        return m_monitorSets[static_cast<size_t>(frame)];
    _MONITORSETINFO record;
    record.Layout = L"1 X 1";
    m_monitorSets.push_back(record);
    return m_monitorSets.back();
}

int CVParamLayout::SetFrameValue(int id, void* value, void* extra)
{
    using vparamlayoutset::In;
    using vparamlayoutset::InRange;
    using vparamlayoutset::Value;
    if (value == nullptr || extra == nullptr)
        return 0;
    switch (id) {
    case kMonitorRect:
        if (InRange(In(extra), m_viewerFrames.size()))
            m_viewerFrames[static_cast<size_t>(In(extra))] = Value<RECT>(value);
        return 2;
    case kFrameArea: {
        const int frame = In(value);
        if (InRange(frame, m_viewerFrames.size())) {
            m_viewerFrames[static_cast<size_t>(frame)] = Value<RECT>(extra);
            if (InRange(frame, m_imageSetMaxIndex.size()))
                m_imageSetMaxIndex[static_cast<size_t>(frame)] = -1;
        } else {
            m_viewerFrames.push_back(Value<RECT>(extra));
            m_imageSetMaxIndex.push_back(-1);
            m_savedImageSetMaxIndex.push_back(-1);
        }
        return 2;
    }
    case kExpandedVirtualMonitor:
        if (InRange(In(extra), m_imageSetMaxIndex.size()))
            m_imageSetMaxIndex[static_cast<size_t>(In(extra))] = In(value);
        return 2;
    case kMonitorCine: {
        const int index = In(value);
        if (index < 0)
            return 2;
        if (static_cast<size_t>(index) >= m_flags.size())
            m_flags.resize(static_cast<size_t>(index) + 1, false);
        m_flags[static_cast<size_t>(index)] = Value<bool>(extra);
        return 2;
    }
    default:
        break;
    }
    // Outside the records the frame gets a new record that carries only this field.
    _MONITORSETINFO& record = MonitorSetAt(In(value));
    switch (id) {
    case kISLayoutName: record.Layout = Value<CString>(extra); break;
    case kLayoutExtra: record.LayoutExtra = Value<CString>(extra); break;
    case kLayoutTexts:
        for (int i = 0; i < 3; ++i)
            record.LayoutTexts[i] = static_cast<const CString*>(extra)[i];
        break;
    default: record.LayoutValue = In(extra); break;
    }
    return 2;
}

int CVParamLayout::SetImageSetValue(int id, void* value, void* extra)
{
    using vparamlayoutset::In;
    using vparamlayoutset::InRange;
    using vparamlayoutset::Value;
    if (value == nullptr || extra == nullptr)
        return 0;
    if (id == kExpandedPane) {
        if (InRange(In(extra), m_imageBoxMaxIndex.size()))
            m_imageBoxMaxIndex[static_cast<size_t>(In(extra))] = In(value);
        return 2;
    }
    const int set = In(value);
    if (id == kImageSetInfo && set == -1) {
        m_imageSetInfos.push_back(Value<_IMAGESETINFO>(extra));
        return 2;
    }
    if (id == kInsertImageSetInfo) {
        if (set >= 0)
            m_imageSetInfos.insert(m_imageSetInfos.begin() + std::min<std::ptrdiff_t>(set, static_cast<std::ptrdiff_t>(m_imageSetInfos.size())),
                                   Value<_IMAGESETINFO>(extra));
        return 2;
    }
    if (!InRange(set, m_imageSetInfos.size()))
        return 2;
    _IMAGESETINFO& info = m_imageSetInfos[static_cast<size_t>(set)];
    switch (id) {
    case kImageSetName: info.Name = Value<CString>(extra); break;
    case kDedicatedSOLName: info.DedicatedSOLName = Value<CString>(extra); break;
    case kVirtualMonitorValue: info.Crosslink = In(extra); break;
    case kCombineSeries: info.CombineSeries = In(extra); break;
    case kImageSetPreset: info.OrginPreset = Value<_DSPRESETINFO>(extra); break;
    default: info = Value<_IMAGESETINFO>(extra); break;
    }
    return 2;
}

int CVParamLayout::SetPaneValue(int id, void* value, void* extra)
{
    if (value == nullptr)
        return 0;
    const _WINDOWPANE_INFO& pane = vparamlayoutset::Value<_WINDOWPANE_INFO>(value);
    if (id == kAddPane || id == kPaneOfFU) {
        if (!vparamlayoutset::InRange(pane.ImageSetIndex, m_imageSets.size()))
            return 2;
        CArrayWindowPane* set = m_imageSets[static_cast<size_t>(pane.ImageSetIndex)].get();
        if (id == kAddPane) {
            set->SetPane(pane);
            return 2;
        }
        for (int i = 0; i < set->GetSize(); ++i)
            if (set->GetAt(i).FUName.CompareNoCase(pane.FUName) == 0) {
                set->ReplacePane(i, pane);
                break;
            }
        return 2;
    }
    if (extra == nullptr)
        return 0;
    int position = 0;
    if (CArrayWindowPane* set = FindImageSetOfPane(vparamlayoutset::In(extra), position))
        set->ReplacePane(position, pane);
    return 2;
}

void CVParamLayout::InsertEmptyImageSet(int set)
{
    const auto at = static_cast<std::ptrdiff_t>(std::min(static_cast<size_t>(set), m_imageSets.size()));
    m_imageSets.insert(m_imageSets.begin() + at, std::make_unique<CArrayWindowPane>());
    m_imageBoxMaxIndex.insert(m_imageBoxMaxIndex.begin() + std::min(at, static_cast<std::ptrdiff_t>(m_imageBoxMaxIndex.size())), -1);
    m_savedImageBoxMaxIndex.insert(
        m_savedImageBoxMaxIndex.begin() + std::min(at, static_cast<std::ptrdiff_t>(m_savedImageBoxMaxIndex.size())), -1);
}

int CVParamLayout::SetStructure(int id, void* value, void* extra)
{
    if (id == kAppendVirtualMonitor) {
        InsertEmptyImageSet(static_cast<int>(m_imageSets.size()));
        m_nImageSetCount = static_cast<int>(m_imageSets.size());
        return 2;
    }
    if (value == nullptr)
        return 0;
    const int number = vparamlayoutset::In(value);
    switch (id) {
    case kVirtualMonitorCount:
        m_nImageSetCount = number;
        if (number >= 1) {
            ClearImageSets();
            m_imageSetInfos.clear();
            m_imageBoxMaxIndex.clear();
            m_savedImageBoxMaxIndex.clear();
            for (int i = 0; i < number; ++i)
                InsertEmptyImageSet(i);
        }
        return 2;
    case kInsertImageSet:
        if (number >= 0) {
            InsertEmptyImageSet(number);
            m_nImageSetCount = static_cast<int>(m_imageSets.size());
        }
        return 2;
    case kFlagCount:
        m_flags.assign(static_cast<size_t>(std::max(number, 0)), false);
        return 2;
    case kApplyISPreset:
        return extra != nullptr ? ApplyISPresetToFrame(number, vparamlayoutset::Value<CString>(extra)) : 0;
    case kApplyDSPreset:
        return extra != nullptr ? ApplyDSPresetToImageSet(number, vparamlayoutset::Value<CString>(extra)) : 0;
    case kResizeImageSets: return extra != nullptr ? ResizeImageSets(number, vparamlayoutset::In(extra)) : 0;
    default: return CollapseImageSet(number);
    }
}
