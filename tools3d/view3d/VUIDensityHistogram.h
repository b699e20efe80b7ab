// The volume's density histogram behind the lines of the transfer-function graph: grey columns
// on a logarithmic scale over the plot area, with a density scale of tick lines and numbers.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/render2d/VUIComponent.h"

#include <memory>
#include <vector>

class CVDib;
class IVParameter;

class GORVANE_EXPORT CVUIDensityHistogram : public CVUIComponent {
public:
    CVUIDensityHistogram();
    ~CVUIDensityHistogram() override;
    CVUIDensityHistogram(const CVUIDensityHistogram&) = delete;
    CVUIDensityHistogram& operator=(const CVUIDensityHistogram&) = delete;

    int Draw(CDC* dc) override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    // The picture of the plot area, null before the first notification or in a view too small.
    const CVDib* GetImage() const { return m_image.get(); }
    // The densities of the scale's ticks in the visible range low ... high.
    static std::vector<int> TickDensities(int low, int high);

protected:
    void MakeHistogramImage();
    void DrawDensityAxis(CDC* dc);

private:
    // The bar height of each of w columns of a plot h high; empty for a clear picture.
    static std::vector<int> ColumnHeights(IVParameter& params, int w, int h);
    void FillColumns(const std::vector<int>& bars, int h);

    std::unique_ptr<CVDib> m_image;
};
