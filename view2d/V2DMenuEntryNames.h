// The names the pane menu offers saved presentation states, waveforms and reports by: what the reader
// gave them (a state's content label and description, a waveform's series title) and when they
// were made, so that two entries can be told apart without opening them.
#pragma once

#include "base/CString.h"

class CDcmObjectCommon;
class CVDataInstanceInfo;
class CVDataSeriesInfo;

namespace v2dmenunames {

// "LABEL - Description (2027-01-02 09:05)"; the parts the state lacks are left out, and a state
// with neither label nor description is "Presentation State <number>" (number from 1).
CString PresentationStateName(CDcmObjectCommon* state, int number);
// "<series description> (<acquired>)"; the series' modality stands in for a missing
// description, and "Waveform <number>" for both.
CString WaveformName(const CVDataSeriesInfo* series, const CVDataInstanceInfo* instance, int number);
// "<title> (<written>) [P][U]": the report's title codes, else its series description, else
// "Report <number>"; its report time, else its acquisition; then its completion and
// verification marks, each only when the record holds it.
CString ReportName(const CVDataSeriesInfo* series, const CVDataInstanceInfo* report, int number);
// A DICOM date (and time) as a reader writes it: "20270102", "0905" -> "2027-01-02 09:05".
CString ReadableDateTime(const CString& date, const CString& time);

} // namespace v2dmenunames
