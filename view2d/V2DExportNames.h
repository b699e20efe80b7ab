// File names of exported images made from a path template and the image's records. The texts
// put in are made safe first: a record's separator, ".." or control character would lead the
// file out of the template's folder or make a name the file system refuses.
#pragma once

#include "base/CString.h"

class CVDataInstanceInfo;
class CVDataStudyInfo;

namespace v2dexportnames {

// "/", "\", ".." and control characters replaced by "_".
CString FileSafe(CString text);
// The study date as its eight digits (YYYYMMDD), whatever separators the record holds.
CString CompactDate(const CString& date);
// The template with "%an", "%sno", "%ino", "%sd", "%pi" (without "^"), "%mo" and, with
// patientName, "%pn" replaced, each traced; "%seq" is left.
CString FillTemplate(CString text, CVDataStudyInfo& study, CVDataInstanceInfo* instance, bool patientName);

} // namespace v2dexportnames
