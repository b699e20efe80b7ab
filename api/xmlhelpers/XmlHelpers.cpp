/*
 * Wraps the MSXML document model in free functions that catch COM errors and return null, FALSE or
 * an empty text instead. Caught errors mostly pass through DumpComError, which keeps the last
 * message per thread; a later success does not clear it. Reads go through SelectSingleNode and
 * GetNodeText, new elements through AppendElementV. Merging and copying share CopyThroughText,
 * which produces a detached copy that the caller then attaches.
 */
#include "api/xmlhelpers/XmlHelpers.h"

#include "api/xmlhelpers/XmlComError.h"
#include "base/ComError.h"
#include "base/FileSystem.h"
#include "xml/MsXml.h"

#include <cstdarg>

namespace xmlhelpers {

constexpr wchar_t kDeclarationData[] = L"version='1.0' encoding='utf-8'";
constexpr wchar_t kAllChildElements[] = L"*";

// A document node has no owner document, so it stands for itself. This lets elements be appended
// directly to a document. The node must not be null.
IXMLDOMDocumentPtr OwnerOf(const IXMLDOMNodePtr& node)
{
    return node->GetnodeType() == NODE_DOCUMENT ? IXMLDOMDocumentPtr(node) : node->GetownerDocument();
}

// The element with the pairs of attribute texts that follow count in args.
IXMLDOMNodePtr AppendElementV(IXMLDOMNodePtr parent, const CString& name, const CString& text, int count,
                              va_list args)
{
    try {
        if (!parent)
            return nullptr;
        IXMLDOMDocumentPtr document = OwnerOf(parent);
        if (!document)
            return nullptr;
        IXMLDOMElementPtr element = document->createElement(name);
        element->Puttext(text);
        const wchar_t* attribute = nullptr;
        for (int i = 0; i < count; ++i) {
            // Each variable argument is read as a wide string pointer, so callers must pass raw
            // pointers and not CString objects.
            const wchar_t* string = va_arg(args, const wchar_t*);
            // Even positions hold names and odd ones values. With a count of 3 the third string is
            // a name without a value and is dropped.
            if (i % 2 == 0) {
                attribute = string;
                continue;
            }
            // A pair with a null or empty name is skipped; a null value is written as an empty
            // attribute.
            if (attribute != nullptr && *attribute != L'\0')
                element->setAttribute(attribute, string != nullptr ? string : L"");
        }
        // The element is attached last, so an error while it is being built leaves the parent
        // unchanged.
        return parent->appendChild(element);
    } catch (const _com_error& error) {
        DumpComError(error);
        return nullptr;
    }
}

// The first child of node named like name, or empty.
IXMLDOMNodePtr FirstChildNamed(const IXMLDOMNodePtr& node, const CString& name)
{
    // The comparison is exact, including case, and looks at direct children of any node type.
    for (IXMLDOMNodePtr child = node->GetfirstChild(); child; child = child->GetnextSibling()) {
        if (child->GetnodeName() == name)
            return child;
    }
    return nullptr;
}

// A copy of node's XML text as the first child of a new document, imported into target's
// document; empty when the text does not load.
IXMLDOMNodePtr CopyThroughText(const IXMLDOMNodePtr& node, const IXMLDOMNodePtr& target)
{
    IXMLDOMDocumentPtr temporary = CreateEmptyXMLDocument(FALSE);
    if (!temporary || temporary->loadXML(node->Getxml()) == VARIANT_FALSE)
        return nullptr;
    IXMLDOMNodePtr first = temporary->GetfirstChild();
    if (!first)
        return nullptr;
    // A node belongs to the document that created it, so it is imported before use elsewhere. The
    // import is deep but leaves the copy unattached.
    return OwnerOf(target)->importNode(first, VARIANT_TRUE);
}

} // namespace xmlhelpers

void DumpComError(const _com_error& error)
{
    ReportXmlComError(error);
}

IXMLDOMDocumentPtr CreateEmptyXMLDocument(BOOL addDeclaration)
{
    try {
        IXMLDOMDocumentPtr document;
        // CreateInstance reports failure by its result code, so it is tested here and not left to
        // the catch block.
        if (FAILED(document.CreateInstance()))
            return nullptr;
        if (addDeclaration && !AddXMLDeclaration(document))
            return nullptr;
        return document;
    } catch (const _com_error&) {
        return nullptr;
    }
}

