// The presentation of one image as it travels between the presentation-state reader and
// writer, the windowing, the display pipeline and the new-object maker.
#pragma once

#include "Ostrel/OstrelExport.h"
#include "base/CString.h"
#include "base/Types.h"

#include <memory>
#include <vector>

// Units of annotation coordinates.
enum GSPS_UNITS : int { GSPS_UNITS_PIXEL = 0, GSPS_UNITS_DISPLAY = 1 };

enum GSPS_JUSTIFICATION : int { GSPS_JUSTIFY_LEFT = 0, GSPS_JUSTIFY_RIGHT = 1, GSPS_JUSTIFY_CENTER = 2 };

enum GSPS_GRAPHIC_TYPE : int {
    GSPS_GRAPHIC_POINT = 1,
    GSPS_GRAPHIC_POLYLINE = 2,
    GSPS_GRAPHIC_INTERPOLATED = 3,
    GSPS_GRAPHIC_CIRCLE = 4,
    GSPS_GRAPHIC_ELLIPSE = 5,
};

enum GSPS_PRESENTATION_SHAPE : int {
    GSPS_SHAPE_IDENTITY = 0,  // also MONOCHROME2
    GSPS_SHAPE_INVERSE = 1,   // also MONOCHROME1
    GSPS_SHAPE_OTHER = 2,
};

enum GSPS_SHUTTER_KIND : int {
    GSPS_SHUTTER_NONE = -1,
    GSPS_SHUTTER_RECTANGULAR = 0,
    GSPS_SHUTTER_CIRCULAR = 1,
    GSPS_SHUTTER_POLYGONAL = 2,
};

enum GSPS_SIZE_MODE : int {
    GSPS_SIZE_SCALE_TO_FIT = 0,
    GSPS_SIZE_TRUE_SIZE = 1,
    GSPS_SIZE_MAGNIFY = 2,
    GSPS_SIZE_FIT_100 = 3,
    GSPS_SIZE_BREAST_FIT = 100,
};

struct OSTREL_EXPORT GSPSDoublePoint {
    double x = 0.0;  // column
    double y = 0.0;  // row
};

// One VOI choice: a window, a lookup table, or both, named by its explanation.
struct OSTREL_EXPORT _GSPS_VOILUT {
    int nWindowCenter = 0;
    int nWindowWidth = 0;  // 0 or less: no window
    std::vector<WORD> table;  // the LUT entries; empty when the choice is a window only
    WORD nFirstMapped = 0;
    int nEntries = 0;
    int nBitsPerEntry = 0;
    CString strExplanation;
};
using GSPS_VOILUT = _GSPS_VOILUT;

struct OSTREL_EXPORT _GSPS_TEXT_OBJECT {
    int bAnchorPoint = 0;
    int bBoundingBox = 0;
    int nBoundingBoxUnits = GSPS_UNITS_PIXEL;
    int nAnchorPointUnits = GSPS_UNITS_PIXEL;
    CString strText;
    GSPSDoublePoint boxTopLeft;
    GSPSDoublePoint boxBottomRight;
    int nJustification = GSPS_JUSTIFY_LEFT;
    GSPSDoublePoint anchor;
    int bAnchorVisible = 0;
};
using GSPS_TEXT_OBJECT = _GSPS_TEXT_OBJECT;

struct OSTREL_EXPORT _GSPS_GRAPHIC_OBJECT {
    int nUnits = GSPS_UNITS_PIXEL;
    int nPoints = 0;
    std::vector<GSPSDoublePoint> points;
    int nGraphicType = GSPS_GRAPHIC_POLYLINE;
    int bFilled = 0;
};
using GSPS_GRAPHIC_OBJECT = _GSPS_GRAPHIC_OBJECT;

// A plain record: every string empty, every number 0 (the conversion mark apart) and every
// list empty after construction. The arrays belong to the record, and so do the text and graphic
// objects handed to it; objects only listed stay their maker's.
class OSTREL_EXPORT CXGSPSInfo {
public:
    CXGSPSInfo() = default;

    // What a writer of a new object takes from the caller.
    CString m_strSeriesNumber;  // also the Content Label of a presentation state
    CString m_strInstanceNumber;
    int m_nObjectKind = 0;  // 1 presentation state; other kinds belong to the image maker
    CString m_strPatientName;
    CString m_strSeriesDescription;
    CString m_strInstitutionName;
    CString m_strLabel;
    CString m_strContentDescription;
    CString m_strContentCreatorName;
    CString m_strReferencedSeriesInstanceUID;

    std::vector<GSPS_VOILUT> m_voiLuts;  // VOI choices

    int m_nBitDepth = 0;  // Bits Allocated; bytes per pixel for decoded frames
    int m_nModalityOffset = 0;
    int m_nColumns = 0;
    int m_nRows = 0;
    CString m_strReferencedSOPClassUID;
    CString m_strReferencedSOPInstanceUID;
    int m_nReferencedFrame = 0;  // -1 for none

