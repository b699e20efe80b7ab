// The interface of a function unit's property set: the observer subject the property manager
// finds by the unit's name, with the operations every set answers by property id (2 handled,
// 0 not).
#pragma once

#include "api/framework/VSubject.h"
#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "base/Types.h"
#include "xml/XMLDOMNode.h"

class CORBANT_EXPORT IVProperties : public CVSubject {
public:
    ~IVProperties() override = default;

    virtual int Init() = 0;
    virtual int InitDefaultProperties() = 0;
    virtual int ReceivePropertyXML(IXMLDOMNodePtr node) = 0;
    virtual int WritePropertyXML(IXMLDOMNodePtr node) = 0;
    virtual int UpdatePropertyXML() = 0;
    virtual int SetProperty(UINT id, void* in, void* extra) = 0;
    virtual int GetProperty(UINT id, void* out, void* in) = 0;
    virtual void SetFUName(CString name) { m_fuName = name; }
    virtual CString GetFUName() { return m_fuName; }

protected:
    IVProperties() = default;

    CString m_fuName;
};
