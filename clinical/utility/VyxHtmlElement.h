// One node of the HTML document model: a text run, a comment, a start tag (its end tag as last
// child), an end tag or a single tag, kept as the token it was read from so that writing the
// tree gives the page back byte for byte.
#pragma once

#include "utility/SaltrekExport.h"

#include "base/CString.h"

#include <vector>

class CFile;
class VyxHtmlSelection;

enum VyxHTML_ELEMENT_TYPE : int {
    VyxHTML_TEXT = 0,
    VyxHTML_COMMENT = 1,
    VyxHTML_START = 2,
    VyxHTML_END = 3,
    VyxHTML_SINGLE = 4,
};

struct __Vyx_HTML_ATTRIBUTE {
    CString strName;
    CString strValue;  // as in the source: with its quotation marks when it had them
};

class SALTREK_EXPORT VyxHtmlElement {
public:
    explicit VyxHtmlElement(VyxHtmlElement* parent = nullptr);
    virtual ~VyxHtmlElement();
    VyxHtmlElement(const VyxHtmlElement&) = delete;
    VyxHtmlElement& operator=(const VyxHtmlElement&) = delete;

    void Clear();
    CString GetTagName() const { return m_strTagName; }
    CString GetEndTagName() const { return m_strEndTagName; }
    VyxHtmlElement* GetParent() const { return m_pParent; }
    VyxHTML_ELEMENT_TYPE GetType() const { return m_nType; }
    int GetChildCount() const { return static_cast<int>(m_Children.size()); }
    VyxHtmlElement* GetChild(int index) const;
    BOOL CanHasChild() const { return m_nType == VyxHTML_START; }
    CString GetHtmlText() const { return m_strHtml; }
    CString GetFullText() const;
    int GetAttributeCount() const { return static_cast<int>(m_Attributes.size()); }
    const __Vyx_HTML_ATTRIBUTE* GetAttributeAt(int index) const;

    VyxHtmlElement* FindChild(LPCTSTR tagName, int index) const;
    VyxHtmlElement* FindChildFormPath(LPCTSTR tagPath, int index) const;
    VyxHtmlElement* FindParent(LPCTSTR endTagName);

    CString GetAttribute(LPCTSTR name) const;
    void SetAttribute(LPCTSTR name, LPCTSTR value, BOOL update);
    void DeleteAttribute(LPCTSTR name, BOOL update);
    void UpdateElement(BOOL fromAttributes);

    int AddChild(VyxHtmlElement* child, BOOL insert);
    int AddChild_Html(LPCTSTR text);
    void SetHtmlText(LPCTSTR text);
    void RemoveChild(VyxHtmlElement* child);
    void RemoveChildAll();
    int SelectChild(LPCTSTR tagName, VyxHtmlSelection* selection);

    // Cuts a text into tags ("<" to the next ">") and the runs of text between them.
    static int SplitElement(const CString& text, std::vector<CString>& tokens);

protected:
    friend class VyxHtml;

    void SetFromHtml(const CString& token);
    int FindAttribute(LPCTSTR name) const;
    BOOL WriteToFile(CFile& file) const;
    // Builds tokens below this element; `insertBeforeEnd` makes later inserted children of a
    // closed element go before its end tag.
    void BuildTree(const std::vector<CString>& tokens, size_t first, BOOL insertBeforeEnd);

private:
    void ReadAttributes(const CString& rest);

    CString m_strHtml;
    CString m_strTagName;
    CString m_strEndTagName;
    VyxHTML_ELEMENT_TYPE m_nType = VyxHTML_TEXT;
    std::vector<__Vyx_HTML_ATTRIBUTE> m_Attributes;
    VyxHtmlElement* m_pParent = nullptr;
    std::vector<VyxHtmlElement*> m_Children;
    int m_nInsertPos = -1;
};
