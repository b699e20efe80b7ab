// Turns one ECG record (an HL7 ECG observation document and an MFER wave file) into a report
// file of the ECG report engine, the only file the engine's control shows.
#pragma once

#include "base/CString.h"
#include "base/OleDateTime.h"

class VyxREFile;
struct tagECG_RECORD;

// Fills the file from the record and saves it in the folder (the program's own private
// folder, never beside the sources) under a name of its own there; 1 with the record's
// reportpath set, 0 (nothing left behind, reportpath unchanged) on any failure.
// reason, when given, says why a conversion failed.
int ConvertRecord(VyxREFile& file, tagECG_RECORD& record, const CString& folder, CString* reason = nullptr);
// Patient, order, study, device, measurements and diagnoses, and the wave defaults; 0 for a
// document that does not read, has no "ECGObservation" root or no patient id.
int ReadEcgObservation(const wchar_t* path, VyxREFile& file);
// The sampling rate, resolution, low-pass filter and every lead into the slot of its lead;
// 0 when the MFER file does not read. Runs after ReadEcgObservation, whose defaults it keeps
// where the file says nothing.
// A file whose channel count disagrees with its channels' descriptions, or whose counts make
// no lead of the data it holds, is refused with the reason.
int ReadMferWaves(const wchar_t* path, VyxREFile& file, CString* reason = nullptr);
// The age in complete years (months or days for the young) from the birth date to the
// recording's date and time; to today when `recorded` is not valid (a document without a time).
void FillAgeFromBirthDate(VyxREFile& file, const COleDateTime& birth, const COleDateTime& recorded);
// The report engine's lead (0 to 21) of an MFER lead code; -1 for a code the engine has no
// lead for.
int EngineLeadOfMferCode(int code);
