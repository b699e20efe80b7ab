// An image-set preset laid out in one viewer frame: the frame's image sets are replaced by one
// per preset cell, keeping their panes and descriptions in order, and the image sets after them
// are numbered on.
#include "viewer/viewmodel/VParamLayout.h"

#include <algorithm>

namespace vparamlayoutispreset {

struct Kept {
    int position;
    std::vector<_WINDOWPANE_INFO> panes;
};

// A preset cell in thousandths of the frame as the frame's fractions.
void PlaceInCell(_WINDOWPANE_INFO& pane, const RECT& cell)
{
    pane.SetRatio(cell.left * 0.001, cell.right * 0.001, cell.top * 0.001, cell.bottom * 0.001);
}

// The pane moved into the cell keeping its place inside the bounding box of its image set; a box
// without width or height gives the whole cell.
void ScaleIntoCell(_WINDOWPANE_INFO& pane, const RECT& cell, const double box[4])
{
    const double width = box[1] - box[0];
    const double height = box[3] - box[2];
    if (width <= 0.0 || height <= 0.0) {
        PlaceInCell(pane, cell);
        return;
    }
    const double cellWidth = (cell.right - cell.left) * 0.001;
    const double cellHeight = (cell.bottom - cell.top) * 0.001;
    const double left = cell.left * 0.001;
    const double top = cell.top * 0.001;
    pane.SetRatio(left + (pane.Ratio[0] - box[0]) * cellWidth / width, left + (pane.Ratio[1] - box[0]) * cellWidth / width,
                  top + (pane.Ratio[2] - box[2]) * cellHeight / height,
                  top + (pane.Ratio[3] - box[2]) * cellHeight / height);
}

void BoundingBox(const std::vector<_WINDOWPANE_INFO>& panes, double box[4])
{
    box[0] = box[2] = 1e300;
    box[1] = box[3] = -1e300;
    for (const _WINDOWPANE_INFO& pane : panes) {
        box[0] = std::min(box[0], pane.Ratio[0]);
        box[1] = std::max(box[1], pane.Ratio[1]);
        box[2] = std::min(box[2], pane.Ratio[2]);
        box[3] = std::max(box[3], pane.Ratio[3]);
    }
}

_DSPRESETINFO DefaultOrginPreset()
{
    _DSPRESETINFO preset;
    preset.Cells.push_back(RECT{0, 0, 100, 100});
    preset.CellFUNames.push_back(L"2D");
    preset.Name = L"1 X 1";
    return preset;
}

} // namespace vparamlayoutispreset

