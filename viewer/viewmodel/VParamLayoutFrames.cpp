#include "viewer/viewmodel/VParamLayout.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "Ylvane/IXMonitorManager.h"

namespace vparamlayoutframes {

bool InRange(int index, size_t count)
{
    return index >= 0 && static_cast<size_t>(index) < count;
}

template <typename T> void EraseAt(std::vector<T>& list, int index)
{
    if (InRange(index, list.size()))
        list.erase(list.begin() + index);
}

// Before the entry at the index, or at the end when the index is past it.
template <typename T> void InsertAt(std::vector<T>& list, int index, const T& value)
{
    list.insert(list.begin() + std::min<std::ptrdiff_t>(index, static_cast<std::ptrdiff_t>(list.size())), value);
}

int FirstFrame(const CArrayWindowPane* set)
{
    if (set == nullptr)
        return -1;
    const std::vector<int> frames = set->GetViewerFrames();
    return frames.empty() ? -1 : frames.front();
}

} // namespace vparamlayoutframes

void CVParamLayout::RemoveImageSetAt(int set, int clearActive)
{
    using vparamlayoutframes::EraseAt;
    if (!vparamlayoutframes::InRange(set, m_imageSets.size()))
        return;
    if (CArrayWindowPane* removed = m_imageSets[static_cast<size_t>(set)].get())
        removed->RemoveAll();
    EraseAt(m_imageSets, set);
    EraseAt(m_imageSetInfos, set);
    EraseAt(m_imageBoxMaxIndex, set);
    EraseAt(m_savedImageBoxMaxIndex, set);
    if (clearActive != 0 && set == m_nActiveISNumber)
        m_nActiveISNumber = -1;
}

int CVParamLayout::RemoveImageSetsOfViewer(int frame, int clearActive)
{
    for (int s = static_cast<int>(m_imageSets.size()) - 1; s >= 0; --s) {
        const std::vector<int> frames =
            m_imageSets[static_cast<size_t>(s)] != nullptr ? m_imageSets[static_cast<size_t>(s)]->GetViewerFrames()
                                                           : std::vector<int>();
        if (!frames.empty() && frames.front() == frame)
            RemoveImageSetAt(s, clearActive);
    }
    m_nImageSetCount = static_cast<int>(m_imageSets.size());
    return 2;
}

void CVParamLayout::RemoveViewerFrame(int frame)
{
    using vparamlayoutframes::EraseAt;
    if (!vparamlayoutframes::InRange(frame, m_viewerFrames.size()))
        return;
    EraseAt(m_viewerFrames, frame);
    EraseAt(m_imageSetMaxIndex, frame);
    EraseAt(m_savedImageSetMaxIndex, frame);
    EraseAt(m_monitorSets, frame);
    RemoveImageSetsOfViewer(frame, 1);
}

void CVParamLayout::CopyImageSetLinks(int frame, int set)
{
    using vparamlayoutframes::InRange;
    if (!InRange(set, m_imageBoxMaxIndex.size()) || !InRange(frame, m_imageSetMaxIndex.size()))
        return;
    if (m_savedImageBoxMaxIndex.empty())
        m_savedImageBoxMaxIndex = m_imageBoxMaxIndex;
    else if (InRange(set, m_savedImageBoxMaxIndex.size()))
        m_savedImageBoxMaxIndex[static_cast<size_t>(set)] = m_imageBoxMaxIndex[static_cast<size_t>(set)];
    if (m_savedImageSetMaxIndex.empty())
        m_savedImageSetMaxIndex = m_imageSetMaxIndex;
    else if (InRange(frame, m_savedImageSetMaxIndex.size()))
        m_savedImageSetMaxIndex[static_cast<size_t>(frame)] = m_imageSetMaxIndex[static_cast<size_t>(frame)];
}

void CVParamLayout::CopyImageSetLink(int frame, int set)
{
    using vparamlayoutframes::InRange;
    if (!InRange(set, m_savedImageBoxMaxIndex.size()) || m_savedImageBoxMaxIndex.size() != m_imageBoxMaxIndex.size())
        return;
    if (!InRange(frame, m_savedImageSetMaxIndex.size()) || m_savedImageSetMaxIndex.size() != m_imageSetMaxIndex.size())
        return;
    m_imageBoxMaxIndex[static_cast<size_t>(set)] = m_savedImageBoxMaxIndex[static_cast<size_t>(set)];
    m_imageSetMaxIndex[static_cast<size_t>(frame)] = m_savedImageSetMaxIndex[static_cast<size_t>(frame)];
}

