// A DICOMDIR file object whose directory records are read, walked level by level,
// added and deleted. Records belong to the DICOMDIR and stay valid while it holds its
// file.
#pragma once

#include "Ambrel/AmbrelExport.h"
#include "Ambrel/DcmObject.h"

class CDcmDirRecord;

typedef DCMRESULT (*DCMDIRRECORDPROC)(CDcmDirRecord* pRecord, void* pUserData);
typedef DCMRESULT (*DCMDIRRECORDENDPROC)(CDcmDirRecord* pRecord, int nFlag, void* pUserData);

class AMBREL_EXPORT CDcmDir : public CDcmObject {
public:
    CDcmDir();
    ~CDcmDir() override;

    using CDcmObject::Open;
    // A file object for the DICOMDIR at the path; read it with ReadFile.
    DCMRESULT Open(const CString& strPath);

    DCMRESULT GetRootRecord(CDcmDirRecord* pOut, char** ppszType, int* pnLast);
    DCMRESULT GetFirstRecord(CDcmDirRecord* pRecord, CDcmDirRecord* pOut, char** ppszType, int* pnLast);
    DCMRESULT GetNextRecord(CDcmDirRecord* pRecord, CDcmDirRecord* pOut, char** ppszType, int* pnLast);
    DCMRESULT GetSubRecord(CDcmDirRecord* pRecord, CDcmDirRecord* pOut, char** ppszType, int* pnLast);

    DCMRESULT GetRootCount(int* pnCount);
    DCMRESULT GetEntityCount(CDcmDirRecord* pRecord, int* pnCount);
    DCMRESULT GetItemCount(CDcmDirRecord* pRecord, int* pnCount);

    DCMRESULT AddNextRecord(CDcmDirRecord* pRecord, const CString& strType, CDcmDirRecord* pOut);
    DCMRESULT AddSubRecord(CDcmDirRecord* pRecord, const CString& strType, CDcmDirRecord* pOut);
    DCMRESULT DeleteRecord(CDcmDirRecord* pRecord);
    DCMRESULT DeleteSubRecord(CDcmDirRecord* pRecord);

    DCMRESULT CreateReferenceMRDR(CDcmDirRecord* pRecord, const CString& strText, CDcmDirRecord* pOut);
    DCMRESULT AddReferenceMRDR(CDcmDirRecord* pRecord, CDcmDirRecord* pMRDR);
    DCMRESULT DeleteReferenceMRDR(CDcmDirRecord* pRecord);

    // Walks one level: the records under the parent (the root level without one).
    DCMRESULT GetRecord(CDcmDirRecord* pParent, void* pUserData, DCMDIRRECORDPROC pfnRecord = nullptr,
                        DCMDIRRECORDENDPROC pfnEnd = nullptr);

    virtual DCMRESULT OnGetRecord(CDcmDirRecord* pRecord, void* pUserData);
    virtual DCMRESULT OnGetRecordEnd(CDcmDirRecord* pRecord, int nFlag, void* pUserData);

private:
    DCMRESULT NullParameter();
    DCMRESULT Fetched(MC_STATUS status, CDcmDirRecord* pOut, int nItemId, int nEntityId);
};
