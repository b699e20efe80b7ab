// The colour strip under the transfer-function graph: each column shows the colour the current
// transfer function gives the density under it; dragging it sideways shifts the whole function
// along the density axis.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/render2d/VUIComponent.h"

#include <memory>

class CVDib;

class GORVANE_EXPORT CVUISpectrum : public CVUIComponent {
public:
    static constexpr int kRows = 8;
    static constexpr unsigned short kDragCursor = 319;

    CVUISpectrum();
    ~CVUISpectrum() override;
    CVUISpectrum(const CVUISpectrum&) = delete;
    CVUISpectrum& operator=(const CVUISpectrum&) = delete;

    int Draw(CDC* dc) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;
    virtual int IsInStrip(POINT point);

    const CVDib* GetImage() const { return m_image.get(); }

protected:
    void MakeSpectrumImage();

private:
    CRect RootRect();
    void SetDragCursor();

    int m_dragging = 0;
    std::unique_ptr<CVDib> m_image;
    POINT m_last{0, 0};
};
