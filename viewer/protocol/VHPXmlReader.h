// Reading the stored form of a protocol: child texts and numbers, the "Item" entries of a
// sequence with their "Index", keywords and the rectangle text. A bad value never stops the
// read; it reads as the stored form's default, and IsFaulted tells the caller afterwards.
#pragma once

#include "base/CString.h"
#include "base/Types.h"
#include "viewer/module/HalvexExport.h"
#include "viewer/protocol/HPDefinitionRecords.h"
#include "xml/XMLDOMNode.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

class HALVEX_EXPORT CVHPXmlReader {
public:
    // The first child element of that name; empty when missing.
    static IXMLDOMNodePtr Child(const IXMLDOMNodePtr& parent, const wchar_t* name);
    // Every child element of that name ("*" for all), in document order.
    static std::vector<IXMLDOMNodePtr> Children(const IXMLDOMNodePtr& parent, const wchar_t* name);
    // The text of the first child of that name; empty when missing.
    static CString Text(const IXMLDOMNodePtr& parent, const wchar_t* name);
    // The position of the text in the list, compared without regard to case; -1 for none.
    static int Keyword(const CString& text, std::initializer_list<const wchar_t*> words);
    template <size_t N>
    static int Keyword(const CString& text, const wchar_t* const (&words)[N])
    {
        for (size_t i = 0; i < N; ++i)
            if (text.CompareNoCase(words[i]) == 0)
                return static_cast<int>(i);
        return -1;
    }

    // Leading blanks, a sign and the digits that follow; 0 without digits. A number that
    // does not fit in 32 bits reads 0 and faults the read.
    int Number(const CString& text);
    int Number(const IXMLDOMNodePtr& parent, const wchar_t* name) { return Number(Text(parent, name)); }
    // "first\second" as two numbers; without a backslash the first is 0 and the whole text
    // the second.
    void NumberPair(const CString& text, int (&values)[2]);
    // A stored number that counts from 1, back to 0-based (the lowest int faults and reads 0).
    int NumberMinusOne(const IXMLDOMNodePtr& parent, const wchar_t* name);
    // The attribute "Index" of an entry: 1 with the key, 0 without one (or with an empty
    // one), -1 for a text other than a number from 0 to 2^31-1, which faults the read.
    int Index(const IXMLDOMNodePtr& item, int& key);
    // The text "(x1,y1),(x2,y2)" (origin lower left, fractions of the whole) as left, top,
    // right, bottom in per cent from the top left, each rounded to a hundredth and held to
    // 0-100. A text that is not of that form reads as no text: 0, 100, 0, 100; that and a
    // value held to the range fault the read.
    RECT Rect(const CString& text);

    // The four selector children of an entry.
    _HPSELECTOR Selector(const IXMLDOMNodePtr& item);

    bool IsFaulted() const { return m_faulted; }
    void Fault() { m_faulted = true; }

private:
    bool m_faulted = false;
};
