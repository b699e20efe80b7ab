// Presentation states kept on this computer when no archive takes them: one folder a study in
// the user's data folder, read back whenever the study is opened, so that saved annotations are
// found again after the exam is closed or the program restarted.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"

#include <vector>

class CDcmObject;
class CVDataStudyInfo;

class CORBANT_EXPORT CVKeptPresentationStates {
public:
    // The study's folder with its separator; empty for a study UID that is no UID (the folder
    // name comes from outside input) or without a data folder.
    static CString FolderOf(const CString& studyUID);
    // Writes the state into its study's folder as <SOP Instance UID>.dcm: the file's path, empty
    // when it could not be written.
    static CString Keep(CDcmObject& state, const CString& studyUID);
    // Adds the study's kept states that it does not hold yet (by SOP Instance UID); a file that
    // is no readable presentation state of this study is passed over. The number added.
    static int LoadInto(CVDataStudyInfo& study);
    // Whether the text is a UID: 1 to 64 digits and dots, no empty component.
    static bool IsUID(const CString& text);

    // Shared with the other documents kept by study: the folder of that kind ("key-objects")
    // for the study; the object written there as <SOP Instance UID>.dcm; the .dcm files of a
    // folder, the oldest first.
    static CString FolderOf(const wchar_t* kind, const CString& studyUID);
    static CString KeepIn(CDcmObject& object, const CString& folder);
    static std::vector<CString> FilesIn(const CString& folder);
};
