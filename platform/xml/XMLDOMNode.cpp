/*
 * Implements the DOM handles over pugixml: a handle holds the shared DocumentData, a node pointer
 * and, for attributes, an attribute pointer. An attribute handle's node is its owner element, so
 * methods test for an attribute before they trust the node. Nodes taken out of the tree are not
 * freed but moved below a staging element, itself a child of the document, which is why walks,
 * printing and XPath results have to leave it out. Insertions of existing nodes all go through
 * insertBefore, which enforces the structure rules.
 */
#include "xml/XMLDOMNode.h"

#include "xml/XMLDOMDocument.h"
#include "xml/XMLDOMNodeList.h"
#include "xml/internal/DocumentData.h"

#include <cctype>
#include <cstring>
#include <iterator>

using xml::detail::DocumentData;

namespace {

// pugixml may hand its output over in several pieces, so each call appends to the text so far.
class StringWriter : public pugi::xml_writer {
public:
    void write(const void* data, size_t size) override
    {
        text.append(static_cast<const char*>(data), size);
    }
    std::string text;
};

bool CanHaveChildren(pugi::xml_node node)
{
    return node.type() == pugi::node_element || node.type() == pugi::node_document;
}

// The declaration's attributes as the data of the "xml" instruction.
CString DeclarationData(pugi::xml_node node)
{
    CString data;
    for (pugi::xml_attribute attribute : node.attributes()) {
        // The space goes before each attribute but the first: version 1.0 and encoding UTF-8 give
        // version="1.0" encoding="UTF-8".
        if (!data.IsEmpty())
            data += L' ';
        data += xml::detail::FromUtf8(attribute.name()) + L"=\"" +
                xml::detail::FromUtf8(attribute.value()) + L"\"";
    }
    return data;
}

// True for a parsed declaration and for a processing instruction whose target is xml in any letter
// case. A null node gives false, so the first child of an empty document can be passed without a
// test.
bool IsXmlDeclaration(pugi::xml_node node)
{
    if (node.type() == pugi::node_declaration)
        return true;
    if (node.type() != pugi::node_pi)
        return false;
    const char* name = node.name();
    // The length test keeps the three index reads inside the string and lets xml-stylesheet pass
    // as an ordinary instruction. The casts are needed because tolower is undefined for negative
    // char values.
    return std::strlen(name) == 3 && std::tolower(static_cast<unsigned char>(name[0])) == 'x' &&
           std::tolower(static_cast<unsigned char>(name[1])) == 'm' &&
           std::tolower(static_cast<unsigned char>(name[2])) == 'l';
}

// The first child the caller sees, leaving out the node being moved.
pugi::xml_node FirstVisibleChild(const DocumentData& data, pugi::xml_node parent, pugi::xml_node moving)
{
    // Leaving out the moving node lets a declaration already in place be inserted again before the
    // root: in (declaration, root) the first other child is then the root, which equals the
    // reference node.
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
        if (!data.IsStaging(child) && child != moving)
            return child;
    return pugi::xml_node();
}

[[noreturn]] void Refuse(const wchar_t* what)
{
    _com_issue_error(E_FAIL, what);
}

} // namespace

IXMLDOMNodePtr::IXMLDOMNodePtr(const IXMLDOMNodePtr& other, DOMNodeType required)
{
    // GetnodeType throws on a null handle, so null is tested first. When either test fails, the
    // members keep their null defaults.
    if (other.m_node != nullptr && other.GetnodeType() == required)
        *this = other;
}

bool IXMLDOMNodePtr::operator==(const IXMLDOMNodePtr& other) const
{
    // An attribute handle and a handle on its owner element share the node, so the attributes must
    // be compared too.
    return m_doc == other.m_doc && DocumentData::NodeOf(*this) == DocumentData::NodeOf(other) &&
           DocumentData::AttributeOf(*this) == DocumentData::AttributeOf(other);
}

void IXMLDOMNodePtr::CheckNotNull() const
{
    if (m_node == nullptr)
        _com_issue_error(E_POINTER, L"Invalid pointer");
}

