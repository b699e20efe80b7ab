// The layout parameter as a presentation-state stream: read back by position, with every tag
// checked, so that a stream cut short or not of this shape leaves the layout as it was.
#include "viewer/viewmodel/VParamLayout.h"

#include "api/framework/VPresentationStateAgent.h"

#include <cstring>

namespace vparamlayoutstream {

enum : unsigned short {
    kMark = 200,
    kFrames = 201,
    kImageSetCount = 202,
    kActive = 203,
    kFrameRect = 204,
    kSetMaxIndex = 205,
    kPaneCount = 206,
    kPane = 207,
    kFUName = 208,
    kFUProperty = 209,
    kISTitle = 210,
    kIBTitle = 211,
    kLayoutCombo = 212,
    kBoxMaxIndex = 213,
    kCrosslink = 214,
    kInfoMark = 215,
    kInfoCrosslink = 216,
    kInfoCombineOrName = 217,
    kInfoDedicated = 219,
    kPresetName = 220,
    kPresetCells = 221,
    kPresetCell = 222,
    kPresetFUName = 223,
    kMonitorMark = 224,
    kMonitorLayout = 225,
};

constexpr unsigned int kPaneBytes = 64;
constexpr int kMostFrames = 64;
constexpr int kMostImageSets = 4096;
constexpr int kMostCells = 1024;

void SaveInt(CVPresentationStateAgent& agent, unsigned short tag, int value)
{
    agent.SaveElement(tag, sizeof(value), reinterpret_cast<const unsigned char*>(&value));
}

void SaveRect(CVPresentationStateAgent& agent, unsigned short tag, const RECT& rect)
{
    const std::int32_t values[4] = {static_cast<std::int32_t>(rect.left), static_cast<std::int32_t>(rect.top),
                                    static_cast<std::int32_t>(rect.right), static_cast<std::int32_t>(rect.bottom)};
    agent.SaveElement(tag, sizeof(values), reinterpret_cast<const unsigned char*>(values));
}

// Index, frame, image set, display set, combined index and count, left, right, top, bottom,
// shown, then padding: the record's stored form.
void PackPane(const _WINDOWPANE_INFO& pane, unsigned char bytes[kPaneBytes])
{
    std::memset(bytes, 0, kPaneBytes);
    const std::int32_t numbers[6] = {pane.Index, pane.ViewerFrmIndex, pane.ImageSetIndex,
                                     pane.DisplaySetIndex, pane.CombinedIndex, pane.CombinedNum};
    std::memcpy(bytes, numbers, sizeof(numbers));
    std::memcpy(bytes + 24, pane.Ratio, sizeof(pane.Ratio));
    const std::int32_t shown = pane.Show;
    std::memcpy(bytes + 56, &shown, sizeof(shown));
}

void UnpackPane(const unsigned char bytes[kPaneBytes], _WINDOWPANE_INFO& pane)
{
    std::int32_t numbers[6];
    std::memcpy(numbers, bytes, sizeof(numbers));
    pane.Index = numbers[0];
    pane.ViewerFrmIndex = numbers[1];
    pane.ImageSetIndex = numbers[2];
    pane.DisplaySetIndex = numbers[3];
    pane.CombinedIndex = numbers[4];
    pane.CombinedNum = numbers[5];
    std::memcpy(pane.Ratio, bytes + 24, sizeof(pane.Ratio));
    std::int32_t shown = 0;
    std::memcpy(&shown, bytes + 56, sizeof(shown));
    pane.Show = shown;
}

// Reads elements in order with one tag of look-ahead; every read says whether the stream held
// what was expected.
class Reader {
public:
    explicit Reader(CVPresentationStateAgent& agent) : m_agent(agent) {}
    int Peek()
    {
        if (!m_peeked) {
            m_next = m_agent.GetNextTag();
            m_peeked = true;
        }
        return m_next;
    }
    bool Take(int tag)
    {
        if (Peek() != tag)
            return false;
        m_peeked = false;
        return true;
    }
    bool Int(int tag, int& value)
    {
        std::int32_t read = 0;
        if (!Take(tag) || m_agent.GetDataLength() != sizeof(read) || m_agent.GetData(sizeof(read), reinterpret_cast<unsigned char*>(&read)) != sizeof(read))
            return false;
        value = read;
        return true;
    }
    bool Bytes(int tag, unsigned char* buffer, unsigned int size)
    {
        return Take(tag) && m_agent.GetDataLength() == size && m_agent.GetData(size, buffer) == size;
    }
    bool Rect(int tag, RECT& rect)
    {
        std::int32_t values[4];
        if (!Bytes(tag, reinterpret_cast<unsigned char*>(values), sizeof(values)))
            return false;
        rect = RECT{values[0], values[1], values[2], values[3]};
        return true;
    }
    bool Text(int tag, CString& text) { return Take(tag) && m_agent.LoadText(text) != FALSE; }

private:
    CVPresentationStateAgent& m_agent;
    int m_next = -1;
    bool m_peeked = false;
};

} // namespace vparamlayoutstream

