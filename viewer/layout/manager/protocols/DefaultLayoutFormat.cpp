/*
 * Finds elements of the default layout by attribute value and turns cell-grid text into two
 * numbers and back. The finders for entries, arrangements and monitors share one search that gives
 * null for a null parent, so calls can be chained without a check between them. Malformed numbers
 * read as 0 instead of raising an error.
 */
#include "viewer/layout/manager/protocols/DefaultLayoutFormat.h"

#include "api/host/XmlHelpers.h"
#include "xml/XMLDOMElement.h"
#include "xml/XMLDOMNodeList.h"

#include <cwchar>
#include <cwctype>

namespace defaultlayout {

namespace {

// Leading blanks skipped; 0 when no digit follows.
int CellNumber(const CString& part)
{
    const wchar_t* text = part.GetString();
    while (*text != L'\0' && std::iswspace(static_cast<wint_t>(*text)) != 0)
        ++text;
    // wcstol alone would accept a sign; with this check "-3" reads as 0.
    if (std::iswdigit(static_cast<wint_t>(*text)) == 0)
        return 0;
    return static_cast<int>(std::wcstol(text, nullptr, 10));
}

} // namespace

IXMLDOMNodePtr FindChildWith(IXMLDOMNodePtr parent, const wchar_t* element, const wchar_t* attribute,
                             const CString& value)
{
    if (!parent)
        return nullptr;
    IXMLDOMNodeListPtr children = SelectNodes(parent, element);
    for (long i = 0; children && i < children->Getlength(); ++i) {
        IXMLDOMNodePtr child = children->Getitem(i);
        CString found;
        if (GetAttribute(child, attribute, found) && found == value)
            return child;
    }
    return nullptr;
}

IXMLDOMNodePtr FindEntry(IXMLDOMNodePtr root, const CString& name)
{
    // Without the check an empty name would match an entry whose Name attribute is empty.
    return name.IsEmpty() ? nullptr : FindChildWith(root, L"Modality_sequence", L"Name", name);
}

IXMLDOMNodePtr FindArrangement(IXMLDOMNodePtr entry, const CString& count)
{
    return FindChildWith(entry, L"Monitor_sequence", L"Monitor_Count", count);
}

CString ArrangementKey(int monitorCount)
{
    CString text;
    text.Format(L"%d", monitorCount);
    return text;
}

IXMLDOMNodePtr FindMonitor(IXMLDOMNodePtr arrangement, int index)
{
    return FindChildWith(arrangement, L"Monitor", L"Index", ArrangementKey(index));
}

bool IsDeleted(IXMLDOMNodePtr arrangement)
{
    CString value;
    return arrangement && GetAttribute(arrangement, L"deleted", value) && CellNumber(value) == 1;
}

CString FormatCellLayout(int first, int second)
{
    CString text;
    text.Format(L"%2d X %-2d", first, second);
    text.Trim();
    return text;
}

void ReadCellLayout(const CString& text, int& first, int& second)
{
    if (text.IsEmpty()) {
        first = 1;
        second = 1;
        return;
    }
    // "2 X 3" splits into "2 " and " 3", "10 X 12" into "10" and "12", so only numbers of up to
    // two digits survive the round trip.
    first = CellNumber(text.Left(2));
    second = CellNumber(text.Right(2));
}

} // namespace defaultlayout