// Returns the root element, not the document; callers reach the document through GetOwnerDocument.
IXMLDOMNodePtr CreateXMLDocument(CString rootName, BOOL addDeclaration)
{
    if (rootName.IsEmpty())
        return nullptr;
    try {
        IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(addDeclaration);
        if (!document)
            return nullptr;
        return document->appendChild(document->createElement(rootName));
    } catch (const _com_error&) {
        return nullptr;
    }
}

BOOL AddXMLDeclaration(IXMLDOMDocumentPtr document)
{
    try {
        document->appendChild(document->createProcessingInstruction(L"xml", xmlhelpers::kDeclarationData));
        return TRUE;
    } catch (const _com_error& error) {
        DumpComError(error);
        return FALSE;
    }
}

BOOL LoadXMLFile(IXMLDOMDocumentPtr document, CString path)
{
    if (!document || path.IsEmpty() || !PathFileExists(path))
        return FALSE;
    try {
        // A file that does not parse makes load return VARIANT_FALSE without an exception, so that
        // failure leaves no error text.
        return document->load(path) != VARIANT_FALSE ? TRUE : FALSE;
    } catch (const _com_error& error) {
        DumpComError(error);
        return FALSE;
    }
}

// Saves over a read-only file by clearing that flag for the duration of the save. If the flag
// cannot be cleared, nothing is written.
BOOL SaveXMLFile(IXMLDOMDocumentPtr document, CString path)
{
    if (!document)
        return FALSE;
    const DWORD attributes = GetFileAttributes(path);
    // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a file that does not
    // exist yet would look read-only.
    const bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
    if (readOnly && !SetFileAttributes(path, attributes & ~FILE_ATTRIBUTE_READONLY))
        return FALSE;
    BOOL saved = FALSE;
    try {
        document->save(path);
        saved = TRUE;
    } catch (const _com_error& error) {
        DumpComError(error);
    }
    // The original attributes are put back whether or not the save succeeded.
    if (readOnly)
        SetFileAttributes(path, attributes);
    return saved;
}

BOOL SaveOwnerDocument(IXMLDOMNodePtr node, CString path)
{
    return SaveXMLFile(GetOwnerDocument(node), path);
}

IXMLDOMDocumentPtr GetOwnerDocument(IXMLDOMNodePtr node)
{
    try {
        IXMLDOMDocumentPtr document = node->GetownerDocument();
        // The error is raised inside the function's own try block, so a missing owner is reported
        // like any other COM error and the caller gets null.
        if (!document)
            _com_issue_error(E_FAIL, L"The node has no owner document.");
        return document;
    } catch (const _com_error& error) {
        DumpComError(error);
        return nullptr;
    }
}

// Drops the references held by this call; the result tells whether the node has an owner document.
BOOL ReleaseOwnerDocument(IXMLDOMNodePtr node)
{
    if (!node)
        return FALSE;
    IXMLDOMDocumentPtr document = GetOwnerDocument(node);
    return document ? TRUE : FALSE;
}

// The pointer is passed by value, so the caller's own reference remains.
BOOL ReleaseXMLNode(IXMLDOMNodePtr node)
{
    node.Release();
    return TRUE;
}

IXMLDOMNodePtr GetParentNode(IXMLDOMNodePtr node)
{
    try {
        return node->GetparentNode();
    } catch (const _com_error& error) {
        DumpComError(error);
        return nullptr;
    }
}

IXMLDOMNodePtr GetChildNode(IXMLDOMNodePtr node)
{
    if (!node)
        return nullptr;
    try {
        IXMLDOMNodePtr child = node->GetfirstChild();
        if (!child || child->GetnodeType() == NODE_ELEMENT)
            return child;
        // Steps over a single leading node that is not an element, such as an XML declaration. The
        // sibling is returned whatever its type, and is null when there is none.
        return child->GetnextSibling();
    } catch (const _com_error& error) {
        DumpComError(error);
        return nullptr;
    }
}

IXMLDOMNodePtr SelectSingleNode(IXMLDOMNodePtr node, CString xpath)
{
    if (!node)
        return nullptr;
    try {
        return node->selectSingleNode(xpath);
    } catch (const _com_error& error) {
        DumpComError(error);
        return nullptr;
    }
}

IXMLDOMNodeListPtr SelectNodes(IXMLDOMNodePtr node, CString xpath)
{
    if (!node)
        return nullptr;
    try {
        return node->selectNodes(xpath);
    } catch (const _com_error& error) {
        DumpComError(error);
        return nullptr;
    }
}

BOOL ExistNode(IXMLDOMNodePtr node, CString xpath)
{
    return SelectSingleNode(node, xpath) ? TRUE : FALSE;
}

