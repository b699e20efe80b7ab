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

    // Node operations. A query is element names joined by "/", selected below the node (below
    // the document for an empty node); an index counts the selected nodes from 0. Operations on
    // a closed object warn "XML is not opened" and give an empty node, 0, -1 or nothing; a list
    // too short for the index gives the "Order is not valid" warning.

    // Finding.
    IXMLDOMNodePtr GetRootNode();
    IXMLDOMNodePtr GetNode(long index);
    IXMLDOMNodePtr GetNode(const _bstr_t& query, long index);
    IXMLDOMNodePtr GetNode2(const wchar_t* query, long index);
    IXMLDOMNodePtr GetChildNode(const IXMLDOMNodePtr& node, long index);
    IXMLDOMNodePtr GetChildNode(const IXMLDOMNodePtr& node, const _bstr_t& query, long index);
    IXMLDOMNodePtr GetChildNode2(const IXMLDOMNodePtr& node, const wchar_t* query, long index);
    IXMLDOMNodePtr GetParentNode(const IXMLDOMNodePtr& node);
    int GetChildCount(const IXMLDOMNodePtr& node);
    int GetNodeCount(const _bstr_t& query);
    int GetNodeCount2(const wchar_t* query);
    int GetNodeCount(const IXMLDOMNodePtr& node, const _bstr_t& query);
    int GetNodeCount2(const IXMLDOMNodePtr& node, const wchar_t* query);
    // -1 (the DOM's true) when the node has children, else 0.
    int IsHasChildren(const IXMLDOMNodePtr& node);

    // Reading one node; an empty node gives the empty text.
    static void GetNodeName(const IXMLDOMNodePtr& node, _bstr_t& out);
    static void GetNodeName2(const IXMLDOMNodePtr& node, CString& out);
    static void GetNodeText(const IXMLDOMNodePtr& node, _bstr_t& out);
    static void GetNodeText2(const IXMLDOMNodePtr& node, CString& out);
    static void GetNodeXML(const IXMLDOMNodePtr& node, _bstr_t& out);
    static void GetNodeXML2(const IXMLDOMNodePtr& node, CString& out);
    // A node without attributes (not an element) is an error: the plain form then leaves its
    // output as it was, the form ending in 2 empties it.
    void GetNodeAttribute(const IXMLDOMNodePtr& node, const _bstr_t& name, _bstr_t& out);
    void GetNodeAttribute2(const IXMLDOMNodePtr& node, const wchar_t* name, CString& out);

    // Finding and reading in one call.
    void GetNodeXML(const _bstr_t& query, _bstr_t& out, long index);
    void GetNodeXML2(const wchar_t* query, CString& out, long index);
    void GetNodeText(const _bstr_t& query, _bstr_t& out, long index);
    void GetNodeText2(const wchar_t* query, CString& out, long index);
    void GetNodeAttribute(const _bstr_t& query, const _bstr_t& name, _bstr_t& out, long index);
    void GetNodeAttribute2(const wchar_t* query, const wchar_t* name, CString& out, long index);
    void GetChildNodeXML(const IXMLDOMNodePtr& node, const _bstr_t& query, _bstr_t& out, long index);
    void GetChildNodeXML2(const IXMLDOMNodePtr& node, const wchar_t* query, CString& out, long index);
    void GetChildNodeText(const IXMLDOMNodePtr& node, const _bstr_t& query, _bstr_t& out, long index);
    void GetChildNodeText2(const IXMLDOMNodePtr& node, const wchar_t* query, CString& out, long index);
    void GetChildNodeAttribute(const IXMLDOMNodePtr& node, const _bstr_t& query, const _bstr_t& attribute,
                               _bstr_t& out, long index);
    void GetChildNodeAttribute2(const IXMLDOMNodePtr& node, const wchar_t* query, const wchar_t* attribute,
                                CString& out, long index);

    // Writing. Setting a node's text replaces its whole content.
    static void SetNodeText(const IXMLDOMNodePtr& node, const _bstr_t& text);
    static void SetNodeText2(const IXMLDOMNodePtr& node, const wchar_t* text);
    void SetNodeAttribute(const IXMLDOMNodePtr& node, const _bstr_t& name, const _bstr_t& value);
    void SetNodeAttribute2(const IXMLDOMNodePtr& node, const wchar_t* name, const wchar_t* value);

    // Walks the path, taking the first element of each step or appending it when missing; the
    // last step takes the index-th element of its name. The end node gets the text in place
    // of its text content; element children it already had are kept.
    IXMLDOMNodePtr AddNode(const _bstr_t& path, const _bstr_t& text, long index);
    IXMLDOMNodePtr AddNode2(const wchar_t* path, const wchar_t* text, long index);
    IXMLDOMNodePtr AddChildNode(const IXMLDOMNodePtr& node, const _bstr_t& path, const _bstr_t& text, long index);
    IXMLDOMNodePtr AddChildNode2(const IXMLDOMNodePtr& node, const wchar_t* path, const wchar_t* text, long index);

    // Setting at a path: found, or made along the path.
    void SetNodeText(const _bstr_t& path, const _bstr_t& text, long index);
    void SetNodeText2(const wchar_t* path, const wchar_t* text, long index);
    void SetNodeAttribute(const _bstr_t& path, const _bstr_t& name, const _bstr_t& value, long index);
    void SetNodeAttribute2(const wchar_t* path, const wchar_t* name, const wchar_t* value, long index);
    void SetChildNodeText(const IXMLDOMNodePtr& node, const _bstr_t& path, const _bstr_t& text, long index);
    void SetChildNodeText2(const IXMLDOMNodePtr& node, const wchar_t* path, const wchar_t* text, long index);
    void SetChildNodeAttribute(const IXMLDOMNodePtr& node, const _bstr_t& path, const _bstr_t& attribute,
                               const _bstr_t& value, long index);
    void SetChildNodeAttribute2(const IXMLDOMNodePtr& node, const wchar_t* path, const wchar_t* attribute,
                                const wchar_t* value, long index);

    // Removing.
    void RemoveNode(const IXMLDOMNodePtr& node);
    void RemoveNode(const _bstr_t& query, long index);
    void RemoveNode2(const wchar_t* query, long index);
    void RemoveChildNode(const IXMLDOMNodePtr& node, const _bstr_t& query, long index);
    void RemoveChildNode2(const IXMLDOMNodePtr& node, const wchar_t* query, long index);
    void RemoveChildNodeAll(const IXMLDOMNodePtr& node);
    void RemoveChildNodeAll(const IXMLDOMNodePtr& node, const _bstr_t& query);
    void RemoveChildNodeAll2(const IXMLDOMNodePtr& node, const wchar_t* query);
    void RemoveNodeAll(const _bstr_t& query);
    void RemoveNodeAll2(const wchar_t* query);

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

    // The index-th node of a list; the bad-position warning when the list is shorter.
    IXMLDOMNodePtr PickFromList(const IXMLDOMNodeListPtr& list, long index);
    IXMLDOMNodePtr FindNode(const CString& query, long index);
    IXMLDOMNodePtr FindChildNode(const IXMLDOMNodePtr& node, const CString& query, long index);
    int CountNodes(const IXMLDOMNodePtr& node, const CString& query);
    IXMLDOMNodePtr AddSingleNode(const IXMLDOMNodePtr& parent, const _bstr_t& name);
    IXMLDOMNodePtr AddPath(const IXMLDOMNodePtr& node, const CString& path, const CString& text, long index,
                           const wchar_t* action);
    // 0 when the node holds no attributes (the error entry is written).
    int ReadAttribute(const IXMLDOMNodePtr& node, const CString& name, CString& out);
    void WriteAttribute(const IXMLDOMNodePtr& node, const CString& name, const CString& value);
    void SetPathAttribute(const IXMLDOMNodePtr& node, const CString& path, const CString& name,
                          const CString& value, long index);
    void SetPathText(const IXMLDOMNodePtr& node, const CString& path, const CString& text, long index);
    void RemoveMatches(const IXMLDOMNodePtr& context, const CString& query, const wchar_t* action);

private:
    int LoadText(const CString& text, const wchar_t* function);
};
