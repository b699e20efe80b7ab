// An image element that stretches its cell over the whole target. It keeps an alignment,
// which its drawing does not use.
#pragma once

#include "Pandrel/IImage.h"

namespace pandrel {

class PANDREL_EXPORT CRImage : public IImage {
public:
    CRImage() = default;
    CRImage(const CRImage&) = default;
    CRImage& operator=(const CRImage&) = default;
    ~CRImage() override = default;

    void SetAlign(UINT align) { m_align = (m_align & ~0xFFu) | align; }
    UINT GetAlign() const { return m_align & 0xFF; }
    CRect CalculateTargetRect(const CRect& target) const { return target; }
    CRect CalculateSourceRect(const CRect& target, int column, int row) const;
    int Draw(CDC* dc, const CRect& target, int column, int row) override;

private:
    UINT m_align = 0x22;
};

} // namespace pandrel
