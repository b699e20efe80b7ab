// The records of a protocol's display module. Display-set, presentation-group, image-set,
// virtual-monitor and image-box numbers are 0-based here; the stored form adds 1.
#pragma once

#include "base/CString.h"
#include "viewer/module/HalvexExport.h"

#include <map>

// Scroll types 0 "PAGE", 1 "ROW_COLUMN", 2 "IMAGE"; playback 0 "Looping", 1 "Sweeping", 2 "Stop".
// The position is in per cent of the display environment, from its top-left corner.
struct _HPIMAGEBOX {
    int ImageBoxNumber = 0;
    int CombineIndex = 0;
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    CString FUName;
    CString LayoutType;
    int TileVertical = 0;
    int TileHorizontal = 0;
    int ScrollDirection = 0;
    int SmallScrollType = 2;
    int LargeScrollType = 2;
    int SmallScrollAmount = 0;
    int LargeScrollAmount = 0;
    int OverlapPriority = 0;
    int PlaybackSequencing = 0;
    int FrameRate = 0;
    int CineRelativeToRealTime = 0;
};

// Presence 0 "PRESENT", 1 "NOT_PRESENT"; operator 0 "RANGE_EXCL" to 6 "NOT_MEMBER_OF".
struct _HPFILTEROPERATION {
    CString Category;
    int AttributePresence = 0;
    CString Attribute;
    CString VR;
    CString Value;
    int ValueNumber = 0;
    int Operator = 0;
};

// Direction 0 "INCREASING", 1 "DECREASING". The selector is kept but not stored in XML.
struct _HPSORTINGOPERATION {
    CString Attribute;
    CString VR;
    CString Value;
    int ValueNumber = 0;
    CString Category;
    int Direction = 0;
};

// The five show flags hold 0 for YES and 1 for NO.
struct HALVEX_EXPORT _HPDISPLAYSET {
    int DisplaySetNumber = 0;
    int PresentationGroup = 0;
    int ImageSetNumber = 0;
    int VirtualMonitor = 0;
    int CombineCount = 0;
    std::map<int, _HPIMAGEBOX> ImageBoxes;
    std::map<int, _HPFILTEROPERATION> FilterOperations;
    std::map<int, _HPSORTINGOPERATION> SortingOperations;
    CString BlendingType;
    CString ReformattingType;
    int ReformattingThickness = 0;
    int ReformattingInterval = 0;
    CString ReformattingViewDirection;
    CString RenderingType;
    CString PatientOrientation;
    CString VOIType;
    CString PseudoColorType;
    int ShowGrayscaleInverted = 0;
    int ShowImageTrueSize = 0;
    int ShowGraphicAnnotation = 0;
    int ShowPatientDemographics = 0;
    int ShowAcqTechniques = 0;
    CString PresentationGroupDescription;
    CString PresetLayout;
    // An XML fragment with root "FU_Property", for the function unit that shows the set.
    CString FUProperty;

    // The numbers and texts of the source; its boxes and operations replace those under the
    // same keys, others stay.
    void CopyFrom(const _HPDISPLAYSET& source);
};

// Two display-set numbers that scroll together, stored without offset.
struct _HPSYNCHRONIZEDSCROLLING {
    int First = 0;
    int Second = 0;
};

struct HALVEX_EXPORT _HPNAVIGATIONINDICATOR {
    int NavigationDisplaySet = 0;
    std::map<int, int> ReferenceDisplaySets;

    void CopyFrom(const _HPNAVIGATIONINDICATOR& source);
};