DOMNodeType IXMLDOMNodePtr::GetnodeType() const
{
    CheckNotNull();
    // This must come first: the node of an attribute handle is an element and would be reported as
    // one.
    if (DocumentData::AttributeOf(*this))
        return NODE_ATTRIBUTE;
    switch (DocumentData::NodeOf(*this).type()) {
    case pugi::node_document: return NODE_DOCUMENT;
    case pugi::node_element: return NODE_ELEMENT;
    case pugi::node_pcdata: return NODE_TEXT;
    case pugi::node_cdata: return NODE_CDATA_SECTION;
    case pugi::node_comment: return NODE_COMMENT;
    // pugixml gives the declaration a type of its own; callers see it as a processing instruction
    // named xml with its attributes as data.
    case pugi::node_pi:
    case pugi::node_declaration: return NODE_PROCESSING_INSTRUCTION;
    case pugi::node_doctype: return NODE_DOCUMENT_TYPE;
    default: return NODE_INVALID;
    }
}

CString IXMLDOMNodePtr::GetnodeName() const
{
    CheckNotNull();
    if (pugi::xml_attribute attribute = DocumentData::AttributeOf(*this))
        return xml::detail::FromUtf8(attribute.name());
    pugi::xml_node node = DocumentData::NodeOf(*this);
    switch (node.type()) {
    case pugi::node_document: return L"#document";
    case pugi::node_pcdata: return L"#text";
    case pugi::node_cdata: return L"#cdata-section";
    case pugi::node_comment: return L"#comment";
    case pugi::node_declaration: return L"xml";
    default: return xml::detail::FromUtf8(node.name());
    }
}

CString IXMLDOMNodePtr::GetnodeValue() const
{
    CheckNotNull();
    if (pugi::xml_attribute attribute = DocumentData::AttributeOf(*this))
        return xml::detail::FromUtf8(attribute.value());
    pugi::xml_node node = DocumentData::NodeOf(*this);
    switch (node.type()) {
    case pugi::node_pcdata:
    case pugi::node_cdata:
    case pugi::node_comment:
    case pugi::node_pi:
    case pugi::node_doctype: return xml::detail::FromUtf8(node.value());
    case pugi::node_declaration: return DeclarationData(node);
    default: return CString();
    }
}

// Text and attribute values need no delimiter check because pugixml escapes them when writing. XML
// has no escapes inside CDATA sections, comments and processing instructions, so values holding
// their closing mark are refused. Elements, documents, doctypes and declarations have no value
// that can be set here.
void IXMLDOMNodePtr::PutnodeValue(const CString& value)
{
    CheckNotNull();
    xml::detail::CheckText(value);
    const std::string utf8 = xml::detail::ToUtf8(value);
    if (pugi::xml_attribute attribute = DocumentData::AttributeOf(*this)) {
        attribute.set_value(utf8.c_str());
        return;
    }
    pugi::xml_node node = DocumentData::NodeOf(*this);
    switch (node.type()) {
    case pugi::node_cdata:
        if (value.Find(L"]]>") >= 0)
            _com_issue_error(E_INVALIDARG, L"A CDATA section cannot contain ']]>'.");
        break;
    case pugi::node_comment:
        // A final dash would run into the closing mark: the value a- would give a--->. The empty
        // test guards the index, which would be -1 for an empty value.
        if (value.Find(L"--") >= 0 || (!value.IsEmpty() && value[value.GetLength() - 1] == L'-'))
            _com_issue_error(E_INVALIDARG, L"A comment cannot contain '--' or end with '-'.");
        break;
    case pugi::node_pi:
        if (value.Find(L"?>") >= 0)
            _com_issue_error(E_INVALIDARG, L"A processing instruction cannot contain '?>'.");
        break;
    case pugi::node_pcdata: break;
    default: Refuse(L"This node has no value to set.");
    }
    node.set_value(utf8.c_str());
}

CString IXMLDOMNodePtr::Gettext() const
{
    CheckNotNull();
    pugi::xml_node node = DocumentData::NodeOf(*this);
    // For an attribute, node is the owner element, so without the first test the element's whole
    // text would come back instead of the attribute's value.
    if (DocumentData::AttributeOf(*this) || !CanHaveChildren(node))
        return GetnodeValue();
    std::string joined;
    return xml::detail::FromUtf8(xml::detail::TextOf(node, joined));
}

void IXMLDOMNodePtr::Puttext(const CString& text)
{
    CheckNotNull();
    pugi::xml_node node = DocumentData::NodeOf(*this);
    if (DocumentData::AttributeOf(*this) || node.type() != pugi::node_element) {
        if (node.type() == pugi::node_document)
            Refuse(L"The text of a document cannot be set.");
        PutnodeValue(text);
        return;
    }
    // Checked before any child is moved, so refused text leaves the old content in place. The loop
    // takes the first child anew each time because the move unlinks it from this element.
    xml::detail::CheckText(text);
    // Old children move to staging: handles on them stay valid.
    while (pugi::xml_node child = node.first_child())
        m_doc->Staging().append_move(child);
    // Empty text leaves the element without children rather than with an empty text node.
    if (!text.IsEmpty())
        node.append_child(pugi::node_pcdata).set_value(xml::detail::ToUtf8(text).c_str());
}

