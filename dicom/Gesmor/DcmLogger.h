// The DICOM traffic logger: text lines, and copies of DICOM messages and files with a
// text listing beside each, named from a template.
#pragma once

#include "Gesmor/GesmorExport.h"
#include "Gesmor/JqLogger.h"
#include "dicomkit/McTypes.h"

class CDcmApp;
class CDcmObject;

class GESMOR_EXPORT CDcmLogger : public CJqLogger {
public:
    CDcmLogger(UINT level, const CString& folder, const CString& name) : CJqLogger(level, folder, name) {}

    CString GetVersion() override;
    // Writes the message as a raw data-set stream <folder>/<name>.msg and its listing
    // <name>.txt. Template keys: %MOD, %UID, %DTTM, %DATE, %TIME, %SEQ. 1 written (or
    // above the logger's level), 0 when the stream could not be written.
    virtual int LogDcmMessage(UINT level, CDcmObject* object, TRANSFER_SYNTAX syntax, const CString& nameTemplate);
    // Writes the object as a Part 10 file <name>.dcm with its listing; %AET is the AE title.
    virtual int LogDcmFile(UINT level, CDcmObject* object, const CString& aeTitle, CDcmApp* app,
                           const CString& nameTemplate);

    int GetSequence() const { return m_nSequence; }

    // A received value reduced to characters that cannot leave the folder or name a
    // device: letters, digits, '.', '-' and '_'; anything else becomes '_'.
    static CString SafeNamePart(const CString& value);

private:
    CString FillTemplate(const CString& nameTemplate, const CString& aeTitle, const CString& modality,
                         const CString& uid);

    int m_nSequence = 0;
};
