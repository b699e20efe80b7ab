// The drawing attributes of the GDI+ stand-in's images: a colour matrix over (R, G, B, A, 1) in
// 0..1 and a colour remap table, applied to the picture as it is drawn.
#pragma once

#include "ui/GdiPlusTypes.h"

#include <vector>

class QImage;

namespace Gdiplus {

struct ColorMatrix {
    REAL m[5][5];
};

struct ColorMap {
    Color oldColor;
    Color newColor;
};

enum ColorAdjustType { ColorAdjustTypeDefault = 0, ColorAdjustTypeBitmap = 1, ColorAdjustTypeBrush = 2,
                       ColorAdjustTypePen = 3, ColorAdjustTypeText = 4, ColorAdjustTypeCount = 5,
                       ColorAdjustTypeAny = 6 };
enum ColorMatrixFlags { ColorMatrixFlagsDefault = 0, ColorMatrixFlagsSkipGrays = 1, ColorMatrixFlagsAltGray = 2 };

// Only the default adjust type is kept: it is the one pictures are drawn with.
class PLATFORM_UI_EXPORT ImageAttributes {
public:
    ImageAttributes() = default;
    virtual ~ImageAttributes();
    ImageAttributes(const ImageAttributes&) = default;
    ImageAttributes& operator=(const ImageAttributes&) = default;
    ImageAttributes* Clone() const { return new ImageAttributes(*this); }

    Status SetColorMatrix(const ColorMatrix* matrix, ColorMatrixFlags flags = ColorMatrixFlagsDefault,
                          ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearColorMatrix(ColorAdjustType type = ColorAdjustTypeDefault);
    Status SetRemapTable(UINT count, const ColorMap* map, ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearRemapTable(ColorAdjustType type = ColorAdjustTypeDefault);
    Status GetLastStatus() const { return m_status; }

    bool HasColorMatrix() const { return m_hasMatrix; }
    const ColorMatrix& GetColorMatrix() const { return m_matrix; }
    const std::vector<ColorMap>& GetRemapTable() const { return m_remap; }
    // The picture as these attributes draw it: remapped colours first, then the matrix.
    void Apply(QImage& picture) const;

private:
    ColorMatrix m_matrix{};
    bool m_hasMatrix = false;
    ColorMatrixFlags m_flags = ColorMatrixFlagsDefault;
    std::vector<ColorMap> m_remap;
    Status m_status = Ok;
};

}  // namespace Gdiplus