int CVParamLayout::SaveParam(CVPresentationStateAgent* agent)
{
    using namespace vparamlayoutstream;
    if (agent == nullptr)
        return 0;
    agent->SaveElement(kMark, 0, nullptr);
    SaveInt(*agent, kFrames, GetViewerFrameCount());
    SaveInt(*agent, kImageSetCount, m_nImageSetCount);
    SaveInt(*agent, kActive, m_nActiveISNumber);
    for (const RECT& frame : m_viewerFrames)
        SaveRect(*agent, kFrameRect, frame);
    for (const int index : m_imageSetMaxIndex)
        SaveInt(*agent, kSetMaxIndex, index);
    for (const int index : m_imageBoxMaxIndex)
        SaveInt(*agent, kBoxMaxIndex, index);
    SaveInt(*agent, kISTitle, m_nISTitleShow);
    SaveInt(*agent, kIBTitle, m_nIBTitleShow);
    SaveInt(*agent, kLayoutCombo, m_nISDSLayoutCmbShow);
    SaveInt(*agent, kCrosslink, m_nCrosslink);
    agent->SaveElement(kMonitorMark, 0, nullptr);
    for (const _MONITORSETINFO& set : m_monitorSets)
        agent->SaveText(kMonitorLayout, set.Layout);
    agent->SaveElement(kInfoMark, 0, nullptr);
    for (const _IMAGESETINFO& info : m_imageSetInfos) {
        SaveInt(*agent, kInfoCombineOrName, info.CombineSeries);
        SaveInt(*agent, kInfoCrosslink, info.Crosslink);
        agent->SaveText(kInfoDedicated, info.DedicatedSOLName);
        agent->SaveText(kInfoCombineOrName, info.Name);
        agent->SaveText(kPresetName, info.OrginPreset.Name);
        SaveInt(*agent, kPresetCells, static_cast<int>(info.OrginPreset.Cells.size()));
        for (size_t k = 0; k < info.OrginPreset.Cells.size(); ++k) {
            SaveRect(*agent, kPresetCell, info.OrginPreset.Cells[k]);
            agent->SaveText(kPresetFUName, k < info.OrginPreset.CellFUNames.size() ? info.OrginPreset.CellFUNames[k] : CString());
        }
    }
    for (const auto& set : m_imageSets) {
        const int shown = set != nullptr ? set->GetSize() : 0;
        SaveInt(*agent, kPaneCount, shown);
        for (int p = 0; p < shown; ++p) {
            const _WINDOWPANE_INFO pane = set->GetAt(p);
            unsigned char bytes[kPaneBytes];
            PackPane(pane, bytes);
            agent->SaveElement(kPane, kPaneBytes, bytes);
            agent->SaveText(kFUName, pane.FUName);
            agent->SaveText(kFUProperty, pane.FUProperty);
        }
    }
    agent->SaveElement(kMark, 0, nullptr);
    return 2;
}

namespace vparamlayoutstream {

bool ReadInfo(Reader& in, _IMAGESETINFO& info)
{
    int cells = 0;
    if (!in.Int(kInfoCombineOrName, info.CombineSeries) || !in.Int(kInfoCrosslink, info.Crosslink) ||
        !in.Text(kInfoDedicated, info.DedicatedSOLName) || !in.Text(kInfoCombineOrName, info.Name) ||
        !in.Text(kPresetName, info.OrginPreset.Name) || !in.Int(kPresetCells, cells) || cells < 0 || cells > kMostCells)
        return false;
    for (int k = 0; k < cells; ++k) {
        RECT cell{};
        CString unit;
        if (!in.Rect(kPresetCell, cell) || !in.Text(kPresetFUName, unit))
            return false;
        info.OrginPreset.Cells.push_back(cell);
        info.OrginPreset.CellFUNames.push_back(unit);
    }
    return true;
}

} // namespace vparamlayoutstream