CString IXMLDOMNodePtr::Getxml() const
{
    CheckNotNull();
    if (pugi::xml_attribute attribute = DocumentData::AttributeOf(*this)) {
        CString value = xml::detail::FromUtf8(attribute.value());
        // The ampersand must be replaced first, or the ampersands of the later entities would be
        // escaped again and < would end as &amp;lt;.
        value.Replace(L"&", L"&amp;");
        value.Replace(L"<", L"&lt;");
        value.Replace(L"\"", L"&quot;");
        return xml::detail::FromUtf8(attribute.name()) + L"=\"" + value + L"\"";
    }
    pugi::xml_node node = DocumentData::NodeOf(*this);
    StringWriter writer;
    // Raw format adds no indentation or line breaks, which would be extra white space in the
    // content.
    const unsigned flags = pugi::format_raw | pugi::format_no_declaration;
    // Printing the document node itself would bring out the staging element and the detached nodes
    // below it, so its visible children are printed one by one.
    if (node.type() == pugi::node_document) {
        for (pugi::xml_node child : node.children())
            if (!m_doc->IsStaging(child))
                child.print(writer, PUGIXML_TEXT(""), flags, pugi::encoding_utf8);
    } else {
        node.print(writer, PUGIXML_TEXT(""), flags, pugi::encoding_utf8);
    }
    return xml::detail::FromUtf8(writer.text.c_str());
}

IXMLDOMNodePtr IXMLDOMNodePtr::GetparentNode() const
{
    CheckNotNull();
    // In the DOM an attribute is not a child of its element, so the result is null although the
    // owner is known.
    if (DocumentData::AttributeOf(*this))
        return IXMLDOMNodePtr();
    return DocumentData::Wrap(m_doc, DocumentData::NodeOf(*this).parent());
}

IXMLDOMNodePtr IXMLDOMNodePtr::GetfirstChild() const
{
    CheckNotNull();
    if (DocumentData::AttributeOf(*this))
        return IXMLDOMNodePtr();
    return DocumentData::Wrap(m_doc, DocumentData::NodeOf(*this).first_child());
}

IXMLDOMNodePtr IXMLDOMNodePtr::GetlastChild() const
{
    CheckNotNull();
    if (DocumentData::AttributeOf(*this))
        return IXMLDOMNodePtr();
    pugi::xml_node last = DocumentData::NodeOf(*this).last_child();
    // Staging is kept behind the visible children (see insertBefore), so one step back reaches the
    // last of them, or a null node when there are none.
    if (m_doc->IsStaging(last))
        last = last.previous_sibling();
    return DocumentData::Wrap(m_doc, last);
}

IXMLDOMNodePtr IXMLDOMNodePtr::GetpreviousSibling() const
{
    CheckNotNull();
    pugi::xml_node node = DocumentData::NodeOf(*this);
    // Detached nodes lie side by side below staging only for storage. To the caller they are
    // unrelated, so they have no siblings.
    if (DocumentData::AttributeOf(*this) || m_doc->IsStaging(node.parent()))
        return IXMLDOMNodePtr();
    return DocumentData::Wrap(m_doc, node.previous_sibling());
}

IXMLDOMNodePtr IXMLDOMNodePtr::GetnextSibling() const
{
    CheckNotNull();
    pugi::xml_node node = DocumentData::NodeOf(*this);
    if (DocumentData::AttributeOf(*this) || m_doc->IsStaging(node.parent()))
        return IXMLDOMNodePtr();
    return DocumentData::Wrap(m_doc, node.next_sibling());
}

// The handles are collected at the time of the call, so a caller can move or remove nodes while
// going through the list.
IXMLDOMNodeListPtr IXMLDOMNodePtr::GetchildNodes() const
{
    CheckNotNull();
    std::vector<IXMLDOMNodePtr> nodes;
    if (!DocumentData::AttributeOf(*this))
        for (pugi::xml_node child : DocumentData::NodeOf(*this).children())
            if (!m_doc->IsStaging(child))
                nodes.push_back(DocumentData::Wrap(m_doc, child));
    return IXMLDOMNodeListPtr(std::move(nodes));
}