// A null node counts as 0, while a failed selection gives -1. An empty path counts the child
// elements.
int GetNodeCountByName(IXMLDOMNodePtr node, CString xpath)
{
    if (!node)
        return 0;
    IXMLDOMNodeListPtr list = SelectNodes(node, xpath.IsEmpty() ? CString(xmlhelpers::kAllChildElements) : xpath);
    return list ? static_cast<int>(list->Getlength()) : -1;
}

// A missing node and an empty one both give an empty text; GetNodeTextByXPath tells them apart.
CString GetChildText(IXMLDOMNodePtr node, CString xpath)
{
    return GetNodeText(SelectSingleNode(node, xpath));
}

CString GetAttributeText(IXMLDOMNodePtr node, CString name)
{
    CString value;
    GetAttribute(node, name, value);
    return value;
}

CString GetNodeText(IXMLDOMNodePtr node)
{
    if (!node)
        return CString();
    try {
        return node->Gettext();
    } catch (const _com_error& error) {
        DumpComError(error);
        return CString();
    }
}

// A null node leaves text untouched, but a path without a match empties it.
BOOL GetNodeTextByXPath(IXMLDOMNodePtr node, CString xpath, CString& text)
{
    if (!node)
        return FALSE;
    IXMLDOMNodePtr found = SelectSingleNode(node, xpath);
    if (!found) {
        text.Empty();
        return FALSE;
    }
    text = GetNodeText(found);
    return TRUE;
}

BOOL SetNodeTextByXPath(IXMLDOMNodePtr node, CString xpath, CString text, BOOL create)
{
    if (!node)
        return FALSE;
    try {
        // The selection is called directly and not through the helper, because the helper's null
        // would make a failed path look like a missing node and lead to creating one.
        IXMLDOMNodePtr found = node->selectSingleNode(xpath);
        if (found) {
            found->Puttext(text);
            return TRUE;
        }
    } catch (const _com_error& error) {
        DumpComError(error);
        return FALSE;
    }
    if (!create)
        return FALSE;
    // The path itself becomes the new element's name, so creation works for a plain name and not
    // for a path such as "a/b".
    AppendChildElement(node, xpath, text, 0);
    return TRUE;
}

// Comparing in code and not inside the XPath means the text may contain quotes. The first exact
// match is returned.
IXMLDOMNodePtr FindNodeByText(IXMLDOMNodePtr node, CString xpath, CString text)
{
    IXMLDOMNodeListPtr list = SelectNodes(node, xpath);
    if (!list)
        return nullptr;
    try {
        for (long i = 0; i < list->Getlength(); ++i) {
            IXMLDOMNodePtr item = list->Getitem(i);
            if (item->Gettext() == text)
                return item;
        }
    } catch (const _com_error& error) {
        DumpComError(error);
    }
    return nullptr;
}

// Names are compared without regard to case, which is why the attributes are walked one by one.
// FALSE means missing or empty alike.
BOOL GetAttribute(IXMLDOMNodePtr node, CString name, CString& value)
{
    value.Empty();
    try {
        // The conversion gives null for a node that is not an element, so such a node is reported
        // as an error.
        if (!IXMLDOMElementPtr(node))
            _com_issue_error(E_FAIL, L"The node has no attributes.");
        IXMLDOMNodeListPtr attributes = node->selectNodes(L"@*");
        for (long i = 0; i < attributes->Getlength(); ++i) {
            IXMLDOMNodePtr attribute = attributes->Getitem(i);
            if (attribute->GetnodeName().CompareNoCase(name) == 0) {
                value = attribute->GetnodeValue();
                break;
            }
        }
        return value.IsEmpty() ? FALSE : TRUE;
    } catch (const _com_error& error) {
        DumpComError(error);
        return FALSE;
    }
}

// Changes an attribute that already exists and reports an error if it does not; SetAttribute also
// creates it.
BOOL SetAttributeValue(IXMLDOMNodePtr node, CString name, CString value)
{
    if (!node || name.IsEmpty())
        return FALSE;
    try {
        IXMLDOMElementPtr element(node);
        if (!element || !element->getAttributeNode(name))
            _com_issue_error(E_FAIL, L"The node has no attribute '" + name + L"'.");
        element->setAttribute(name, value);
        return TRUE;
    } catch (const _com_error& error) {
        DumpComError(error);
        return FALSE;
    }
}

