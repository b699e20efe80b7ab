// The records the EKG viewer shows: each names the MFER wave file, the observation document
// and the picture of one ECG, and the report file made from them once converted. The list is
// filled from a file-info document (a start with "-f") or from the MFER files the user opens.
#pragma once

#include "base/CString.h"

#include <memory>
#include <vector>

struct tagECG_RECORD {
    CString mferpath;
    CString xmlpath;
    CString jpegpath;   // empty when the record has no picture
    CString reportpath; // empty until the conversion succeeded
};

// The list owns its records.
using ECG_RECORD_LIST = std::vector<std::unique_ptr<tagECG_RECORD>>;

std::unique_ptr<ECG_RECORD_LIST> InitRecordList();
// Frees every record; the list itself stays, empty.
void FreeRecordList(ECG_RECORD_LIST& list);
// Appends a record for an MFER file (a path ending in "mwf" in any case; others are ignored):
// the observation document beside it by name, the picture when one exists.
void AddMferFile(const CString& path, ECG_RECORD_LIST& list);
// Appends one record per "fileinfo/filepath" entry of the document; 1 when the document
// loaded (also with no entry), 0 when it is missing or no XML.
int LoadFileInfo(ECG_RECORD_LIST& list, const CString& path);
