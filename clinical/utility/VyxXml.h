// The XML document of the clinical libraries: a file object (Sorvel) holding one DOM document.
// It loads from a file or from text, copies another document, makes the root with its
// declaration and saves. Failures fill the object's log entry: errors in the MSXML category
// with the action as comment, written at once; "not opened" warnings left to the caller.
#pragma once

#include "utility/SaltrekExport.h"

#include "sorvel/Sorvel.h"

#include "base/Bstr.h"
#include "base/CString.h"
#include "xml/MsXml.h"

class SALTREK_EXPORT VyxXml : public Sorvel {
public:
    VyxXml(VyxLog* parent = nullptr, int inheritPrefix = 1, LPCTSTR prefix = nullptr);
    ~VyxXml() override;
    // Both objects then share one document.
    VyxXml& operator=(const VyxXml& other);

    int Load(const _bstr_t& text);
    int Load2(const wchar_t* text);
    int Copy(VyxXml& source);
    int CreateRoot(const _bstr_t& name);
    int CreateRoot2(const wchar_t* name);

    // The text as one character-data section; a "]]>" inside it is split across two sections.
    static CString GetXMLString(const wchar_t* text);
    static void BSTRtoCString(const _bstr_t& source, CString& target);
    static void SafeRelease(IXMLDOMNodePtr& node);

protected:
    void OnFileClose() override;
    int OnFileNew() override;
    int OnFileOpen(LPCTSTR path) override;
    int OnFileSave(LPCTSTR path) override;

    long InitXMLDom();
    // Fills the not-opened warning and answers whether the object is opened.
    int CheckOpened();
    void LogError(int code, const CString& text, const wchar_t* action, const wchar_t* function, int line);
    void LogComError(const _com_error& error, const wchar_t* action, const wchar_t* function, int line);
    void LogParseError(const IXMLDOMDocumentPtr& document, const wchar_t* action, const wchar_t* function, int line);

    IXMLDOMDocumentPtr m_pDoc;

private:
    int LoadText(const CString& text, const wchar_t* function);
};
