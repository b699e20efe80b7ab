// What the protocol save dialog hands the layout manager once the user saved: the protocol's
// name and protocol-level conditions, and, for every image set of the layout in order, the
// conditions under which a later study is hung into it.
#pragma once

#include "base/CString.h"

#include <vector>

struct _HPSAVEISINFO {
    CString Modality;
    CString BodyPart;
    CString RequestName;
    CString StudyDescription;
    CString SeriesNumber;
    CString SeriesDescription;
    int UseSequenceNumber = 0;
    int UseSameSpecialty = 0;
    int UseBodyPart = 0;
    int UseRequestName = 0;
    int UseStudyDescription = 0;
    int UseSeriesDescription = 0;
    int UseModality = 0;
    int UseHistoricOrder = 0;
    int UseSeriesNumber = 0;
    int UseSeriesOrder = 0;
    int CombineSeries = 0;
    int NoSeries = 0;
    int StudyListShown = 0;
    // 1: the image set takes its conditions from the current protocol's image set.
    int CopyFromCurrentHP = 0;
    int Reserved = 0;
    CString ReservedText1;
    CString ReservedText2;
    // The last selector's condition, written only when its switch is set.
    int UseLastSelector = 0;
    CString LastSelector;
};

struct HPSaveChoices {
    CString HPName;
    CString Modality;
    CString AETitle;
    CString BodyPart;
    CString RequestName;
    CString StudyDescription;
    std::vector<_HPSAVEISINFO> ImageSets;
};
