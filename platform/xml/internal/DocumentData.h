// The state behind every handle of one document (private to the layer).
#pragma once

#include "xml/XMLDOMNode.h"
#include "xml/XMLDOMParseError.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

namespace xml::detail {

// Nodes are never freed while a handle may name them: nodes that are created or removed
// live under a hidden "staging" element, the last child of the document, which every
// walk, XPath result and serialisation leaves out and which is dropped when it empties.
// A load keeps the previous tree alive (retired) for the same reason.
struct DocumentData {
    DocumentData() : doc(std::make_unique<pugi::xml_document>()) {}

    std::unique_ptr<pugi::xml_document> doc;
    std::vector<std::unique_ptr<pugi::xml_document>> retired;
    pugi::xml_node staging;
    bool preserveWhiteSpace = false;
    IXMLDOMParseError parseError;

    pugi::xml_node Root() const { return *doc; }
    pugi::xml_node Staging();
    void TrimStaging();
    bool IsStaging(pugi::xml_node node) const { return staging && node == staging; }
    // The outermost ancestor of a node: the document root for attached nodes, a child of
    // the staging element for detached ones, a retired root for nodes of an older load.
    pugi::xml_node TopOf(pugi::xml_node node) const;
    // The pugixml document a node belongs to, whether attached or detached.
    static pugi::xml_node DocumentOf(pugi::xml_node node) { return node.root(); }
    void ReplaceDocument(std::unique_ptr<pugi::xml_document> fresh);

    // Handle construction and access for the handle classes.
    static IXMLDOMNodePtr Wrap(const std::shared_ptr<DocumentData>& data, pugi::xml_node node);
    static IXMLDOMNodePtr WrapAttribute(const std::shared_ptr<DocumentData>& data,
                                        pugi::xml_node owner, pugi::xml_attribute attribute);
    static IXMLDOMNodePtr WrapDocument(const std::shared_ptr<DocumentData>& data);
    static pugi::xml_node NodeOf(const IXMLDOMNodePtr& handle);
    static pugi::xml_attribute AttributeOf(const IXMLDOMNodePtr& handle);
    static const std::shared_ptr<DocumentData>& DataOf(const IXMLDOMNodePtr& handle)
    {
        return handle.m_doc;
    }
    static bool IsNull(const IXMLDOMNodePtr& handle) { return handle.m_node == nullptr; }
};

// Text conversion at the pugixml boundary (pugixml holds UTF-8).
std::string ToUtf8(const CString& text);
// The same, counting the '=' signs on the way (a document with fewer than two has no
// element with two attributes).
std::string ToUtf8(const CString& text, size_t& equalSigns);
// The text written into out (room for its length) when every character up to its first zero
// is ASCII, counting the '=' signs: the bytes written, or std::string::npos at the first
// character beyond ASCII (out then holds a part of the text).
size_t NarrowAscii(const CString& text, char* out, size_t& equalSigns);
CString FromUtf8(const char* text);
// FromUtf8 written over target, reusing its buffer.
void AssignUtf8(const char* text, CString& target);
// Widens the first length bytes of an ASCII text into out; false, with out partly written,
// at the first byte beyond ASCII.
bool WidenAscii(const char* text, std::size_t length, wchar_t* out);
// The text of an element and its descendants, as Gettext gives it: mostly its one text
// child, returned where it lies; otherwise gathered into joined.
const char* TextOf(pugi::xml_node element, std::string& joined);

// What XML 1.0 can carry; violations throw _com_error(E_INVALIDARG).
void CheckName(const CString& name);
void CheckText(const CString& text);

} // namespace xml::detail
