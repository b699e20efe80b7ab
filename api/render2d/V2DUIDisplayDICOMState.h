// What one drawing of the DICOM text overlay works with; private to its sources.
#pragma once

#include "base/CString.h"
#include "ui/Rect.h"

class CDC;
class CFont;
class CVDataInstanceInfo;
class CVDataSeriesInfo;
class CVDataUnit;
class CVProperties;
class IVParameter;

namespace v2duidisplaydicom {

struct DrawState {
    CDC* dc = nullptr;
    CVProperties* properties = nullptr;
    IVParameter* params = nullptr;
    CVDataUnit* unit = nullptr;
    CVDataSeriesInfo* series = nullptr;
    CVDataInstanceInfo* instance = nullptr;
    CString layoutKey;
    CString mainStudyUID;
    int cellRow = 0;
    int frame = 0;
    int annotation = 1;
    int demographic = 1;
    int zoomLine = 1;
    int windowing = 1;
    // The cell: its origin in the DC and its size (W, H); R and B are its right and bottom
    // edges in cell coordinates, the origin added when drawing.
    CPoint origin;
    int width = 0;
    int height = 0;
    int fontUnit = 0;   // F
    int baseHeight = 0; // Hb
    int margin = 0;     // m
    int lineHeight = 0; // L
    float zoom = 1.0F;
    COLORREF textColour = 0;
    CFont* baseFont = nullptr;

    CRect Cell(int left, int top, int right, int bottom) const
    {
        return CRect(origin.x + left, origin.y + top, origin.x + right, origin.y + bottom);
    }
};

constexpr unsigned int kLeftSingleLine = 0x24;   // DT_VCENTER | DT_SINGLELINE
constexpr unsigned int kRightSingleLine = 0x26;  // and DT_RIGHT
constexpr unsigned int kCentreSingleLine = 0x25; // and DT_CENTER
constexpr unsigned int kCentreWordBreak = 0x11;  // DT_CENTER | DT_WORDBREAK

} // namespace v2duidisplaydicom
