// One data source of the study list's component document: recognises it by its component
// id, connects it with the user id and disconnects it. Only the DICOMDIR of the medium has
// a component; the archive query source is known by name and never connects.
#pragma once

#include "Marnoc/MarnocExport.h"
#include "base/CString.h"
#include "xml/XMLDOMNode.h"

#include <memory>

class CWLVtqDcmDir;

MARNOC_EXPORT extern const wchar_t* const kWLDicomDirComponentId;
MARNOC_EXPORT extern const wchar_t* const kWLQueryComponentId;

class MARNOC_EXPORT CWLVtqManager {
public:
    enum Kind { KindNone = 0, KindDicomDir = 1, KindQuery = 2 };

    explicit CWLVtqManager(const IXMLDOMNodePtr& component);
    virtual ~CWLVtqManager();
    CWLVtqManager(const CWLVtqManager&) = delete;
    CWLVtqManager& operator=(const CWLVtqManager&) = delete;

    int Initialize();
    // 1 when the component answered the connection with "SUCCESS".
    int Connect(const CString& userId);
    int Disconnect();
    bool IsConnected() const { return m_bConnected; }
    CWLVtqDcmDir* GetComponentObject() const { return m_pComponent.get(); }
    int GetKind() const { return m_nKind; }
    const CString& GetName() const { return m_strName; }
    // Why the last connection failed, as the component answered it (the DICOMDIR's name and
    // why it was not read); empty when it gave none.
    const CString& GetRefusal() const { return m_strRefusal; }

private:
    IXMLDOMNodePtr m_element;
    std::unique_ptr<CWLVtqDcmDir> m_pComponent;
    CString m_strName;
    CString m_strRefusal;
    int m_nKind = KindNone;
    bool m_bConnected = false;
};