    // Modality stage.
    double m_dRescaleIntercept = 0.0;
    double m_dRescaleSlope = 0.0;  // 0: no rescale
    int m_nPixelRepresentation = 0;
    int m_nModalityLUTEntries = 0;
    WORD m_nModalityLUTFirstMapped = 0;
    std::vector<WORD> m_modalityLUT;
    CString m_strUnused;

    // Mask subtraction.
    int m_nFrameRangeCount = 0;
    std::vector<int> m_frameRanges;  // first and last frame of each range
    int m_nMaskFrameCount = 0;
    std::vector<WORD> m_maskFrames;
    WORD m_nContrastFrameAveraging = 0;
    float m_fMaskShiftX = 0.0F;
    float m_fMaskShiftY = 0.0F;
    WORD m_nTIDOffset = 0;
    CString m_strRecommendedViewingMode;

    // VOI stage.
    std::vector<WORD> m_voiLUT;
    WORD m_nVOILUTFirstMapped = 0;
    int m_nVOILUTEntries = 0;
    int m_nVOILUTBits = 0;
    int m_nWindowCenter = 0;
    int m_nWindowWidth = 0;  // 0: none
    CString m_strVOILUTExplanation;

    // Presentation stage.
    std::vector<WORD> m_presentationLUT;
    WORD m_nPresentationLUTFirstMapped = 0;
    int m_nPresentationLUTEntries = 0;
    int m_nPresentationLUTBits = 0;
    int m_nPresentationShape = GSPS_SHAPE_IDENTITY;

    // Shutters.
    int m_nShutterKind = GSPS_SHUTTER_NONE;  // GSPS_SHUTTER_KIND of the shutter to write
    int m_nReserved = 0;
    int m_nShutterLeft = 0;
    int m_nShutterUpper = 0;
    int m_nShutterRight = 0;
    int m_nShutterLower = 0;
    int m_nCircleCenterColumn = 0;
    int m_nCircleCenterRow = 0;
    int m_nCircleRadius = 0;
    WORD m_nShutterPresentationValue = 0;
    std::vector<POINT> m_polygon;  // x = column, y = row
    std::vector<BYTE> m_shutterMask;  // columns x rows, non-zero where the shutter covers

    // Spatial transformation and displayed area. Rotation and flip keep a presentation
    // state's order (the flip follows the rotation); the display pipeline converts them.
    int m_nRotation = 0;
    int m_nHorizontalFlip = 0;
    int m_nDisplayedTLHCColumn = 0;
    int m_nDisplayedTLHCRow = 0;
    int m_nDisplayedBRHCColumn = 0;
    int m_nDisplayedBRHCRow = 0;
    int m_nSizeMode = GSPS_SIZE_SCALE_TO_FIT;
    double m_dColumnSpacing = 0.0;
    double m_dRowSpacing = 0.0;
    double m_dAspectHorizontal = 0.0;
    double m_dAspectVertical = 0.0;
    double m_dMagnification = 0.0;

    // Annotations. The record owns only the objects handed to it (TakeTextObject,
    // TakeGraphicObject); an object put straight into a list stays its maker's.
    std::vector<GSPS_TEXT_OBJECT*> m_textObjects;
    std::vector<GSPS_GRAPHIC_OBJECT*> m_graphicObjects;
    // 1 while every annotation given to the record could be stored in it; the annotation
    // conversion only ever clears it.
    int m_nConversionMark = 1;
    // The kinds of the annotations that could not be stored, one entry each, in order.
    std::vector<int> m_unsavedKinds;

    // Appends the object to its list; the record frees it in DeleteAnnotations or at its end.
    void TakeTextObject(std::unique_ptr<GSPS_TEXT_OBJECT> text)
    {
        m_textObjects.push_back(text.get());
        m_ownedTexts.push_back(std::move(text));
    }
    void TakeGraphicObject(std::unique_ptr<GSPS_GRAPHIC_OBJECT> graphic)
    {
        m_graphicObjects.push_back(graphic.get());
        m_ownedGraphics.push_back(std::move(graphic));
    }
    // Frees the objects handed to the record, leaves those it was only shown; both lists are
    // empty after.
    void DeleteAnnotations()
    {
        m_textObjects.clear();
        m_graphicObjects.clear();
        m_ownedTexts.clear();
        m_ownedGraphics.clear();
    }

    bool HasModalityLUT() const { return !m_modalityLUT.empty(); }
    bool HasVOILUT() const { return !m_voiLUT.empty(); }
    bool HasPresentationLUT() const { return !m_presentationLUT.empty(); }

private:
    std::vector<std::unique_ptr<GSPS_TEXT_OBJECT>> m_ownedTexts;
    std::vector<std::unique_ptr<GSPS_GRAPHIC_OBJECT>> m_ownedGraphics;
};
