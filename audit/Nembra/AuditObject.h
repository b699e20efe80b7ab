// The parts every audit object shares: reference counting, interface queries for its one
// interface, the dispatch names of its methods and its error information.
#pragma once

#include "Nembra/AuditInterfaces.h"
#include "Nembra/NembraModule.h"

#include <atomic>
#include <cwctype>

namespace nembra {

struct DispatchName {
    const wchar_t* name;
    DISPID id;
};

template <class Interface>
class CAuditObject : public Interface, public ISupportErrorInfo {
public:
    CAuditObject(const CLSID& clsid, const IID& iid, const DispatchName* names, int nameCount)
        : m_clsid(clsid), m_iid(iid), m_names(names), m_nameCount(nameCount)
    {
        ObjectCreated();
    }
    CAuditObject(const CAuditObject&) = delete;
    CAuditObject& operator=(const CAuditObject&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == m_iid)
            *object = static_cast<Interface*>(this);
        else if (iid == IID_ISupportErrorInfo)
            *object = static_cast<ISupportErrorInfo*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return static_cast<ULONG>(++m_refs); }
    ULONG Release() override
    {
        const long left = --m_refs;
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    HRESULT GetTypeInfoCount(UINT* count) override
    {
        if (count == nullptr)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, void**) override { return E_NOTIMPL; }
    // Names match without regard to case, as the type library's do.
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        if (names == nullptr || ids == nullptr || count == 0)
            return E_POINTER;
        for (int i = 0; i < m_nameCount; ++i)
            if (SameName(m_names[i].name, names[0])) {
                ids[0] = m_names[i].id;
                for (UINT n = 1; n < count; ++n)
                    ids[n] = -1;
                return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
            }
        ids[0] = -1;
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, void*, void*, void*, UINT*) override { return DISP_E_MEMBERNOTFOUND; }

    HRESULT InterfaceSupportsErrorInfo(REFIID iid) override { return iid == m_iid ? S_OK : S_FALSE; }

protected:
    virtual ~CAuditObject() { ObjectDestroyed(); }

    // The error path of every method: the text becomes the module's last XML error and
    // this thread's error information.
    HRESULT Fail(HRESULT code)
    {
        const CString text = XmlErrorText(code);
        SetLastXmlError(text);
        SetComErrorInfo(m_clsid, text);
        return E_FAIL;
    }
    // Fails with a description of its own (the factories' creation failures).
    HRESULT FailWith(const CString& description)
    {
        SetComErrorInfo(m_clsid, description);
        return E_FAIL;
    }

private:
    static bool SameName(const wchar_t* a, const wchar_t* b)
    {
        for (; *a && *b; ++a, ++b)
            if (std::towlower(*a) != std::towlower(*b))
                return false;
        return *a == *b;
    }

    std::atomic<long> m_refs{1};
    const CLSID& m_clsid;
    const IID& m_iid;
    const DispatchName* m_names;
    int m_nameCount;
};

} // namespace nembra