BOOL SetAttribute(IXMLDOMNodePtr node, CString name, CString value)
{
    if (!node || name.IsEmpty())
        return FALSE;
    try {
        IXMLDOMElementPtr element(node);
        if (!element || !element->GetownerDocument())
            _com_issue_error(E_FAIL, L"The node takes no attributes.");
        element->setAttribute(name, value);
        return TRUE;
    } catch (const _com_error& error) {
        DumpComError(error);
        return FALSE;
    }
}

// The count is the number of strings that follow, not of pairs: two attributes need 4.
IXMLDOMNodePtr AppendChildElement(IXMLDOMNodePtr parent, CString name, CString text, int count, ...)
{
    va_list args;
    va_start(args, count);
    IXMLDOMNodePtr result = xmlhelpers::AppendElementV(parent, name, text, count, args);
    va_end(args);
    return result;
}

// An int argument selects this overload and is written in decimal, so 7 becomes the text "7".
IXMLDOMNodePtr AppendChildElement(IXMLDOMNodePtr parent, CString name, int value, int count, ...)
{
    CString text;
    text.Format(L"%d", value);
    va_list args;
    va_start(args, count);
    IXMLDOMNodePtr result = xmlhelpers::AppendElementV(parent, name, text, count, args);
    va_end(args);
    return result;
}

BOOL RemoveNode(IXMLDOMNodePtr node)
{
    if (!node)
        return FALSE;
    try {
        IXMLDOMNodePtr parent = node->GetparentNode();
        // A node without a parent is already detached, which counts as success.
        if (parent)
            parent->removeChild(node);
        return TRUE;
    } catch (const _com_error& error) {
        DumpComError(error);
        return FALSE;
    }
}

BOOL RemoveChildElements(IXMLDOMNodePtr node)
{
    if (!node)
        return FALSE;
    try {
        // The path matches elements only, so text and comments stay in the node.
        IXMLDOMNodeListPtr children = node->selectNodes(xmlhelpers::kAllChildElements);
        for (long i = 0; i < children->Getlength(); ++i)
            node->removeChild(children->Getitem(i));
        return TRUE;
    } catch (const _com_error& error) {
        DumpComError(error);
        return FALSE;
    }
}

// For a child whose name already exists in target, both flags replace it, removeExisting alone
// deletes it, appendWhenExisting alone adds a second one, and neither keeps the old one. New names
// are appended in each case.
BOOL MergeChildElements(IXMLDOMNodePtr target, IXMLDOMNodePtr source, BOOL removeExisting,
                        BOOL appendWhenExisting)
{
    try {
        IXMLDOMNodeListPtr children = source->selectNodes(xmlhelpers::kAllChildElements);
        if (!target)
            _com_issue_error(E_POINTER);
        // Checks that a document can be created at all before target is changed; the copies below
        // need one.
        if (!CreateEmptyXMLDocument(FALSE))
            return FALSE;
        for (long i = 0; i < children->Getlength(); ++i) {
            IXMLDOMNodePtr child = children->Getitem(i);
            IXMLDOMNodePtr copy = xmlhelpers::CopyThroughText(child, target);
            // This lookup also sees copies added earlier in the loop. With both flags set and
            // source children a=2 and a=3, the 3 replaces the 2.
            IXMLDOMNodePtr existing = xmlhelpers::FirstChildNamed(target, child->GetnodeName());
            if (existing && removeExisting)
                target->removeChild(existing);
            if ((!existing || appendWhenExisting) && copy)
                target->appendChild(copy);
        }
        return TRUE;
    } catch (const _com_error& error) {
        DumpComError(error);
        return FALSE;
    }
}

IXMLDOMNodePtr CopyNodeInto(IXMLDOMNodePtr target, IXMLDOMNodePtr source, BOOL keepExisting)
{
    try {
        if (!target || !source)
            _com_issue_error(E_POINTER);
        IXMLDOMNodePtr copy = xmlhelpers::CopyThroughText(source, target);
        // The copy is made before anything is removed, so a failed copy leaves target as it was.
        if (!copy)
            _com_issue_error(E_FAIL, L"The source node could not be copied.");
        if (!keepExisting) {
            // Just the first child with the same name is removed; further ones stay. The copy goes
            // to the end, not to the old position.
            IXMLDOMNodePtr existing = xmlhelpers::FirstChildNamed(target, copy->GetnodeName());
            if (existing)
                target->removeChild(existing);
        }
        return target->appendChild(copy);
    } catch (const _com_error& error) {
        DumpComError(error);
        return nullptr;
    }
}