int CVParamLayout::ApplyISPresetToFrame(int frame, const CString& name)
{
    using namespace vparamlayoutispreset;
    // A frame the layout does not have changes nothing.
    if (frame < 0 || static_cast<size_t>(frame) >= m_monitorSets.size())
        return 2;
    const int countBefore = m_nImageSetCount;
    std::vector<Kept> kept;
    for (int s = static_cast<int>(m_imageSets.size()) - 1; s >= 0; --s) {
        const CArrayWindowPane* set = m_imageSets[static_cast<size_t>(s)].get();
        const std::vector<int> frames = set != nullptr ? set->GetViewerFrames() : std::vector<int>();
        if (frames.empty() || frames.front() != frame)
            continue;
        Kept one{s, {}};
        for (int p = 0; p < set->GetSize(); ++p)
            one.panes.push_back(set->GetAt(p));
        kept.insert(kept.begin(), std::move(one));
    }
    MonitorSetAt(frame).Layout = name;
    std::vector<_IMAGESETINFO> keptInfos;
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
        if (static_cast<size_t>(it->position) < m_imageSetInfos.size())
            keptInfos.insert(keptInfos.begin(), m_imageSetInfos[static_cast<size_t>(it->position)]);
        RemoveImageSetAt(it->position, 0);
    }
    const int anchor = AnchorBeforeFrame(frame, kept.empty() ? -1 : kept.front().position);
    _WINDOWPANE_INFO reference;
    reference.Index = reference.ImageSetIndex = reference.DisplaySetIndex = -1;
    if (anchor >= 0 && m_imageSets[static_cast<size_t>(anchor)]->GetSize() > 0)
        reference = m_imageSets[static_cast<size_t>(anchor)]->GetAt(m_imageSets[static_cast<size_t>(anchor)]->GetSize() - 1);
    std::vector<RECT> cells;
    GetISPresetRects(name, cells);
    for (size_t k = 0; k < cells.size(); ++k) {
        auto set = std::make_unique<CArrayWindowPane>();
        if (k < kept.size()) {
            double box[4];
            BoundingBox(kept[k].panes, box);
            for (_WINDOWPANE_INFO pane : kept[k].panes) {
                if (kept[k].panes.size() == 1)
                    PlaceInCell(pane, cells[k]);
                else
                    ScaleIntoCell(pane, cells[k], box);
                pane.Show = 1;
                set->Add(pane);
                reference = pane;
            }
        } else {
            _WINDOWPANE_INFO pane;
            pane.Index = reference.Index + 1;
            pane.ImageSetIndex = reference.ImageSetIndex + 1;
            pane.DisplaySetIndex = reference.DisplaySetIndex + 1;
            pane.ViewerFrmIndex = frame;
            pane.FUName = L"2D";
            PlaceInCell(pane, cells[k]);
            pane.Show = 1;
            set->Add(pane);
            reference = pane;
        }
        const auto at = static_cast<std::ptrdiff_t>(anchor + 1 + static_cast<int>(k));
        m_imageSets.insert(m_imageSets.begin() + at, std::move(set));
        _IMAGESETINFO info;
        info.Crosslink = m_nCrosslink;
        m_imageSetInfos.insert(m_imageSetInfos.begin() + std::min(at, static_cast<std::ptrdiff_t>(m_imageSetInfos.size())),
                               k < keptInfos.size() ? keptInfos[k] : info);
        m_imageBoxMaxIndex.insert(m_imageBoxMaxIndex.begin() + std::min(at, static_cast<std::ptrdiff_t>(m_imageBoxMaxIndex.size())), -1);
        m_savedImageBoxMaxIndex.insert(
            m_savedImageBoxMaxIndex.begin() + std::min(at, static_cast<std::ptrdiff_t>(m_savedImageBoxMaxIndex.size())), -1);
    }
    NumberOnAfter(anchor + 1 + static_cast<int>(cells.size()), reference);
    for (size_t i = static_cast<size_t>(std::max(countBefore, 0)); i < m_imageSetInfos.size(); ++i)
        m_imageSetInfos[i].OrginPreset = DefaultOrginPreset();
    m_nImageSetCount = static_cast<int>(m_imageSets.size());
    return 2;
}

int CVParamLayout::AnchorBeforeFrame(int frame, int firstRemoved) const
{
    if (firstRemoved >= 0)
        return firstRemoved - 1;
    // A frame that held no image set gets its new ones after those of the frames before it.
    int anchor = -1;
    for (size_t s = 0; s < m_imageSets.size(); ++s) {
        const std::vector<int> frames = m_imageSets[s]->GetViewerFrames();
        if (!frames.empty() && frames.front() < frame)
            anchor = static_cast<int>(s);
    }
    return anchor;
}

void CVParamLayout::NumberOnAfter(int first, const _WINDOWPANE_INFO& reference)
{
    int q = 0;
    int j = 1;
    for (size_t s = static_cast<size_t>(std::max(first, 0)); s < m_imageSets.size(); ++s, ++j) {
        CArrayWindowPane* set = m_imageSets[s].get();
        for (int p = 0; p < set->GetSize(); ++p, ++q) {
            _WINDOWPANE_INFO pane = set->GetAt(p);
            pane.Index = reference.Index + 1 + q;
            pane.DisplaySetIndex = reference.DisplaySetIndex + 1 + q;
            pane.ImageSetIndex = reference.ImageSetIndex + j;
            set->ReplacePane(p, pane);
        }
    }
}