void CVParamLayout::RedistributeImageSets()
{
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    int hidden = 0;
    for (int m = 0; monitors != nullptr && m < monitors->GetMonitorCount(); ++m) {
        IXMonitor* monitor = monitors->GetMonitor(m);
        if (monitor == nullptr)
            continue;
        if (monitor->IsEnabled() != 0)
            break;
        ++hidden;
    }
    for (const auto& set : m_imageSets)
        for (int i = 0; hidden > 0 && set != nullptr && i < set->GetSize() + set->GetFurtherSize(); ++i) {
            _WINDOWPANE_INFO pane = set->GetPane(i);
            if (pane.ViewerFrmIndex >= hidden) {
                pane.ViewerFrmIndex -= hidden;
                set->SetPaneAt(i, pane);
            }
        }
    int running = 0;
    int lastSource = 0;
    int lastAssigned = 0;
    int frameCounter = 0;
    int n = 0;
    for (const auto& set : m_imageSets) {
        if (set == nullptr)
            continue;
        for (int i = 0; i < set->GetSize() + set->GetFurtherSize(); ++i) {
            _WINDOWPANE_INFO pane = set->GetPane(i);
            const int source = pane.ViewerFrmIndex;
            pane.Index = running++;
            pane.ImageSetIndex = n;
            pane.DisplaySetIndex = n;
            if (source != lastAssigned) {
                if (source != lastSource)
                    ++frameCounter;
                pane.ViewerFrmIndex = frameCounter;
            }
            lastSource = source;
            lastAssigned = pane.ViewerFrmIndex;
            set->SetPaneAt(i, pane);
        }
        ++n;
    }
}

void CVParamLayout::RestoreHiddenMonitorFrames(CString)
{
    using vparamlayoutframes::InsertAt;
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    for (int m = 0; monitors != nullptr && m < monitors->GetMonitorCount(); ++m) {
        IXMonitor* monitor = monitors->GetMonitor(m);
        if (monitor == nullptr || monitor->IsEnabled() != 0)
            continue;
        InsertAt(m_viewerFrames, m, RECT{0, 0, 0, 0});
        _MONITORSETINFO record;
        record.Layout = L"1 X 1";
        record.LayoutValue = m_nCrosslink;
        InsertAt(m_imageSetMaxIndex, m, -1);
        InsertAt(m_savedImageSetMaxIndex, m, -1);
        InsertAt(m_monitorSets, m, record);

        int at = 0;
        while (at < static_cast<int>(m_imageSets.size()) &&
               vparamlayoutframes::FirstFrame(m_imageSets[static_cast<size_t>(at)].get()) != m)
            ++at;
        int shownBefore = 0;
        for (int s = 0; s < at; ++s)
            shownBefore += m_imageSets[static_cast<size_t>(s)] != nullptr ? m_imageSets[static_cast<size_t>(s)]->GetSize() : 0;
        for (int s = at; s < static_cast<int>(m_imageSets.size()); ++s) {
            CArrayWindowPane* later = m_imageSets[static_cast<size_t>(s)].get();
            for (int i = 0; later != nullptr && i < later->GetSize() + later->GetFurtherSize(); ++i) {
                _WINDOWPANE_INFO pane = later->GetPane(i);
                ++pane.Index;
                ++pane.ViewerFrmIndex;
                ++pane.ImageSetIndex;
                ++pane.DisplaySetIndex;
                later->SetPaneAt(i, pane);
            }
        }
        _WINDOWPANE_INFO pane;
        pane.Index = shownBefore;
        pane.ViewerFrmIndex = m;
        pane.ImageSetIndex = at;
        pane.DisplaySetIndex = at;
        pane.SetRatio(0.0, 1.0, 0.0, 1.0);
        pane.FUName = L"2D";
        pane.FUProperty = L"<FU_Property/>";
        pane.Show = 1;
        auto set = std::make_unique<CArrayWindowPane>();
        set->Add(pane);
        _IMAGESETINFO info;
        info.Crosslink = m_nCrosslink;
        m_imageSets.insert(m_imageSets.begin() + at, std::move(set));
        InsertAt(m_imageBoxMaxIndex, at, -1);
        InsertAt(m_savedImageBoxMaxIndex, at, -1);
        InsertAt(m_imageSetInfos, at, info);
    }
    m_nImageSetCount = static_cast<int>(m_imageSets.size());
}

void CVParamLayout::PutPane(int set, _WINDOWPANE_INFO pane, int position)
{
    if (!vparamlayoutframes::InRange(set, m_imageSets.size()) || m_imageSets[static_cast<size_t>(set)] == nullptr)
        return;
    CArrayWindowPane* panes = m_imageSets[static_cast<size_t>(set)].get();
    for (int i = 0; i < panes->GetFurtherSize(); ++i) {
        const _WINDOWPANE_INFO parked = panes->GetParkedPane(i);
        if (parked.FUName.CompareNoCase(pane.FUName) == 0) {
            pane.FUProperty = parked.FUProperty;
            pane.Show = parked.Show;
            break;
        }
    }
    if (position >= 0 && position < panes->GetSize())
        panes->ReplacePane(position, pane);
    else
        panes->SetPane(pane);
}
