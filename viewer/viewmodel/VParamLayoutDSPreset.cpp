// Display-set presets laid out in one image set, the collapse of an image set into one 2D pane,
// and the resize of the image-set list.
#include "viewer/viewmodel/VParamLayout.h"

#include <algorithm>

namespace vparamlayoutdspreset {

// The sentinel that brings back the layout kept in the image set's original preset.
constexpr wchar_t kOriginalLayout[] = L"***&&&Display set original string&&&***";

struct Box {
    double left = 0.0;
    double right = 0.0;
    double top = 0.0;
    double bottom = 0.0;
};

Box BoundingBoxOf(const CArrayWindowPane& set)
{
    Box box{1e300, -1e300, 1e300, -1e300};
    for (int p = 0; p < set.GetSize(); ++p) {
        const _WINDOWPANE_INFO pane = set.GetAt(p);
        box.left = std::min(box.left, pane.Ratio[0]);
        box.right = std::max(box.right, pane.Ratio[1]);
        box.top = std::min(box.top, pane.Ratio[2]);
        box.bottom = std::max(box.bottom, pane.Ratio[3]);
    }
    return box;
}

// The image set's parked panes with its shown panes parked after them; nothing shown.
std::unique_ptr<CArrayWindowPane> AllParked(const CArrayWindowPane& set)
{
    auto parked = std::make_unique<CArrayWindowPane>();
    for (int p = 0; p < set.GetFurtherSize(); ++p)
        parked->AddFurther(set.GetParkedPane(p));
    for (int p = 0; p < set.GetSize(); ++p)
        parked->ParkPane(set.GetAt(p));
    return parked;
}

} // namespace vparamlayoutdspreset

bool CVParamLayout::FindDSPresetForImageSet(int set, const CString& name, _DSPRESETINFO& preset) const
{
    for (size_t i = static_cast<size_t>(std::max(m_nBuiltInDSPresetCount, 0)); i < m_dsPresets.size(); ++i)
        if (m_dsPresets[i].Name.CompareNoCase(name) == 0) {
            preset = m_dsPresets[i];
            return true;
        }
    if (set < 0 || static_cast<size_t>(set) >= m_imageSetInfos.size())
        return false;
    const _DSPRESETINFO& original = m_imageSetInfos[static_cast<size_t>(set)].OrginPreset;
    if (original.Name.CompareNoCase(name) != 0 && name.CompareNoCase(vparamlayoutdspreset::kOriginalLayout) != 0)
        return false;
    preset = original;
    return true;
}

int CVParamLayout::ApplyDSPresetToImageSet(int set, const CString& name)
{
    _DSPRESETINFO preset;
    if (!FindDSPresetForImageSet(set, name, preset))
        return 2;
    if (set < 0 || static_cast<size_t>(set) >= m_imageSets.size() || m_imageSets[static_cast<size_t>(set)] == nullptr ||
        m_imageSets[static_cast<size_t>(set)]->GetSize() == 0)
        return 2;
    const CArrayWindowPane& old = *m_imageSets[static_cast<size_t>(set)];
    const _WINDOWPANE_INFO first = old.GetAt(0);
    const vparamlayoutdspreset::Box box = vparamlayoutdspreset::BoundingBoxOf(old);
    m_imageSets[static_cast<size_t>(set)] = vparamlayoutdspreset::AllParked(old);
    const double width = box.right - box.left;
    const double height = box.bottom - box.top;
    _WINDOWPANE_INFO last = first;
    for (size_t k = 0; k < preset.Cells.size(); ++k) {
        const RECT& cell = preset.Cells[k];
        _WINDOWPANE_INFO pane;
        pane.FUName = k < preset.CellFUNames.size() ? preset.CellFUNames[k] : CString();
        pane.ViewerFrmIndex = first.ViewerFrmIndex;
        pane.ImageSetIndex = first.ImageSetIndex;
        pane.Index = pane.DisplaySetIndex = first.Index + static_cast<int>(k);
        pane.CombinedIndex = 0;
        pane.CombinedNum = 1;
        pane.Show = 0;
        pane.SetRatio(box.left + cell.left / 100.0 * width, box.left + cell.right / 100.0 * width,
                      box.top + cell.top / 100.0 * height, box.top + cell.bottom / 100.0 * height);
        PutPane(set, pane, static_cast<int>(k));
        last = pane;
    }
    // The image sets after it count on from the last new pane.
    int next = last.Index + 1;
    for (size_t s = static_cast<size_t>(set) + 1; s < m_imageSets.size(); ++s) {
        CArrayWindowPane* following = m_imageSets[s].get();
        for (int p = 0; following != nullptr && p < following->GetSize(); ++p, ++next) {
            _WINDOWPANE_INFO pane = following->GetAt(p);
            pane.Index = pane.DisplaySetIndex = next;
            following->ReplacePane(p, pane);
        }
    }
    return 2;
}

int CVParamLayout::CollapseImageSet(int set)
{
    if (set < 0 || static_cast<size_t>(set) >= m_imageSets.size() || m_imageSets[static_cast<size_t>(set)] == nullptr ||
        m_imageSets[static_cast<size_t>(set)]->GetSize() == 0)
        return 2;
    const CArrayWindowPane& old = *m_imageSets[static_cast<size_t>(set)];
    const _WINDOWPANE_INFO first = old.GetAt(0);
    const vparamlayoutdspreset::Box box = vparamlayoutdspreset::BoundingBoxOf(old);
    m_imageSets[static_cast<size_t>(set)] = vparamlayoutdspreset::AllParked(old);
    _WINDOWPANE_INFO pane;
    pane.Index = pane.DisplaySetIndex = first.Index;
    pane.ViewerFrmIndex = first.ViewerFrmIndex;
    pane.ImageSetIndex = first.ImageSetIndex;
    pane.FUName = L"2D";
    pane.Show = 0;
    pane.SetRatio(box.left, box.right, box.top, box.bottom);
    PutPane(set, pane, 0);
    return 2;
}

int CVParamLayout::ResizeImageSets(int count, int first)
{
    const int total = count + first - 1;
    m_nImageSetCount = total;
    const auto cut = [](auto& list, size_t size) {
        if (list.size() > size)
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(size), list.end());
    };
    if (static_cast<int>(m_imageSets.size()) < total) {
        while (static_cast<int>(m_imageSets.size()) < first)
            InsertEmptyImageSet(static_cast<int>(m_imageSets.size()));
        for (int s = std::max(first, 0); s < total; ++s) {
            if (static_cast<size_t>(s) < m_imageSets.size())
                m_imageSets[static_cast<size_t>(s)] = std::make_unique<CArrayWindowPane>();
            else
                m_imageSets.push_back(std::make_unique<CArrayWindowPane>());
            for (std::vector<int>* list : {&m_imageBoxMaxIndex, &m_savedImageBoxMaxIndex}) {
                if (static_cast<size_t>(s) < list->size())
                    (*list)[static_cast<size_t>(s)] = -1;
                else
                    list->push_back(-1);
            }
        }
        cut(m_imageSetInfos, static_cast<size_t>(std::max(first, 0)));
        cut(m_imageBoxMaxIndex, static_cast<size_t>(std::max(total, 0)));
        cut(m_savedImageBoxMaxIndex, static_cast<size_t>(std::max(total, 0)));
        return 2;
    }
    for (int s = static_cast<int>(m_imageSets.size()) - 1; s >= std::max(total, 0); --s)
        RemoveImageSetAt(s, 0);
    return 2;
}