std::vector<std::pair<std::string_view, IXMLDOMNodePtr>> IXMLDOMNodePtr::GetchildElements() const
{
    CheckNotNull();
    std::vector<std::pair<std::string_view, IXMLDOMNodePtr>> elements;
    if (DocumentData::AttributeOf(*this))
        return elements;
    const pugi::xml_node node = DocumentData::NodeOf(*this);
    // The count includes text, comments and the like, so it is an upper bound. The extra pass
    // spares moving the handles as the vector grows.
    elements.reserve(static_cast<size_t>(std::distance(node.begin(), node.end())));
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element && !m_doc->IsStaging(child))
            elements.emplace_back(child.name(), DocumentData::Wrap(m_doc, child));
    return elements;
}

IXMLDOMNodeListPtr IXMLDOMNodePtr::selectChildren(std::string_view name) const
{
    CheckNotNull();
    std::vector<IXMLDOMNodePtr> nodes;
    // Names are compared byte for byte with any prefix included, so item does not match x:item.
    // Staging is an element too and has to be ruled out separately.
    if (!DocumentData::AttributeOf(*this))
        for (pugi::xml_node child : DocumentData::NodeOf(*this).children())
            if (child.type() == pugi::node_element && child.name() == name && !m_doc->IsStaging(child))
                nodes.push_back(DocumentData::Wrap(m_doc, child));
    return IXMLDOMNodeListPtr(std::move(nodes));
}

VARIANT_BOOL IXMLDOMNodePtr::hasChildNodes() const
{
    return GetfirstChild() ? VARIANT_TRUE : VARIANT_FALSE;
}

IXMLDOMDocumentPtr IXMLDOMNodePtr::GetownerDocument() const
{
    CheckNotNull();
    // A document has no owner, so its result is null; other nodes and attributes get a handle on
    // the shared document.
    if (DocumentData::NodeOf(*this).type() == pugi::node_document &&
        !DocumentData::AttributeOf(*this))
        return IXMLDOMDocumentPtr();
    return IXMLDOMDocumentPtr(DocumentData::WrapDocument(m_doc));
}

IXMLDOMNodePtr IXMLDOMNodePtr::appendChild(const IXMLDOMNodePtr& newChild)
{
    // A null reference node means the end, so appending passes through all the checks of
    // insertBefore.
    return insertBefore(newChild, IXMLDOMNodePtr());
}

IXMLDOMNodePtr IXMLDOMNodePtr::appendNewElement(const CString& tagName, const CString& text)
{
    CheckNotNull();
    pugi::xml_node parent = DocumentData::NodeOf(*this);
    // The document level and nodes of an older load take the general path and its checks.
    if (DocumentData::AttributeOf(*this) || parent.type() != pugi::node_element ||
        DocumentData::DocumentOf(parent) != m_doc->Root()) {
        IXMLDOMElementPtr element = GetownerDocument()->createElement(tagName);
        if (!text.IsEmpty())
            element->Puttext(text);
        return appendChild(element);
    }
    // From here insertBefore is not needed: a new node cannot be an ancestor of its parent or come
    // from another document, and the parent is an element. Both checks precede append_child, so a
    // refusal leaves no half-built element.
    xml::detail::CheckName(tagName);
    xml::detail::CheckText(text);
    pugi::xml_node node = parent.append_child(xml::detail::ToUtf8(tagName).c_str());
    if (!text.IsEmpty())
        node.append_child(pugi::node_pcdata).set_value(xml::detail::ToUtf8(text).c_str());
    return DocumentData::Wrap(m_doc, node);
}

