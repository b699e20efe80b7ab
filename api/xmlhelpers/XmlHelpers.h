// The shared helpers over the DOM through which every XML file and message is read and
// written. None throws: a DOM error becomes the helper's plain failure result (an empty
// handle, an empty string, FALSE or -1) and, where noted, the last-error text of
// XmlComError. Handles and strings are taken by value, so temporaries may be passed.
#pragma once

#include "base/CString.h"
#include "api/xmlhelpers/XmlHelpersExport.h"
#include "xml/XMLDOMDocument.h"

class _com_error;

// Formats the caught error into the last-error text (GetXmlLastError).
XMLHELPERS_EXPORT void DumpComError(const _com_error& error);

// A new document with asynchronous loading off, and the declaration
// "version='1.0' encoding='utf-8'" when addDeclaration is set; empty on failure.
XMLHELPERS_EXPORT IXMLDOMDocumentPtr CreateEmptyXMLDocument(BOOL addDeclaration);
// The root element of a new document (which lives on through it); empty for an empty name.
XMLHELPERS_EXPORT IXMLDOMNodePtr CreateXMLDocument(CString rootName, BOOL addDeclaration);
XMLHELPERS_EXPORT BOOL AddXMLDeclaration(IXMLDOMDocumentPtr document);

// FALSE for a missing file or one that does not parse (the document's parse error says why).
XMLHELPERS_EXPORT BOOL LoadXMLFile(IXMLDOMDocumentPtr document, CString path);
// Saves over a read-only file and leaves it read-only; FALSE, the file untouched, when its
// read-only attribute cannot be cleared.
XMLHELPERS_EXPORT BOOL SaveXMLFile(IXMLDOMDocumentPtr document, CString path);
XMLHELPERS_EXPORT BOOL SaveOwnerDocument(IXMLDOMNodePtr node, CString path);
XMLHELPERS_EXPORT IXMLDOMDocumentPtr GetOwnerDocument(IXMLDOMNodePtr node);
// Both drop only their own reference: the caller's handles and the document stay usable.
XMLHELPERS_EXPORT BOOL ReleaseOwnerDocument(IXMLDOMNodePtr node);
XMLHELPERS_EXPORT BOOL ReleaseXMLNode(IXMLDOMNodePtr node);

XMLHELPERS_EXPORT IXMLDOMNodePtr GetParentNode(IXMLDOMNodePtr node);
// The first child when it is an element, else that child's next sibling of whatever type.
XMLHELPERS_EXPORT IXMLDOMNodePtr GetChildNode(IXMLDOMNodePtr node);
XMLHELPERS_EXPORT IXMLDOMNodePtr SelectSingleNode(IXMLDOMNodePtr node, CString xpath);
XMLHELPERS_EXPORT IXMLDOMNodeListPtr SelectNodes(IXMLDOMNodePtr node, CString xpath);
XMLHELPERS_EXPORT BOOL ExistNode(IXMLDOMNodePtr node, CString xpath);
// Nodes the XPath selects ("*" when empty); 0 for an empty node, -1 on error.
XMLHELPERS_EXPORT int GetNodeCountByName(IXMLDOMNodePtr node, CString xpath);

// The text of the node and its descendants, kept wide (names in any script survive).
XMLHELPERS_EXPORT CString GetNodeText(IXMLDOMNodePtr node);
// The text of the first node the XPath selects; empty when it selects none.
XMLHELPERS_EXPORT CString GetChildText(IXMLDOMNodePtr node, CString xpath);
// TRUE with the first selected node's text; no match empties text, an empty node leaves it.
XMLHELPERS_EXPORT BOOL GetNodeTextByXPath(IXMLDOMNodePtr node, CString xpath, CString& text);
// With create set, a missing node becomes a child element named by the XPath text itself.
XMLHELPERS_EXPORT BOOL SetNodeTextByXPath(IXMLDOMNodePtr node, CString xpath, CString text, BOOL create);
// The first selected node whose text equals text exactly.
XMLHELPERS_EXPORT IXMLDOMNodePtr FindNodeByText(IXMLDOMNodePtr node, CString xpath, CString text);

// The name is matched without regard to case; FALSE also for a value that is empty.
XMLHELPERS_EXPORT BOOL GetAttribute(IXMLDOMNodePtr node, CString name, CString& value);
// The attribute's value (name matched without regard to case); empty when it is missing.
XMLHELPERS_EXPORT CString GetAttributeText(IXMLDOMNodePtr node, CString name);
// Sets an attribute the node already has (name matched exactly).
XMLHELPERS_EXPORT BOOL SetAttributeValue(IXMLDOMNodePtr node, CString name, CString value);
// Sets the attribute, adding it when the exact name is missing.
XMLHELPERS_EXPORT BOOL SetAttribute(IXMLDOMNodePtr node, CString name, CString value);

// Appends an element with that text; the count wide texts (const wchar_t*) that follow are
// attribute name and value pairs: a pair with an empty name is skipped, a last name without
// a value ignored.
XMLHELPERS_EXPORT IXMLDOMNodePtr AppendChildElement(IXMLDOMNodePtr parent, CString name, CString text, int count, ...);
// As above with the number written "%d".
XMLHELPERS_EXPORT IXMLDOMNodePtr AppendChildElement(IXMLDOMNodePtr parent, CString name, int value, int count, ...);

// TRUE also for a node without a parent.
XMLHELPERS_EXPORT BOOL RemoveNode(IXMLDOMNodePtr node);
XMLHELPERS_EXPORT BOOL RemoveChildElements(IXMLDOMNodePtr node);
// Copies the source's child elements into the target. A target child of the same name is
// removed first when removeExisting is set, and the copy appended beside it only when
// appendWhenExisting is set.
XMLHELPERS_EXPORT BOOL MergeChildElements(IXMLDOMNodePtr target, IXMLDOMNodePtr source, BOOL removeExisting,
                                          BOOL appendWhenExisting);
// Appends a copy of the source, first removing the target's child of that name unless
// keepExisting is set; the appended copy, or empty.
XMLHELPERS_EXPORT IXMLDOMNodePtr CopyNodeInto(IXMLDOMNodePtr target, IXMLDOMNodePtr source, BOOL keepExisting);
