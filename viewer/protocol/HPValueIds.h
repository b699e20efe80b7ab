// Type codes of a hanging protocol's attribute access (CVHP::Get/Set...Value): definition
// codes 1001 to 1042, environment codes 1101 to 1108, display codes 1201 to 1218. "Index" is
// the int that the first pointer points to.
#pragma once

namespace corbant {

// The definition.
constexpr int kHPName = 1001;
constexpr int kHPItemModality = 1002;             // of definition item [index]
constexpr int kHPItemRegionCode = 1003;           // anatomic region code value of item [index]
constexpr int kHPStudyDescription = 1004;
constexpr int kHPResetImageSet = 1005;            // image set [index] back to the standard selectors
constexpr int kHPDescription = 1006;
constexpr int kHPLevel = 1007;                    // 0 to 3
constexpr int kHPNothing = 1008;
constexpr int kHPPriority = 1009;
constexpr int kHPSelector0 = 1010;                // selector values of image set [index]
constexpr int kHPSelector1 = 1011;
constexpr int kHPAbstractPrior = 1012;            // "%d\%d"
constexpr int kHPRequestName = 1013;
constexpr int kHPSelector2 = 1014;
constexpr int kHPImageSetCount = 1015;
constexpr int kHPDedicateName = 1016;
constexpr int kHPDedicateDescription = 1017;
constexpr int kHPCrosslink = 1018;
constexpr int kHPStationKey = 1019;
constexpr int kHPSelector3 = 1020;
constexpr int kHPSelector4 = 1021;
constexpr int kHPImageSetDedicatedName = 1022;    // of image set [index]
constexpr int kHPImageSetCombineSeries = 1023;
constexpr int kHPSelector5 = 1024;
constexpr int kHPSelector6 = 1025;
constexpr int kHPSelector7Number = 1026;          // stored as its "%d" text
constexpr int kHPDedicatedFunctionName = 1027;
constexpr int kHPSelector8 = 1028;
constexpr int kHPRelatedItemModality = 1029;      // of related-exam item [index]
constexpr int kHPRelatedItemRegionCode = 1030;
constexpr int kHPRelatedRequestName = 1031;
constexpr int kHPRelatedStudyDescription = 1032;
constexpr int kHPRelatedUse = 1033;
constexpr int kHPAlias = 1034;
constexpr int kHPRelatedAlias = 1035;
constexpr int kHPSelector9 = 1036;
constexpr int kHPSelector10 = 1037;
constexpr int kHPSelector11 = 1038;
constexpr int kHPImageSetLaterality = 1039;       // of image set [index]
constexpr int kHPImageSetModality = 1040;
constexpr int kHPAutomaticLoading = 1041;
constexpr int kHPSkip = 1042;

// The environment; screen [index].
constexpr int kHPScreenCount = 1101;
constexpr int kHPScreenPixels = 1102;             // two ints
constexpr int kHPScreenPosition = 1103;           // per cent
constexpr int kHPScreenVirtualMonitorLayout = 1104;
constexpr int kHPScreenVirtualMonitorRects = 1105;
constexpr int kHPScreenLayout = 1106;
constexpr int kHPScreenGrid = 1107;
constexpr int kHPScreenMammo = 1108;

// The display, within the protocol's presentation group; "box n" is the n-th image box.
constexpr int kHPDisplayImageSetCount = 1201;
constexpr int kHPMonitorImageSet = 1202;          // of virtual monitor [index]
constexpr int kHPMonitorDisplaySetCount = 1204;
constexpr int kHPDisplayImageBoxCount = 1206;
constexpr int kHPMonitorImageBoxCount = 1207;
constexpr int kHPDisplaySetImageBoxCount = 1208;  // of display set [index]
constexpr int kHPBoxPositionInScreen = 1209;
constexpr int kHPBoxPlaceOnMonitor = 1210;
constexpr int kHPVirtualMonitorCount = 1211;
constexpr int kHPBoxVirtualMonitor = 1212;
constexpr int kHPBoxScreen = 1213;
constexpr int kHPBoxFUName = 1214;
constexpr int kHPDisplaySetPresetLayout = 1215;
constexpr int kHPMonitorCombineCount = 1216;
constexpr int kHPBoxCombineIndex = 1217;
constexpr int kHPDisplaySetFUProperty = 1218;

} // namespace corbant
