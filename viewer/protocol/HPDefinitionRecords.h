// The records of a protocol's definition module: which exams it applies to and which image
// sets it draws from them. Collections are keyed by a 0-based index, in ascending order.
#pragma once

#include "base/CString.h"

#include <map>

struct _HPCODEMACRO {
    CString CodeValue;
    CString CodingSchemeDesignator;
    CString CodingSchemeVersion;
    CString CodeMeaning;
};

// An attribute selector: the tag as "(gggg,eeee)", its VR, the value and the value number.
struct _HPSELECTOR {
    CString Attribute;
    CString VR;
    CString Value;
    int ValueNumber = 0;
};

struct _HPUSERIDENTIFICATIONCODE : _HPSELECTOR {};

// Laterality 0 "R", 1 "L", 2 "B", 3 "U", 4 "Zero Length".
struct _HPDEFINITION {
    CString Modality;
    std::map<int, _HPCODEMACRO> AnatomicRegions;
    int Laterality = 4;
    std::map<int, _HPCODEMACRO> ProcedureCodes;
    std::map<int, _HPCODEMACRO> ReasonCodes;
};

// Usage flag 0 "MATCH", 1 "NO_MATCH".
struct _HPIMAGESETSELECTOR {
    int UsageFlag = 1;
    _HPSELECTOR Selector;
};

// Category 0 "RELATIVE_TIME", 1 "ABSTRACT_PRIOR"; units 0 "SECONDS" to 6 "YEARS".
struct _HPTIMEBASEDIMAGESET {
    int ImageSetNumber = 0;
    int Category = 0;
    int RelativeTime[2] = {0, 0};
    int RelativeTimeUnits = 0;
    int AbstractPrior[2] = {0, 0};
    std::map<int, _HPSELECTOR> AbstractPriorCodes;
    CString Label;
};

// Image laterality -1 none, else 0, 1 or 2.
struct _HPIMAGESET {
    std::map<int, _HPIMAGESETSELECTOR> Selectors;
    std::map<int, _HPTIMEBASEDIMAGESET> TimeBasedSets;
    CString DedicatedName;
    int CombineSeries = 0;
    int ImageLaterality = -1;
    CString SeriesModality;
};

struct _HPSOURCEHANGINGPROTOCOL {
    CString SOPClassUID;
    CString SOPInstanceUID;
};
