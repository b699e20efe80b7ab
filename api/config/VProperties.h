// The base of the viewer's settings objects: one section of the viewer configuration that the
// setting manager keeps, read into the object by Init and written back by UpdatePropertyXML.
// Callers read and change the settings by numeric property id; 2 answers a handled id.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/framework/VSubject.h"
#include "base/CString.h"
#include "base/Types.h"
#include "xml/XMLDOMNode.h"

class CORBANT_EXPORT CVProperties : public CVSubject {
public:
    explicit CVProperties(CString sectionName = CString());
    ~CVProperties() override;

    // The section "//viewer_config/<section>" read through the setting manager, the defaults
    // without one.
    virtual int Init();
    virtual int InitDefaultProperties() { return 2; }
    virtual int ReceivePropertyXML(IXMLDOMNodePtr node) { return 2; }
    virtual int WritePropertyXML(IXMLDOMNodePtr node) { return 2; }
    // Tells the observers, then puts a freshly written section in place of the stored one.
    virtual int UpdatePropertyXML();
    virtual int SetProperty(UINT id, void* in, void* extra) { return 0; }
    virtual int GetProperty(UINT id, void* out, void* in) { return 0; }
    virtual void SetFUName(CString name) { m_fuName = name; }
    virtual CString GetFUName() { return m_fuName; }
    virtual int InitDefaultDicomProperties() { return 0; }

    CString GetSectionName() const { return m_sectionName; }

protected:
    CString m_fuName;
    CString m_sectionName;
};
