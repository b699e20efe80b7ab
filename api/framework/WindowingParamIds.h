// Parameter ids of a 2D image's windowing parameter (CV2DParamWindowing), which the image's
// parameter answers for by passing them on, and the tags of its stored form.
#pragma once

namespace corbant {

constexpr unsigned int kWindowInvert = 10422;
constexpr unsigned int kWindowPadding = 10498;          // the padding flag
constexpr unsigned int kWindowPaddingValue = 10499;     // value and limit, 16 bits each
constexpr unsigned int kWindowTable = 10700;            // a copy of the table
constexpr unsigned int kWindowWidth = 10701;            // set: a drag step
constexpr unsigned int kWindowCentre = 10702;           // set: a drag step
constexpr unsigned int kWindowWidthAndCentre = 10703;   // set: {width, centre}
constexpr unsigned int kWindowTableSize = 10704;        // extra: the table's start offset
constexpr unsigned int kWindowModalityCount = 10705;
constexpr unsigned int kWindowModalityTable = 10706;
constexpr unsigned int kWindowModalityFirst = 10707;
constexpr unsigned int kWindowMinimum = 10708;
constexpr unsigned int kWindowTableAddress = 10710;     // read while the image is drawn
constexpr unsigned int kWindowWidthAsGiven = 10711;     // set: the width itself
constexpr unsigned int kWindowCentreAsGiven = 10712;    // set: the centre itself
constexpr unsigned int kWindowZeroIndex = 10713;        // the table index of stored value 0
constexpr unsigned int kWindowPresentationShape = 10802;
constexpr unsigned int kWindowHasVOI = 31110;
constexpr unsigned int kWindowDescription = 31111;      // CString
constexpr unsigned int kWindowUseVOI = 31112;
constexpr unsigned int kWindowLUTFunction = 31124;      // CString
constexpr unsigned int kWindowLUTStrength = 31125;      // float

// Tags of the stored form besides the ids above.
constexpr unsigned short kWindowTagBegin = 5805;
constexpr unsigned short kWindowTagEnd = 5806;
constexpr unsigned short kWindowTagColour = 5861;
constexpr unsigned short kWindowTagBitsStored = 5863;
constexpr unsigned short kWindowTagMaximum = 5865;
constexpr unsigned short kWindowTagShape = 5867;
constexpr unsigned short kWindowTagDescription = 6301;
constexpr unsigned short kWindowTagUseVOI = 6302;
constexpr unsigned short kWindowTagHasVOI = 6303;

} // namespace corbant
