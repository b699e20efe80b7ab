// One file queued for a file set, with the attributes its directory records need.
#pragma once

#include "Morrin/MorrinExport.h"
#include "base/CString.h"

enum FSACT {
    FSACT_BEGIN = 0,  // before the item is applied
    FSACT_END = 1     // after it was applied
};

enum FSSIZT {
    FSSIZT_ALL = 0,
    FSSIZT_COMMITTED = 1,
    FSSIZT_PENDING = 2
};

struct MORRIN_EXPORT DcmFileItem {
    DcmFileItem() = default;
    DcmFileItem(const DcmFileItem&) = default;
    DcmFileItem& operator=(const DcmFileItem&) = default;
    ~DcmFileItem() = default;

    int Action = 0;      // 1 insert, 2 delete (0: the counting walk)
    CString SourcePath;
    int FileSize = 0;
    int SourceKind = 0;  // 2: Part 10 file with preamble; 1: data set without preamble
    int NLSCode = 0;
    CString TransferSyntaxUID;
    CString CharacterSet1;
    CString CharacterSet2;
    CString PatientID;
    CString PatientName;
    CString PatientSex;
    CString PatientBirthDate;
    CString StudyInstanceUID;
    CString StudyID;
    CString StudyDate;
    CString StudyTime;
    CString StudyDescription;
    CString AccessionNumber;
    CString SeriesInstanceUID;
    CString SeriesNumber;
    CString SeriesDate;
    CString SeriesTime;
    CString SeriesDescription;
    CString Modality;
    CString SOPClassUID;
    CString SOPInstanceUID;
    CString InstanceNumber;
    CString ContentDate;
    CString ContentTime;
    CString MIMEType;
    int TransferMode = 0;  // 0 copy, 1 move
};

