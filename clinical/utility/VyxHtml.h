// A forgiving HTML reader and writer: the page becomes a tree of its tokens, which can be
// searched and changed, and is written back without reformatting. Bytes are read one
// character each (no decoding) and written back the same, so a page round-trips exactly.
#pragma once

#include "utility/SaltrekExport.h"
#include "utility/VyxHtmlElement.h"

#include "base/CString.h"

class SALTREK_EXPORT VyxHtml {
public:
    VyxHtml();
    virtual ~VyxHtml();
    VyxHtml(const VyxHtml&) = delete;
    VyxHtml& operator=(const VyxHtml&) = delete;

    // Adds the file's elements under the root; FALSE when it cannot be read.
    BOOL Open(LPCTSTR path);
    int Load(LPCTSTR text);
    BOOL Save(LPCTSTR path) const;
    void Close();

    VyxHtmlElement* GetRoot() { return &m_Root; }
    VyxHtmlElement* FindElement(LPCTSTR tagPath, int index) const;
    VyxHtmlElement* FindElement(VyxHtmlElement* parent, LPCTSTR tagName, int index) const;

private:
    VyxHtmlElement m_Root;
};
