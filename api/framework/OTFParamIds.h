// Parameter ids of a transfer function (CVOTFParam) and of a volume's set of them
// (CVOTFParamSet). The two families share a range; where a number means something else in the
// set, the set's name says so.
#pragma once

namespace corbant {

// One transfer function.
constexpr unsigned int kOTFFinalTable = 10201;      // four floats per value, opacity first
constexpr unsigned int kOTFLine = 10202;            // one _OTFLINEINFO; extra: the line index
constexpr unsigned int kOTFLineCount = 10203;
constexpr unsigned int kOTFColourTable = 10207;     // get: the table; set: one colour per value
constexpr unsigned int kOTFColourPoints = 10208;    // a pointer array of _OTFCOLORINFO copies the asker frees
constexpr unsigned int kOTFAddLine = 10209;         // value: the line type
constexpr unsigned int kOTFRemoveLine = 10210;      // value: the line index
constexpr unsigned int kOTFCustomColours = 10211;   // one plain line and the colours given
constexpr unsigned int kOTFOpacityTable = 10212;
constexpr unsigned int kOTFMoveLines = 10213;       // value: the shift along the value axis
constexpr unsigned int kOTFShownRange = 10214;      // the lowest and highest value not transparent
constexpr unsigned int kOTFTableLength = 10215;
constexpr unsigned int kOTFBinaryForm = 10220;      // extra: the length; the asker frees the block (delete[])
constexpr unsigned int kOTFUpdateFlag = 10223;
constexpr unsigned int kOTFShadeMode = 10228;
constexpr unsigned int kOTFPresetSelector = 10229;
constexpr unsigned int kOTFSelectedLine = 10230;
constexpr unsigned int kOTFDragLineWindow = 10231;  // value: {dx, dy}; extra: the line index
constexpr unsigned int kOTFMoveLinesAndColours = 10232;
constexpr unsigned int kOTFToggleLineDisable = 10233; // get: the line's flag

// The set of a volume's transfer functions, one child per kind.
constexpr unsigned int kOTFSetKind = 10206;
constexpr unsigned int kOTFSetHistogramLength = 10215;
constexpr unsigned int kOTFSetHistogram = 10216;
constexpr unsigned int kOTFSetRangeLow = 10217;     // set: {low, high}
constexpr unsigned int kOTFSetRangeHigh = 10218;    // set: only notifies
constexpr unsigned int kOTFSetCopyFunction = 10219; // value: {source, target} child indexes
constexpr unsigned int kOTFSetVolumeMin = 10221;
constexpr unsigned int kOTFSetVolumeMax = 10222;
constexpr unsigned int kOTFSetVolumeRendering = 10224; // kinds 0 to 7
constexpr unsigned int kOTFSetEndoscopy = 10225;       // kind 8
constexpr unsigned int kOTFSetColon = 10226;           // kinds 9 and 10
constexpr unsigned int kOTFSetNotify = 10227;

} // namespace corbant