// Checks first and moves last, so a refused call leaves the tree as it was. The node is moved, not
// copied: it leaves its old place, in the tree or in staging, and existing handles go on naming
// it.
IXMLDOMNodePtr IXMLDOMNodePtr::insertBefore(const IXMLDOMNodePtr& newChild,
                                            const IXMLDOMNodePtr& refChild)
{
    CheckNotNull();
    newChild.CheckNotNull();
    pugi::xml_node parent = DocumentData::NodeOf(*this);
    pugi::xml_node child = DocumentData::NodeOf(newChild);
    if (DocumentData::AttributeOf(*this) || !CanHaveChildren(parent))
        Refuse(L"This node cannot have children.");
    if (DocumentData::AttributeOf(newChild) || child.type() == pugi::node_document)
        Refuse(L"This node cannot be inserted as a child.");
    // One DocumentData can hold nodes of an older load beside the current tree, so an equal m_doc
    // is not enough: pugixml cannot move a node between two of its documents.
    if (newChild.m_doc != m_doc || DocumentData::DocumentOf(child) != DocumentData::DocumentOf(parent))
        _com_issue_error(E_INVALIDARG, L"The node belongs to another document.");
    // The walk starts at parent itself, so it catches a node put into itself as well as one put
    // into its own descendant.
    for (pugi::xml_node up = parent; up; up = up.parent())
        if (up == child)
            Refuse(L"A node cannot be inserted below itself.");

    pugi::xml_node before;
    if (refChild) {
        before = DocumentData::NodeOf(refChild);
        // Comparing parents also rules out reference nodes that are detached or belong to another
        // document.
        if (DocumentData::AttributeOf(refChild) || before.parent() != parent)
            _com_issue_error(E_INVALIDARG, L"The reference node is not a child of this node.");
    }
    const bool declaration = IsXmlDeclaration(child);
    if (declaration && parent.type() != pugi::node_document)
        Refuse(L"The XML declaration may only stand at the top of a document.");
    if (parent.type() == pugi::node_document) {
        const pugi::xml_node first = FirstVisibleChild(*m_doc, parent, child);
        // A declaration goes in only when no other node is visible or when it is put before the
        // first one. In (comment, root) the comment passes as reference node, while the root or
        // null is refused.
        if (declaration && first && first != before)
            Refuse(L"The XML declaration must be the first node of the document.");
        // This also stops a second declaration put before the first. In an empty document first
        // and before are both null and equal, but IsXmlDeclaration is false for null, so the
        // insertion goes on.
        if (IsXmlDeclaration(first) && first == before)
            Refuse(L"Nothing may be inserted before the XML declaration.");
        if (!before && IsXmlDeclaration(first) && declaration)
            Refuse(L"The document has an XML declaration already.");
        const pugi::xml_node_type type = child.type();
        if (type == pugi::node_pcdata || type == pugi::node_cdata)
            Refuse(L"Text cannot be inserted at the top level of a document.");
        if (type == pugi::node_element) {
            // The child itself is not counted, so the root can be moved among its siblings, for
            // example behind a comment.
            for (pugi::xml_node top = parent.first_child(); top; top = top.next_sibling())
                if (top.type() == pugi::node_element && !m_doc->IsStaging(top) && top != child)
                    Refuse(L"Only one top level element is allowed in an XML document.");
        }
        // At the document level the end means just before staging, which must stay last because
        // GetlastChild steps back only once. While there is no staging element, before stays null
        // and the node is appended.
        if (!before)
            before = m_doc->staging;
    }
    const pugi::xml_node moved = before ? parent.insert_move_before(child, before)
                                        : parent.append_move(child);
    if (!moved)
        Refuse(L"The node cannot be inserted here.");
    m_doc->TrimStaging();
    return newChild;
}

IXMLDOMNodePtr IXMLDOMNodePtr::removeChild(const IXMLDOMNodePtr& child)
{
    CheckNotNull();
    child.CheckNotNull();
    pugi::xml_node node = DocumentData::NodeOf(child);
    // The attribute tests matter because an attribute's owner may well be a child of this node and
    // would then be removed in its place.
    if (DocumentData::AttributeOf(child) || DocumentData::AttributeOf(*this) ||
        child.m_doc != m_doc || node.parent() != DocumentData::NodeOf(*this))
        _com_issue_error(E_INVALIDARG, L"The node is not a child of this node.");
    // Deleting the node in pugixml would free its memory and leave handles with dangling pointers;
    // moving it to staging keeps it alive.
    m_doc->Staging().append_move(node);
    return child;
}

IXMLDOMNodePtr IXMLDOMNodePtr::replaceChild(const IXMLDOMNodePtr& newChild,
                                            const IXMLDOMNodePtr& oldChild)
{
    CheckNotNull();
    oldChild.CheckNotNull();
    if (DocumentData::AttributeOf(oldChild) ||
        DocumentData::NodeOf(oldChild).parent() != DocumentData::NodeOf(*this))
        _com_issue_error(E_INVALIDARG, L"The node is not a child of this node.");
    // Without this return the node would serve as its own reference node and then be removed.
    if (newChild == oldChild)
        return oldChild;
    // The order counts: oldChild marks the place for newChild, so it goes only after the
    // insertion, and a refused insertion leaves it where it was.
    insertBefore(newChild, oldChild);
    return removeChild(oldChild);
}