bool CVParamLayout::ReadStreamBody(CVPresentationStateAgent& agent)
{
    using namespace vparamlayoutstream;
    Reader in(agent);
    int frames = 0;
    int sets = 0;
    int active = -1;
    if (!in.Int(kFrames, frames) || !in.Int(kImageSetCount, sets) || !in.Int(kActive, active) || frames < 0 ||
        frames > kMostFrames || sets < 0 || sets > kMostImageSets)
        return false;
    StartFrames(frames, sets);
    m_nActiveISNumber = active;
    // Repeated elements are read while their tag comes; only as many as the counts hold are kept.
    for (size_t k = 0; in.Peek() == kFrameRect; ++k) {
        RECT frame{};
        if (!in.Rect(kFrameRect, frame))
            return false;
        if (k < m_viewerFrames.size())
            m_viewerFrames[k] = frame;
    }
    for (const auto& [tag, list] : {std::pair<int, std::vector<int>*>{kSetMaxIndex, &m_imageSetMaxIndex}, {kBoxMaxIndex, &m_imageBoxMaxIndex}})
        for (size_t k = 0; in.Peek() == tag; ++k) {
            int value = 0;
            if (!in.Int(tag, value))
                return false;
            if (k < list->size())
                (*list)[k] = value;
        }
    if (!in.Int(kISTitle, m_nISTitleShow) || !in.Int(kIBTitle, m_nIBTitleShow) || !in.Int(kLayoutCombo, m_nISDSLayoutCmbShow) ||
        !in.Int(kCrosslink, m_nCrosslink) || !in.Take(kMonitorMark))
        return false;
    while (in.Peek() == kMonitorLayout) {
        _MONITORSETINFO set;
        if (!in.Text(kMonitorLayout, set.Layout))
            return false;
        m_monitorSets.push_back(set);
    }
    if (!in.Take(kInfoMark))
        return false;
    while (in.Peek() == kInfoCombineOrName) {
        _IMAGESETINFO info;
        if (!ReadInfo(in, info) || m_imageSetInfos.size() >= static_cast<size_t>(kMostImageSets))
            return false;
        m_imageSetInfos.push_back(std::move(info));
    }
    for (size_t s = 0; in.Peek() == kPaneCount; ++s) {
        int count = 0;
        if (!in.Int(kPaneCount, count) || count < 0)
            return false;
        for (int p = 0; p < count && in.Peek() == kPane; ++p) {
            unsigned char bytes[kPaneBytes];
            _WINDOWPANE_INFO pane;
            if (!in.Bytes(kPane, bytes, kPaneBytes) || !in.Text(kFUName, pane.FUName) || !in.Text(kFUProperty, pane.FUProperty))
                return false;
            UnpackPane(bytes, pane);
            if (s < m_imageSets.size())
                m_imageSets[s]->SetPane(pane);
        }
    }
    return in.Take(kMark);
}

int CVParamLayout::LoadParam(CVPresentationStateAgent* agent)
{
    if (agent == nullptr)
        return -1;
    LayoutState kept = TakeLayoutState();
    if (!ReadStreamBody(*agent)) {
        // A stream of another shape or cut short: the layout stays as it was.
        RestoreLayoutState(std::move(kept));
        return -1;
    }
    return agent->GetNextTag();
}

CVParamLayout::LayoutState CVParamLayout::TakeLayoutState()
{
    LayoutState state;
    state.frames = std::move(m_viewerFrames);
    state.setMaxIndex = std::move(m_imageSetMaxIndex);
    state.savedSetMaxIndex = std::move(m_savedImageSetMaxIndex);
    state.boxMaxIndex = std::move(m_imageBoxMaxIndex);
    state.savedBoxMaxIndex = std::move(m_savedImageBoxMaxIndex);
    state.monitorSets = std::move(m_monitorSets);
    state.infos = std::move(m_imageSetInfos);
    state.sets = std::move(m_imageSets);
    state.numbers = {m_nImageSetCount, m_nActiveISNumber, m_nISTitleShow, m_nIBTitleShow, m_nISDSLayoutCmbShow, m_nCrosslink};
    m_viewerFrames.clear();
    m_imageSetMaxIndex.clear();
    m_savedImageSetMaxIndex.clear();
    m_imageBoxMaxIndex.clear();
    m_savedImageBoxMaxIndex.clear();
    m_monitorSets.clear();
    m_imageSetInfos.clear();
    m_imageSets.clear();
    return state;
}

void CVParamLayout::RestoreLayoutState(LayoutState state)
{
    m_viewerFrames = std::move(state.frames);
    m_imageSetMaxIndex = std::move(state.setMaxIndex);
    m_savedImageSetMaxIndex = std::move(state.savedSetMaxIndex);
    m_imageBoxMaxIndex = std::move(state.boxMaxIndex);
    m_savedImageBoxMaxIndex = std::move(state.savedBoxMaxIndex);
    m_monitorSets = std::move(state.monitorSets);
    m_imageSetInfos = std::move(state.infos);
    ClearImageSets();
    m_imageSets = std::move(state.sets);
    m_nImageSetCount = state.numbers[0];
    m_nActiveISNumber = state.numbers[1];
    m_nISTitleShow = state.numbers[2];
    m_nIBTitleShow = state.numbers[3];
    m_nISDSLayoutCmbShow = state.numbers[4];
    m_nCrosslink = state.numbers[5];
}
