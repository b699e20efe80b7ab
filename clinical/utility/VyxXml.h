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
    // The whole document as text, as a save would write it; 0 when no document is held.
    int GetXML(CString& out);

    // The text as one character-data section; a "]]>" inside it is split across two sections.
    static CString GetXMLString(const wchar_t* text);
    static void BSTRtoCString(const _bstr_t& source, CString& target);
    static void SafeRelease(IXMLDOMNodePtr& node);

    // Node operations. A path is element names joined by "/", selected below the node (below
    // the document for a null node); an index counts the selected nodes from 0. Operations on
    // a closed object warn "XML is not opened" and give a null node, 0 or an empty text.
    IXMLDOMNodePtr GetNode2(const wchar_t* path, long index);
    IXMLDOMNodePtr GetChildNode(const IXMLDOMNodePtr& node, const _bstr_t& path, long index);
    IXMLDOMNodePtr GetChildNode2(const IXMLDOMNodePtr& node, const wchar_t* path, long index);
    int GetNodeCount(const IXMLDOMNodePtr& node, const _bstr_t& path);
    int GetNodeCount2(const IXMLDOMNodePtr& node, const wchar_t* path);

    // Walks the path, taking the first element of each step or appending it when missing; the
    // last step takes the index-th element of its name. The text is set either way.
    IXMLDOMNodePtr AddNode2(const wchar_t* path, const wchar_t* text, long index);
    IXMLDOMNodePtr AddChildNode(const IXMLDOMNodePtr& node, const _bstr_t& path, const _bstr_t& text, long index);
    IXMLDOMNodePtr AddChildNode2(const IXMLDOMNodePtr& node, const wchar_t* path, const wchar_t* text, long index);

    void RemoveChildNodeAll(const IXMLDOMNodePtr& node);
    void RemoveChildNodeAll(const IXMLDOMNodePtr& node, const _bstr_t& path);
    void RemoveChildNodeAll2(const IXMLDOMNodePtr& node, const wchar_t* path);

    static void GetNodeText(const IXMLDOMNodePtr& node, _bstr_t& out);
    static void GetNodeText2(const IXMLDOMNodePtr& node, CString& out);
    static void SetNodeText(const IXMLDOMNodePtr& node, const _bstr_t& text);
    static void SetNodeText2(const IXMLDOMNodePtr& node, const wchar_t* text);
    void GetChildNodeText(const IXMLDOMNodePtr& node, const _bstr_t& path, _bstr_t& out, long index);
    void GetChildNodeText2(const IXMLDOMNodePtr& node, const wchar_t* path, CString& out, long index);
    void SetChildNodeText(const IXMLDOMNodePtr& node, const _bstr_t& path, const _bstr_t& text, long index);
    void SetChildNodeText2(const IXMLDOMNodePtr& node, const wchar_t* path, const wchar_t* text, long index);

    void GetNodeAttribute(const IXMLDOMNodePtr& node, const _bstr_t& name, _bstr_t& out);
    void GetNodeAttribute2(const IXMLDOMNodePtr& node, const wchar_t* name, CString& out);
    void SetNodeAttribute(const IXMLDOMNodePtr& node, const _bstr_t& name, const _bstr_t& value);
    void SetNodeAttribute2(const IXMLDOMNodePtr& node, const wchar_t* name, const wchar_t* value);
    void GetChildNodeAttribute(const IXMLDOMNodePtr& node, const _bstr_t& path, const _bstr_t& attribute,
                               _bstr_t& out, long index);
    void GetChildNodeAttribute2(const IXMLDOMNodePtr& node, const wchar_t* path, const wchar_t* attribute,
                                CString& out, long index);
    void SetChildNodeAttribute(const IXMLDOMNodePtr& node, const _bstr_t& path, const _bstr_t& attribute,
                               const _bstr_t& value, long index);
    void SetChildNodeAttribute2(const IXMLDOMNodePtr& node, const wchar_t* path, const wchar_t* attribute,
                                const wchar_t* value, long index);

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

    // The index-th node of the selection; the bad-position warning when there are fewer.
    IXMLDOMNodePtr PickNode(const IXMLDOMNodePtr& context, const CString& path, long index);
    IXMLDOMNodePtr AddSingleNode(const IXMLDOMNodePtr& parent, const CString& name);
    IXMLDOMNodePtr AddPath(const IXMLDOMNodePtr& node, const CString& path, const CString& text, long index,
                           const wchar_t* function);
    void RemoveMatches(const IXMLDOMNodePtr& node, const CString& path);

private:
    int LoadText(const CString& text, const wchar_t* function);
};
