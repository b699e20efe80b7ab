/*
 * Implements the DOM document over a pugixml tree: loading, creating nodes, finding the top
 * element and saving. The methods that use a document resolve their handle to its DocumentData
 * first and raise an error on a null one. Created and imported nodes start under a staging node,
 * which the top-level walks of GetdocumentElement and save must skip. A load parses into a fresh
 * tree that replaces the old content on success and failure alike, with the outcome kept in
 * parseError. A save builds all its bytes in memory before it touches the disk.
 */
#include "xml/XMLDOMDocument.h"

#include "base/CodePage.h"
#include "xml/internal/DocumentData.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

using xml::detail::DocumentData;

namespace {

// pugixml's default drops declarations, processing instructions, comments and the doctype. They
// are kept so that a load followed by a save doesn't lose them, and so that save can find the
// declared encoding.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_declaration | pugi::parse_pi |
                                   pugi::parse_comments | pugi::parse_doctype;

DocumentData& DataOrThrow(const IXMLDOMNodePtr& handle)
{
    if (DocumentData::IsNull(handle))
        _com_issue_error(E_POINTER, L"Invalid pointer");
    return *DocumentData::DataOf(handle);
}

// pugixml delivers its output in pieces; they are appended here as raw bytes. save may put a byte
// order mark in bytes before the first piece arrives.
class BufferWriter : public pugi::xml_writer {
public:
    void write(const void* data, size_t size) override
    {
        bytes.append(static_cast<const char*>(data), size);
    }
    std::string bytes;
};

std::string Lower(std::string text)
{
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char above 127 can be.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The encoding named by the document's "xml" declaration or instruction, lower case.
std::string DeclaredEncoding(pugi::xml_node root)
{
    // The declaration comes in two shapes. A parsed one is a declaration node with attributes; one
    // made by createProcessingInstruction is an instruction whose text has to be searched.
    for (pugi::xml_node child : root.children()) {
        if (child.type() == pugi::node_declaration)
            return Lower(child.attribute("encoding").value());
        if (child.type() == pugi::node_pi && std::strcmp(child.name(), "xml") == 0) {
            const std::string data = child.value();
            const size_t key = data.find("encoding");
            if (key == std::string::npos)
                return std::string();
            const size_t quote = data.find_first_of("'\"", key);
            if (quote == std::string::npos)
                return std::string();
            // The closing quote must be of the same kind as the opening one. In version='1.0'
            // encoding='UTF-8' the quotes are at 23 and 29, so 5 characters are taken and "utf-8"
            // is returned. Without a closing quote the rest of the text is taken.
            const size_t end = data.find(data[quote], quote + 1);
            return Lower(data.substr(quote + 1, end == std::string::npos ? end : end - quote - 1));
        }
        if (child.type() == pugi::node_element)
            break;
    }
    return std::string();
}

void LineAndColumn(const char* text, size_t length, size_t offset, long& line, long& column)
{
    line = 1;
    column = 1;
    for (size_t i = 0; i < offset && i < length; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

// Well-formedness rules pugixml leaves to its caller: one top-level element, attribute names
// unique per element (looked for only where the text may hold a repeat). Gives the offending
// node, or an empty node.
pugi::xml_node FindIllFormed(pugi::xml_node root, bool attributesMayRepeat, const char*& reason)
{
    // Only a second element is caught here; a text without any element already fails in pugixml's
    // own parse.
    int elements = 0;
    for (pugi::xml_node top : root.children()) {
        if (top.type() == pugi::node_element && ++elements > 1) {
            reason = "Only one top level element is allowed in an XML document.";
            return top;
        }
    }
    if (!attributesMayRepeat)
        return pugi::xml_node();
    // Walks the tree depth first without recursion, so deep nesting can't exhaust the stack: down
    // to the first child, otherwise on to the next sibling.
    for (pugi::xml_node node = root.first_child(); node;) {
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
            for (pugi::xml_attribute b = a.next_attribute(); b; b = b.next_attribute()) {
                if (std::strcmp(a.name(), b.name()) == 0) {
                    reason = "Duplicate attribute.";
                    return node;
                }
            }
        }
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        // Climbs until an ancestor has a next sibling. Reaching the root means everything was
        // visited, and the empty node ends the loop.
        while (node && !node.next_sibling() && node != root)
            node = node.parent();
        node = (node && node != root) ? node.next_sibling() : pugi::xml_node();
    }
    return pugi::xml_node();
}

} // namespace

HRESULT IXMLDOMDocumentPtr::CreateInstance()
{
    *this = IXMLDOMDocumentPtr(DocumentData::WrapDocument(std::make_shared<DocumentData>()));
    return S_OK;
}

IXMLDOMDocumentPtr IXMLDOMDocumentPtr::Create()
{
    IXMLDOMDocumentPtr document;
    document.CreateInstance();
    return document;
}

IXMLDOMElementPtr IXMLDOMDocumentPtr::createElement(const CString& tagName)
{
    DocumentData& data = DataOrThrow(*this);
    // The check comes before append_child, so a name it throws on leaves no node behind in
    // staging.
    xml::detail::CheckName(tagName);
    pugi::xml_node node = data.Staging().append_child(xml::detail::ToUtf8(tagName).c_str());
    return IXMLDOMElementPtr(DocumentData::Wrap(m_doc, node));
}

IXMLDOMNodePtr IXMLDOMDocumentPtr::importNode(const IXMLDOMNodePtr& node, VARIANT_BOOL deep)
{
    DocumentData& data = DataOrThrow(*this);
    if (!node)
        _com_issue_error(E_POINTER);
    const pugi::xml_node source = DocumentData::NodeOf(node);
    // Attributes and whole documents are refused; the other node kinds go on to the copy.
    if (DocumentData::AttributeOf(node) || source.type() == pugi::node_document)
        _com_issue_error(E_NOTIMPL, L"Only elements and character data can be copied.");
    pugi::xml_node staging = data.Staging();
    // The copy is made in this document's own tree, because a pugixml node can't be moved between
    // documents. deep matters only for elements: the other kinds are copied whole either way.
    if (deep != VARIANT_FALSE || source.type() != pugi::node_element)
        return DocumentData::Wrap(m_doc, staging.append_copy(source));
    // A shallow copy of an element keeps its name and attributes but none of its children.
    pugi::xml_node copy = staging.append_child(source.name());
    for (pugi::xml_attribute attribute : source.attributes())
        copy.append_copy(attribute);
    return DocumentData::Wrap(m_doc, copy);
}

IXMLDOMTextPtr IXMLDOMDocumentPtr::createTextNode(const CString& text)
{
    DocumentData& data = DataOrThrow(*this);
    xml::detail::CheckText(text);
    pugi::xml_node node = data.Staging().append_child(pugi::node_pcdata);
    // The text is stored unescaped; pugixml escapes it when printing, so a<b is saved as a&lt;b.
    node.set_value(xml::detail::ToUtf8(text).c_str());
    return IXMLDOMTextPtr(DocumentData::Wrap(m_doc, node));
}

IXMLDOMNodePtr IXMLDOMDocumentPtr::createComment(const CString& text)
{
    DocumentData& data = DataOrThrow(*this);
    IXMLDOMNodePtr node = DocumentData::Wrap(m_doc, data.Staging().append_child(pugi::node_comment));
    node.PutnodeValue(text);
    return node;
}

IXMLDOMNodePtr IXMLDOMDocumentPtr::createCDATASection(const CString& text)
{
    DocumentData& data = DataOrThrow(*this);
    IXMLDOMNodePtr node = DocumentData::Wrap(m_doc, data.Staging().append_child(pugi::node_cdata));
    node.PutnodeValue(text);
    return node;
}

IXMLDOMProcessingInstructionPtr IXMLDOMDocumentPtr::createProcessingInstruction(const CString& target,
                                                                                const CString& text)
{
    DocumentData& data = DataOrThrow(*this);
    xml::detail::CheckName(target);
    // With "xml" as the target this node serves as the declaration, and save reads the encoding
    // out of its text.
    pugi::xml_node node = data.Staging().append_child(pugi::node_pi);
    node.set_name(xml::detail::ToUtf8(target).c_str());
    IXMLDOMNodePtr handle = DocumentData::Wrap(m_doc, node);
    handle.PutnodeValue(text);
    return IXMLDOMProcessingInstructionPtr(handle);
}

IXMLDOMElementPtr IXMLDOMDocumentPtr::GetdocumentElement() const
{
    DocumentData& data = DataOrThrow(*this);
    // The staging node can be among the top-level nodes, so it is skipped; otherwise it could be
    // taken for the document's element. A document without an element gives a null handle.
    for (pugi::xml_node child : data.Root().children())
        if (child.type() == pugi::node_element && !data.IsStaging(child))
            return IXMLDOMElementPtr(DocumentData::Wrap(m_doc, child));
    return IXMLDOMElementPtr();
}

namespace {

unsigned ParseOptions(const DocumentData& data)
{
    // Without parse_ws_pcdata pugixml drops text that is only white space, such as the indentation
    // between elements. The flag is read at each parse, so it must be set before loading.
    return data.preserveWhiteSpace ? kParseOptions | pugi::parse_ws_pcdata : kParseOptions;
}

// The parsed document takes the place of the content, or the reason it failed is kept;
// original gives the bytes as they were before the parse, for the position of a failure.
template <typename Original>
VARIANT_BOOL KeepParsed(DocumentData& data, std::unique_ptr<pugi::xml_document> fresh,
                        const pugi::xml_parse_result& result, const CString& url, bool attributesMayRepeat,
                        const Original& original)
{
    // The previous load's error is cleared first, so after a success only the url is filled in.
    data.parseError = IXMLDOMParseError();
    data.parseError.url = url;
    // From here on a null reason means success: it is set either by pugixml or by FindIllFormed.
    const char* reason = result ? nullptr : result.description();
    size_t offset = static_cast<size_t>(result.offset);
    if (result) {
        const pugi::xml_node bad = FindIllFormed(*fresh, attributesMayRepeat, reason);
        // The offset is taken while the fresh tree is still intact; the reset below would
        // invalidate the node.
        offset = bad ? static_cast<size_t>(bad.offset_debug()) : 0;
    }
    if (reason != nullptr) {
        const CString description = xml::detail::FromUtf8(reason);
        // A failed load leaves an empty document, neither the old content nor a partly parsed
        // tree.
        fresh->reset();
        data.ReplaceDocument(std::move(fresh));
        data.parseError.errorCode = E_FAIL;
        data.parseError.reason = description;
        data.parseError.filepos = static_cast<long>(offset);
        // Asked for only on failure, so a successful load doesn't pay for another copy of the
        // text.
        const std::string bytes = original();
        LineAndColumn(bytes.data(), bytes.size(), offset, data.parseError.line, data.parseError.linepos);
        return VARIANT_FALSE;
    }
    data.ReplaceDocument(std::move(fresh));
    return VARIANT_TRUE;
}

VARIANT_BOOL LoadBuffer(DocumentData& data, const std::string& bytes, pugi::xml_encoding encoding,
                        const CString& url, bool attributesMayRepeat)
{
    auto fresh = std::make_unique<pugi::xml_document>();
    // load_buffer parses its own copy, so bytes is still unchanged if the position of a failure
    // has to be found.
    const pugi::xml_parse_result result = fresh->load_buffer(bytes.data(), bytes.size(), ParseOptions(data), encoding);
    return KeepParsed(data, std::move(fresh), result, url, attributesMayRepeat, [&] { return bytes; });
}

// An ASCII text is narrowed straight into a buffer the document parses in place and keeps:
// no copy of the whole text beside it.
VARIANT_BOOL LoadText(DocumentData& data, const CString& text)
{
    // Two attributes need two equal signs, so a text with fewer can't repeat one and skips the
    // attribute walk: <a b="1"/> has one.
    size_t equalSigns = 0;
    const size_t room = static_cast<size_t>(text.GetLength()) + 1;
    // The document later frees this buffer itself, so it must come from pugixml's own allocation
    // function. The extra byte keeps the request above zero for an empty text.
    auto* buffer = static_cast<char*>(pugi::get_memory_allocation_function()(room));
    if (buffer == nullptr)
        _com_issue_error(E_OUTOFMEMORY);
    const size_t length = xml::detail::NarrowAscii(text, buffer, equalSigns);
    // The text isn't plain ASCII. The buffer has not been handed to a document yet, so it is freed
    // here before the text takes the UTF-8 route.
    if (length == std::string::npos) {
        pugi::get_memory_deallocation_function()(buffer);
        const std::string bytes = xml::detail::ToUtf8(text, equalSigns);
        return LoadBuffer(data, bytes, pugi::encoding_utf8, CString(), equalSigns >= 2);
    }
    // The document owns the buffer from here on, whatever the parse gives.
    auto fresh = std::make_unique<pugi::xml_document>();
    // Parsing in place overwrites the buffer, which is why the function passed below converts the
    // text again when a failure has to be located.
    const pugi::xml_parse_result result =
        fresh->load_buffer_inplace_own(buffer, length, ParseOptions(data), pugi::encoding_utf8);
    return KeepParsed(data, std::move(fresh), result, CString(), equalSigns >= 2,
                      [&] { return xml::detail::ToUtf8(text); });
}

} // namespace

VARIANT_BOOL IXMLDOMDocumentPtr::load(const CString& path)
{
    DocumentData& data = DataOrThrow(*this);
    const std::string narrow = base::ToNarrow(path.str(), CP_UTF8);
    std::error_code error;
    // A folder opens as a stream but fails its first read by throwing.
    std::ifstream in(narrow, std::ios::binary);
    if (!in || std::filesystem::is_directory(narrow, error)) {
        // A file that can't be opened empties the document too, just as a failed parse does.
        data.ReplaceDocument(std::make_unique<pugi::xml_document>());
        data.parseError = IXMLDOMParseError();
        data.parseError.errorCode = E_FAIL;
        data.parseError.url = path;
        data.parseError.reason = L"The system cannot open the file: " + path;
        return VARIANT_FALSE;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // pugixml works out the encoding from the bytes themselves. Equal signs aren't counted on this
    // route, so the search for repeated attributes always runs.
    return LoadBuffer(data, bytes, pugi::encoding_auto, path, true);
}

VARIANT_BOOL IXMLDOMDocumentPtr::loadXML(const CString& text)
{
    DocumentData& data = DataOrThrow(*this);
    // The text is already characters: a declared encoding plays no part.
    return LoadText(data, text);
}

void IXMLDOMDocumentPtr::save(const CString& path) const
{
    DocumentData& data = DataOrThrow(*this);
    // The encoding is settled before any file is touched, so an unsupported one raises its error
    // and leaves the target as it was. Without a declared encoding the output is UTF-8.
    const std::string encodingName = DeclaredEncoding(data.Root());
    pugi::xml_encoding encoding = pugi::encoding_utf8;
    BufferWriter writer;
    if (encodingName == "utf-16" || encodingName == "unicode" || encodingName == "utf-16le") {
        encoding = pugi::encoding_utf16_le;
        // The byte order mark of little-endian UTF-16 goes in by hand, because printing node by
        // node doesn't write one.
        writer.bytes = "\xFF\xFE";
    } else if (!encodingName.empty() && encodingName != "utf-8" && encodingName != "utf8") {
        _com_issue_error(E_FAIL, L"The document cannot be saved in the encoding '" +
                                     CString(encodingName.c_str()) + L"'.");
    }
    // Raw format adds no indentation or line breaks, so white space is saved as the tree holds it.
    // A declaration that is in the tree is still printed, as a node of its own.
    const unsigned flags = pugi::format_raw | pugi::format_no_declaration;
    for (pugi::xml_node child : data.Root().children())
        if (!data.IsStaging(child))
            child.print(writer, PUGIXML_TEXT(""), flags, encoding);

    const std::string target = base::ToNarrow(path.str(), CP_UTF8);
    // The temporary file lies beside the target, so the rename stays within one file system and
    // replaces the target in one step. The process number keeps two processes apart: a.xml in
    // process 42 uses a.xml.tmp42.
    const std::string temporary = target + ".tmp" + std::to_string(::getpid());
    bool written = false;
    {
        // The inner scope closes the file before it is renamed.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out) {
            out.write(writer.bytes.data(), static_cast<std::streamsize>(writer.bytes.size()));
            // Flushing before the test brings out write errors, such as a full disk, that
            // buffering would still hide.
            out.flush();
            written = out.good();
        }
    }
    // The rename is tried only after a complete write, so a failure leaves the old target in
    // place.
    if (!written || std::rename(temporary.c_str(), target.c_str()) != 0) {
        // errno is read first because remove may overwrite it.
        const int error = errno;
        std::remove(temporary.c_str());
        _com_issue_error(E_FAIL, L"The file cannot be written: " + path + L" (" +
                                     CString(std::strerror(error)) + L")");
    }
}

IXMLDOMParseError IXMLDOMDocumentPtr::GetparseError() const
{
    // Returned by value, so a later load doesn't change an answer already given.
    return DataOrThrow(*this).parseError;
}

void IXMLDOMDocumentPtr::PutpreserveWhiteSpace(VARIANT_BOOL preserve)
{
    // Takes effect at the next load; a tree already parsed stays as it is.
    DataOrThrow(*this).preserveWhiteSpace = preserve != VARIANT_FALSE;
}

VARIANT_BOOL IXMLDOMDocumentPtr::GetpreserveWhiteSpace() const
{
    // VARIANT_TRUE is -1, not 1, so the bool is mapped explicitly.
    return DataOrThrow(*this).preserveWhiteSpace ? VARIANT_TRUE : VARIANT_FALSE;
}
