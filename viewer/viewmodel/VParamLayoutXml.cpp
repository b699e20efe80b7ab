// The layout parameter in the saved-layout document: frames, per-frame and per-image-set
// indexes, flags, the frames' layouts, the image-set descriptions with their original display
// presets, and the shown panes; read back and fitted to the monitors shown.
#include "viewer/viewmodel/VParamLayout.h"

#include "api/host/XmlHelpers.h"
#include "api/xmlhelpers/XmlNodeWalk.h"

#include <algorithm>
#include <cwchar>
#include <functional>

namespace vparamlayoutxml {

CString Number(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

CString RectText(const RECT& rect)
{
    CString text;
    text.Format(L"%d, %d, %d, %d", static_cast<int>(rect.left), static_cast<int>(rect.top),
                static_cast<int>(rect.right), static_cast<int>(rect.bottom));
    return text;
}

// An attribute by name without case; empty when missing.
CString Attribute(IXMLDOMNodePtr node, const wchar_t* name)
{
    CString value;
    bool found = false;
    ForEachSelectedNode(node, L"@*", [&](IXMLDOMNodePtr attribute) {
        if (!found && CString(attribute->GetnodeName()).CompareNoCase(name) == 0) {
            value = GetNodeText(attribute);
            found = true;
        }
    });
    return value;
}

int IntegerOf(IXMLDOMNodePtr node, const wchar_t* name)
{
    return static_cast<int>(std::wcstol(Attribute(node, name).GetString(), nullptr, 10));
}

// The first four pieces between commas as reals; missing pieces read as 0.
void Pieces(const CString& text, double out[4])
{
    int from = 0;
    for (int i = 0; i < 4; ++i) {
        const int comma = text.Find(L',', from);
        const CString piece = from > text.GetLength() ? CString()
                              : comma < 0             ? text.Mid(from)
                                                      : text.Mid(from, comma - from);
        out[i] = std::wcstod(piece.GetString(), nullptr);
        from = comma < 0 ? text.GetLength() + 1 : comma + 1;
    }
}

RECT RectOf(const CString& text)
{
    double pieces[4];
    Pieces(text, pieces);
    return RECT{static_cast<LONG>(pieces[0]), static_cast<LONG>(pieces[1]), static_cast<LONG>(pieces[2]),
                static_cast<LONG>(pieces[3])};
}

std::vector<IXMLDOMNodePtr> Children(IXMLDOMNodePtr node, const wchar_t* name)
{
    std::vector<IXMLDOMNodePtr> found;
    ForEachSelectedNode(node, CString(L"./") + name, [&](IXMLDOMNodePtr child) { found.push_back(child); });
    return found;
}

void SetAll(IXMLDOMNodePtr node, std::initializer_list<std::pair<const wchar_t*, CString>> attributes)
{
    for (const auto& [name, value] : attributes)
        SetAttribute(node, name, value);
}

// More image sets than any layout holds are no layout.
constexpr int kMostImageSets = 4096;

} // namespace vparamlayoutxml

void CVParamLayout::SaveLayoutToXml(IXMLDOMNodePtr node) const
{
    using namespace vparamlayoutxml;
    if (!node)
        return;
    const auto element = [&](const wchar_t* name) { return AppendChildElement(node, name, CString(), 0); };
    SetAll(element(L"ParamInfo"), {{L"NumberOfViewer", Number(GetViewerFrameCount())},
                                   {L"ImageSetCount", Number(m_nImageSetCount)},
                                   {L"ActiveISNumber", Number(m_nActiveISNumber)}});
    for (const RECT& frame : m_viewerFrames)
        SetAttribute(element(L"ViewerFrmRect"), L"Rect", RectText(frame));
    for (const int index : m_imageSetMaxIndex)
        SetAttribute(element(L"ImageSetMaxIndex"), L"Index", Number(index));
    for (const int index : m_imageBoxMaxIndex)
        SetAttribute(element(L"ImageBoxMaxIndex"), L"Index", Number(index));
    SetAll(element(L"GUIInfo"), {{L"ISTitleShow", Number(m_nISTitleShow)},
                                 {L"IBTitleShow", Number(m_nIBTitleShow)},
                                 {L"ISDSLayoutCmbShow", Number(m_nISDSLayoutCmbShow)},
                                 {L"Crosslink", Number(m_nCrosslink)}});
    for (const _MONITORSETINFO& set : m_monitorSets)
        SetAttribute(element(L"MonitorPresetLayout"), L"Layout", set.Layout);
    for (const _IMAGESETINFO& info : m_imageSetInfos) {
        SetAll(element(L"ImageSetInfo"), {{L"CombineSeries", Number(info.CombineSeries)},
                                          {L"Crosslink", Number(info.Crosslink)},
                                          {L"DedicatedSOLName", info.DedicatedSOLName},
                                          {L"Name", info.Name}});
        IXMLDOMNodePtr preset = element(L"OrginPreset");
        SetAttribute(preset, L"Name", info.OrginPreset.Name);
        for (size_t k = 0; k < info.OrginPreset.Cells.size(); ++k) {
            IXMLDOMNodePtr cell = AppendChildElement(preset, L"OrginPresetInfo", CString(), 0);
            SetAll(cell, {{L"Ratio", RectText(info.OrginPreset.Cells[k])},
                          {L"FUName",
                           k < info.OrginPreset.CellFUNames.size() ? info.OrginPreset.CellFUNames[k] : CString()}});
        }
    }
    for (size_t s = 0; s < m_imageSets.size(); ++s) {
        IXMLDOMNodePtr set = element(L"ImageSet");
        SetAttribute(set, L"Index", Number(static_cast<int>(s)));
        for (int p = 0; m_imageSets[s] != nullptr && p < m_imageSets[s]->GetSize(); ++p) {
            const _WINDOWPANE_INFO pane = m_imageSets[s]->GetAt(p);
            IXMLDOMNodePtr wp = AppendChildElement(set, L"WP", CString(), 0);
            SetAll(wp, {{L"FUName", pane.FUName}, {L"FUProperty", pane.FUProperty}});
            CString ratio;
            ratio.Format(L"%.2f, %.2f, %.2f, %.2f", pane.Ratio[0] * 100.0, pane.Ratio[2] * 100.0, pane.Ratio[1] * 100.0,
                         pane.Ratio[3] * 100.0);
            SetAll(AppendChildElement(wp, L"WPChild", CString(), 0),
                   {{L"Index", Number(pane.Index)},
                    {L"ViewerFrmIndex", Number(pane.ViewerFrmIndex)},
                    {L"ImageSetIndex", Number(pane.ImageSetIndex)},
                    {L"DisplaySetIndex", Number(pane.DisplaySetIndex)},
                    {L"CombinedIndex", Number(pane.CombinedIndex)},
                    {L"CombinedNum", Number(pane.CombinedNum)},
                    {L"Ratio", ratio},
                    {L"Show", Number(pane.Show)}});
        }
    }
}

void CVParamLayout::StartFrames(int frames, int imageSets)
{
    m_viewerFrames.clear();
    m_imageSetMaxIndex.clear();
    m_savedImageSetMaxIndex.clear();
    ResetImageSets();
    for (int f = 0; f < frames; ++f) {
        m_viewerFrames.push_back(RECT{0, 0, 0, 0});
        m_imageSetMaxIndex.push_back(-1);
        m_savedImageSetMaxIndex.push_back(-1);
    }
    m_nImageSetCount = imageSets;
    for (int s = 0; s < imageSets; ++s) {
        m_imageSets.push_back(std::make_unique<CArrayWindowPane>());
        m_imageBoxMaxIndex.push_back(-1);
        m_savedImageBoxMaxIndex.push_back(-1);
    }
}

void CVParamLayout::LoadLayoutFromXml(IXMLDOMNodePtr node, int shownMonitors)
{
    using namespace vparamlayoutxml;
    IXMLDOMNodePtr info = node ? SelectSingleNode(node, L"./ParamInfo") : IXMLDOMNodePtr();
    IXMLDOMNodePtr gui = node ? SelectSingleNode(node, L"./GUIInfo") : IXMLDOMNodePtr();
    const auto frames = Children(node, L"ViewerFrmRect");
    const auto setIndexes = Children(node, L"ImageSetMaxIndex");
    const auto boxIndexes = Children(node, L"ImageBoxMaxIndex");
    const auto layouts = Children(node, L"MonitorPresetLayout");
    const auto infos = Children(node, L"ImageSetInfo");
    const auto presets = Children(node, L"OrginPreset");
    const auto sets = Children(node, L"ImageSet");
    if (!info || !gui || frames.empty() || setIndexes.empty() || boxIndexes.empty() || layouts.empty() ||
        infos.empty() || sets.empty())
        return;
    // Counts beyond what any layout holds are no layout.
    const int frameCount = std::clamp(IntegerOf(info, L"NumberOfViewer"), 0, 64);
    const int setCount = std::clamp(IntegerOf(info, L"ImageSetCount"), 0, vparamlayoutxml::kMostImageSets);
    StartFrames(frameCount, setCount);
    m_nActiveISNumber = IntegerOf(info, L"ActiveISNumber");
    for (size_t k = 0; k < frames.size() && k < m_viewerFrames.size(); ++k)
        m_viewerFrames[k] = RectOf(Attribute(frames[k], L"Rect"));
    for (size_t k = 0; k < setIndexes.size() && k < m_imageSetMaxIndex.size(); ++k)
        m_imageSetMaxIndex[k] = IntegerOf(setIndexes[k], L"Index");
    for (size_t k = 0; k < boxIndexes.size() && k < m_imageBoxMaxIndex.size(); ++k)
        m_imageBoxMaxIndex[k] = IntegerOf(boxIndexes[k], L"Index");
    m_nISTitleShow = IntegerOf(gui, L"ISTitleShow");
    m_nIBTitleShow = IntegerOf(gui, L"IBTitleShow");
    m_nISDSLayoutCmbShow = IntegerOf(gui, L"ISDSLayoutCmbShow");
    m_nCrosslink = IntegerOf(gui, L"Crosslink");
    for (IXMLDOMNodePtr layout : layouts) {
        _MONITORSETINFO set;
        set.Layout = Attribute(layout, L"Layout");
        m_monitorSets.push_back(set);
    }
    for (size_t k = 0; k < infos.size(); ++k) {
        if (k >= presets.size())
            continue;
        _IMAGESETINFO read;
        read.CombineSeries = IntegerOf(infos[k], L"CombineSeries");
        read.Crosslink = IntegerOf(infos[k], L"Crosslink");
        read.DedicatedSOLName = Attribute(infos[k], L"DedicatedSOLName");
        read.Name = Attribute(infos[k], L"Name");
        read.OrginPreset.Name = Attribute(presets[k], L"Name");
        for (IXMLDOMNodePtr cell : Children(presets[k], L"OrginPresetInfo")) {
            read.OrginPreset.Cells.push_back(RectOf(Attribute(cell, L"Ratio")));
            read.OrginPreset.CellFUNames.push_back(Attribute(cell, L"FUName"));
        }
        m_imageSetInfos.push_back(std::move(read));
    }
    for (size_t k = 0; k < sets.size() && k < m_imageSets.size(); ++k)
        for (IXMLDOMNodePtr wp : Children(sets[k], L"WP")) {
            IXMLDOMNodePtr child = SelectSingleNode(wp, L"./WPChild");
            if (!child)
                continue;
            _WINDOWPANE_INFO pane;
            pane.FUName = Attribute(wp, L"FUName");
            pane.FUProperty = Attribute(wp, L"FUProperty");
            pane.Index = IntegerOf(child, L"Index");
            pane.ViewerFrmIndex = IntegerOf(child, L"ViewerFrmIndex");
            pane.ImageSetIndex = IntegerOf(child, L"ImageSetIndex");
            pane.DisplaySetIndex = IntegerOf(child, L"DisplaySetIndex");
            pane.CombinedIndex = IntegerOf(child, L"CombinedIndex");
            pane.CombinedNum = IntegerOf(child, L"CombinedNum");
            // Read as reals: a fraction written with two decimals keeps them.
            double ratio[4];
            Pieces(Attribute(child, L"Ratio"), ratio);
            pane.SetRatio(ratio[0] / 100.0, ratio[2] / 100.0, ratio[1] / 100.0, ratio[3] / 100.0);
            pane.Show = IntegerOf(child, L"Show");
            m_imageSets[k]->SetPane(pane);
        }
    FitToShownMonitors(shownMonitors);
}

void CVParamLayout::DropImageSetsOfFrame(int frame)
{
    for (int s = static_cast<int>(m_imageSets.size()) - 1; s >= 0; --s) {
        const CArrayWindowPane* set = m_imageSets[static_cast<size_t>(s)].get();
        bool inFrame = false;
        for (int p = 0; set != nullptr && p < set->GetSize() + set->GetFurtherSize(); ++p)
            inFrame = inFrame || set->GetPane(p).ViewerFrmIndex == frame;
        if (inFrame) {
            RemoveImageSetAt(s, 0);
            --m_nImageSetCount;
        }
    }
}

void CVParamLayout::DropFrameAt(int frame)
{
    const auto erase = [frame](auto& list) {
        if (frame >= 0 && static_cast<size_t>(frame) < list.size())
            list.erase(list.begin() + frame);
    };
    erase(m_viewerFrames);
    erase(m_imageSetMaxIndex);
    erase(m_monitorSets);
    erase(m_savedImageSetMaxIndex);
}

void CVParamLayout::FitToShownMonitors(int shown)
{
    const int dropped = GetViewerFrameCount() - shown;
    if (shown == 1 && !m_monitorSets.empty() && m_monitorSets.front().Layout.CompareNoCase(L"Worklist") == 0) {
        // The study list's frame goes; what is left comes back on the one monitor.
        for (int d = 0; d < dropped; ++d) {
            DropImageSetsOfFrame(d);
            DropFrameAt(0);
        }
        int running = 0;
        for (size_t s = 0; s < m_imageSets.size(); ++s) {
            CArrayWindowPane* set = m_imageSets[s].get();
            for (int p = 0; set != nullptr && p < set->GetSize() + set->GetFurtherSize(); ++p) {
                _WINDOWPANE_INFO pane = set->GetPane(p);
                pane.Index = running++;
                pane.ViewerFrmIndex = 0;
                pane.ImageSetIndex = pane.DisplaySetIndex = static_cast<int>(s);
                set->SetPaneAt(p, pane);
            }
        }
        return;
    }
    for (int d = 0; d < dropped; ++d) {
        const int frame = GetViewerFrameCount() - 1;
        DropFrameAt(frame);
        DropImageSetsOfFrame(frame);
    }
}