IXMLDOMNodePtr IXMLDOMNodePtr::cloneNode(VARIANT_BOOL deep) const
{
    CheckNotNull();
    if (DocumentData::NodeOf(*this).type() == pugi::node_document)
        return CloneDocument(deep != VARIANT_FALSE);
    return IXMLDOMDocumentPtr(DocumentData::WrapDocument(m_doc)).importNode(*this, deep);
}

// A new document; when deep, its tree is a copy of this one's as it is (the declaration stays a
// declaration), detached nodes left behind.
IXMLDOMNodePtr IXMLDOMNodePtr::CloneDocument(bool deep) const
{
    auto copy = std::make_shared<DocumentData>();
    // The white-space setting is carried over in both cases; a shallow clone is otherwise an empty
    // document.
    copy->preserveWhiteSpace = m_doc->preserveWhiteSpace;
    try {
        if (deep)
            for (pugi::xml_node child : m_doc->Root().children())
                if (!m_doc->IsStaging(child))
                    copy->Root().append_copy(child);
    } catch (const std::bad_alloc&) {
        _com_issue_error(E_OUTOFMEMORY);
    }
    return DocumentData::WrapDocument(copy);
}

namespace {

pugi::xpath_node_set Select(const IXMLDOMNodePtr& context, const CString& xpath)
{
    const std::string query = xml::detail::ToUtf8(xpath);
    try {
        pugi::xpath_query compiled(query.c_str());
        // An attribute context is passed with its owner element, because a pugixml attribute has
        // no link to its parent, which a step such as .. needs.
        const pugi::xpath_node start =
            DocumentData::AttributeOf(context)
                ? pugi::xpath_node(DocumentData::AttributeOf(context), DocumentData::NodeOf(context))
                : pugi::xpath_node(DocumentData::NodeOf(context));
        pugi::xpath_node_set result = compiled.evaluate_node_set(start);
        // Evaluation does not promise document order, and selectSingleNode relies on the first hit
        // being the first in the document.
        result.sort();
        return result;
    } catch (const pugi::xpath_exception& error) {
        // An expression that gives a number or a string, such as count(a), ends here too, since
        // pugixml throws when the result is not a node set.
        _com_issue_error(E_FAIL, L"Invalid XPath expression '" + xpath + L"': " +
                                     xml::detail::FromUtf8(error.what()));
    } catch (const std::bad_alloc&) {
        _com_issue_error(E_OUTOFMEMORY);
    }
}

// Results outside the context's own tree (detached nodes seen from the document, the
// staging element itself) are not part of the DOM the caller sees.
std::vector<IXMLDOMNodePtr> Visible(const IXMLDOMNodePtr& context,
                                    const pugi::xpath_node_set& found, bool firstOnly)
{
    const auto& data = DocumentData::DataOf(context);
    const pugi::xml_node top = data->TopOf(DocumentData::NodeOf(context));
    std::vector<IXMLDOMNodePtr> nodes;
    for (const pugi::xpath_node& hit : found) {
        // For an attribute hit node() is null; parent() gives the owner element that the handle
        // has to store.
        const pugi::xml_node owner = hit.attribute() ? hit.parent() : hit.node();
        // A hit must share its topmost node with the context, so a search started in a detached
        // branch stays within that branch.
        if (data->IsStaging(owner) || data->TopOf(owner) != top)
            continue;
        nodes.push_back(hit.attribute() ? DocumentData::WrapAttribute(data, owner, hit.attribute())
                                        : DocumentData::Wrap(data, owner));
        // The stop comes after the filter, so hidden hits ahead of the first visible one are
        // passed over.
        if (firstOnly)
            break;
    }
    return nodes;
}

} // namespace

IXMLDOMNodePtr IXMLDOMNodePtr::selectSingleNode(const CString& xpath) const
{
    CheckNotNull();
    // The whole result is still evaluated and sorted; only the wrapping into handles ends at the
    // first visible hit.
    std::vector<IXMLDOMNodePtr> nodes = Visible(*this, Select(*this, xpath), true);
    return nodes.empty() ? IXMLDOMNodePtr() : nodes.front();
}

IXMLDOMNodeListPtr IXMLDOMNodePtr::selectNodes(const CString& xpath) const
{
    CheckNotNull();
    return IXMLDOMNodeListPtr(Visible(*this, Select(*this, xpath), false));
}
