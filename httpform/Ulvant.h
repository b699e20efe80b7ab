// The agent that talks to the archive's web server: DICOM objects, scanned documents and
// files posted as multipart forms, patient-identifier queries, and file and file-list
// downloads. Each operation is one blocking exchange that answers a WASTAT; the callbacks,
// which a subclass overrides, report progress and can stop their operation.
#pragma once

#include "httpform/UlvantExport.h"
#include "httpform/UlvantInfo.h"
#include "httpform/UlvantTypes.h"

#include "base/CString.h"
#include "xml/XMLDOMDocument.h"

#include <memory>

class CHtmlForm;
class CUlvantForm;

class ULVANT_EXPORT CUlvant {
public:
    CUlvant();
    CUlvant(const CUlvant& other);
    CUlvant& operator=(const CUlvant& other);
    virtual ~CUlvant();

    WASTAT DcmStore(CString server, unsigned short port, BOOL secure, CString path, const DcmStoreInfo& info,
                    void* user);
    WASTAT DocScan(CString server, unsigned short port, BOOL secure, CString path, const DocStoreInfo& info,
                   void* user);
    WASTAT FileUp(CString server, unsigned short port, BOOL secure, CString path, const FileUpInfo& info, void* user);
    WASTAT PixQuery(CString server, unsigned short port, BOOL secure, CString path, const PixQueryInfo& info,
                    void* user);
    WASTAT FileDown(CString server, unsigned short port, BOOL secure, const FileDownInfo& info);
    // Entry points without an exchange: always WA_COMM_ERROR and WA_BAD_CONTENT.
    WASTAT DcmQuery(CString server, unsigned short port, BOOL secure, CString path, const DcmQueryInfo& info);
    WASTAT DelFile(CString server, unsigned short port, BOOL secure, const DelFileInfo& info);

    const unsigned char* GetDownData() const { return m_pDownData.get(); }
    int GetDownSize() const { return m_nDownSize; }
    // A new reference to the last downloaded file list; empty before the first.
    IXMLDOMDocumentPtr GetFileList() const { return m_pFileList; }
    void Clear() {}

    // The authorities that TLS servers must chain to (a PEM file); empty: the system's.
    void SetCAFile(const CString& caFile) { m_strCAFile = caFile; }

protected:
    virtual BOOL OnDcmStore(WAPHASE phase, unsigned index, BOOL ok, void* user);
    virtual BOOL OnDocScan(WAPHASE phase, unsigned index, BOOL ok, void* user);
    virtual BOOL OnDcmQuery(WAPHASE phase, void* user);
    virtual BOOL OnPixQuery(WAPHASE phase, CString patientId, CString issuer, CString text, void* user);
    virtual BOOL OnFileUp(WAPHASE phase, unsigned index, BOOL ok, void* user);

private:
    friend class CUlvantForm;
    enum class PostKind { kDcmStore, kDocScan, kFileUp };

    // The steps every posting operation shares, from the first callback to WAP_END.
    WASTAT PostForm(PostKind kind, const CString& server, unsigned short port, BOOL secure, const CString& path,
                    CUlvantForm& form, BOOL formComplete, void* user);
    BOOL PostCallback(PostKind kind, WAPHASE phase, unsigned index, BOOL ok, void* user);

    std::unique_ptr<unsigned char[]> m_pDownData;
    int m_nDownSize = 0;
    IXMLDOMDocumentPtr m_pFileList;
    CString m_strCAFile;
};
