// An audit object that stands for one element of the message: it makes the element in the
// document of a given node and writes attributes and children into it as it is called.
#pragma once

#include "Nembra/AuditObject.h"

#include "xml/XMLDOMDocument.h"

namespace nembra {

template <class Interface>
class CAuditElement : public CAuditObject<Interface> {
public:
    using CAuditObject<Interface>::CAuditObject;

    HRESULT GetAuditField(IXMLDOMNodePtr* pAuditField) override
    {
        if (pAuditField == nullptr)
            return E_POINTER;
        *pAuditField = m_field;
        return S_OK;
    }

protected:
    // Runs a DOM step; its failure, or a call before the element exists, takes the error path.
    template <typename Step>
    HRESULT Write(Step step)
    {
        if (!m_field)
            return this->Fail(E_POINTER);
        return Run(step);
    }
    template <typename Step>
    HRESULT Run(Step step)
    {
        try {
            step();
        } catch (const _com_error& error) {
            return this->Fail(error.Error());
        }
        return S_OK;
    }
    // Makes the object's element in the document that `node` belongs to.
    HRESULT MakeField(const IXMLDOMNodePtr& node, const wchar_t* name)
    {
        if (!node)
            return this->Fail(E_POINTER);
        return Run([&] { m_field = DocumentOf(node).createElement(name); });
    }
    // A new child of the element, appended at once.
    IXMLDOMElementPtr AddChild(const wchar_t* name)
    {
        IXMLDOMElementPtr child = DocumentOf(m_field).createElement(name);
        m_field.appendChild(child);
        return child;
    }
    static IXMLDOMDocumentPtr DocumentOf(const IXMLDOMNodePtr& node)
    {
        return node.GetnodeType() == NODE_DOCUMENT ? IXMLDOMDocumentPtr(node) : node.GetownerDocument();
    }
    static CString Text(BSTR text) { return CString(text != nullptr ? text : L""); }
    static CString Number(long value)
    {
        CString text;
        text.Format(L"%ld", value);
        return text;
    }

    IXMLDOMElementPtr m_field;
};

} // namespace nembra
