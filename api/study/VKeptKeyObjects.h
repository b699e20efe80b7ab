// Key object selections kept on this computer when no archive takes them: one folder a study in
// the user's data folder, read back as key-object series whenever the study is opened, so that
// the key images a reader saved are found again after the exam is closed or the program
// restarted.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"

class CDcmObject;
class CVDataStudyInfo;

class CORBANT_EXPORT CVKeptKeyObjects {
public:
    // The study's folder with its separator; empty for a study UID that is no UID or without a
    // data folder.
    static CString FolderOf(const CString& studyUID);
    // Writes the document into its study's folder as <SOP Instance UID>.dcm: the file's path,
    // empty when it could not be written.
    static CString Keep(CDcmObject& document, const CString& studyUID);
    // Adds each kept document of the study that it does not show yet (by series UID) as a
    // key-object series, which marks its images; a file that is no readable key object selection
    // of this study is passed over. The number added.
    static int LoadInto(CVDataStudyInfo& study);
};
