// The library's bitmap: loads a bitmap resource or a JPEG picture of the resource type "JPG",
// and mirrors or rotates itself in place.
#pragma once

#include "Ylvane/YlvaneExport.h"
#include "ui/Bitmap.h"

class YLVANE_EXPORT CXBitmap : public CBitmap {
public:
    CXBitmap() = default;
    ~CXBitmap() override;

    // type RT_BITMAP: the bitmap resource found by the resource search; type "JPG" (exactly):
    // the picture of the current resource module. 1 on success; otherwise 0 and no bitmap.
    int LoadBitmapW(UINT id, LPCWSTR type);
    // both: turned by 180 degrees; else horizontal: left to right; else top to bottom.
    int Invert(int horizontal, int both);
    // Turns the bitmap by angle radians about its top-left corner into a bitmap of the
    // turned corners' bounding box.
    int Rotate(float angle);

private:
    int LoadPictureData(UINT id);
    int CreatePanoramaBitmap(const unsigned char* rgb, int width, int height);
};
