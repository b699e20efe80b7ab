/*
 * Keeps the state behind the handles of one document and converts text between CString and the
 * UTF-8 that pugixml holds. Handles carry raw node and attribute pointers, so a tree replaced by a
 * load moves to retired and lives as long as the shared data. The Wrap functions build handles and
 * NodeOf and AttributeOf resolve them, with the address of s_documentTag in the attribute slot
 * standing for the document itself. The text functions try an ASCII path first and fall back to
 * pugixml's converters, and the checks at the end raise E_INVALIDARG before bad names or
 * characters enter the tree.
 */
#include "xml/internal/DocumentData.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace xml::detail {

namespace {
// Marks a document handle: its node is resolved at every call, so that a handle taken
// before a load names the document as it is after it.
char s_documentTag;
} // namespace

pugi::xml_node DocumentData::Staging()
{
    // An empty member means that the current tree has no staging element yet, which is also the
    // state after TrimStaging or ReplaceDocument.
    if (!staging)
        staging = Root().append_child(pugi::node_element);
    return staging;
}

void DocumentData::TrimStaging()
{
    // A staging element with children stays, since handles may still name them. The member is
    // cleared along with the removal; otherwise Staging would hand out a node that is gone.
    if (staging && !staging.first_child()) {
        Root().remove_child(staging);
        staging = pugi::xml_node();
    }
}

pugi::xml_node DocumentData::TopOf(pugi::xml_node node) const
{
    pugi::xml_node current = node;
    for (pugi::xml_node parent = current.parent(); parent; parent = current.parent()) {
        // Stops one level below staging: for a detached element a with a child b, both give a.
        // Nodes of a retired tree never meet the current staging element and climb to their own
        // root.
        if (IsStaging(parent))
            return current;
        current = parent;
    }
    return current;
}

void DocumentData::ReplaceDocument(std::unique_ptr<pugi::xml_document> fresh)
{
    // The old tree must be moved away before doc is assigned, or the assignment would destroy
    // nodes that handles still point to. Its staging element goes with it, so the member is reset.
    retired.push_back(std::move(doc));
    doc = std::move(fresh);
    staging = pugi::xml_node();
}

IXMLDOMNodePtr DocumentData::Wrap(const std::shared_ptr<DocumentData>& data, pugi::xml_node node)
{
    if (!node || data == nullptr || data->IsStaging(node))
        return IXMLDOMNodePtr();
    // The root of a retired tree gives a null handle, because a document handle would resolve to
    // the current tree instead.
    if (node.type() == pugi::node_document)
        return node == data->Root() ? WrapDocument(data) : IXMLDOMNodePtr();
    return IXMLDOMNodePtr(data, node.internal_object(), nullptr);
}

IXMLDOMNodePtr DocumentData::WrapAttribute(const std::shared_ptr<DocumentData>& data,
                                           pugi::xml_node owner, pugi::xml_attribute attribute)
{
    if (!owner || !attribute)
        return IXMLDOMNodePtr();
    return IXMLDOMNodePtr(data, owner.internal_object(), attribute.internal_object());
}

IXMLDOMNodePtr DocumentData::WrapDocument(const std::shared_ptr<DocumentData>& data)
{
    // The node slot holds the data's address merely to be non-null, as NodeOf and IsNull test it;
    // NodeOf sees the tag and never casts this pointer to a node.
    return IXMLDOMNodePtr(data, data.get(), &s_documentTag);
}

pugi::xml_node DocumentData::NodeOf(const IXMLDOMNodePtr& handle)
{
    if (handle.m_node == nullptr)
        return pugi::xml_node();
    if (handle.m_attribute == &s_documentTag)
        return handle.m_doc->Root();
    return pugi::xml_node(static_cast<pugi::xml_node_struct*>(handle.m_node));
}

pugi::xml_attribute DocumentData::AttributeOf(const IXMLDOMNodePtr& handle)
{
    // The tag is not a pugixml attribute, so document handles are turned away before the cast.
    if (handle.m_attribute == nullptr || handle.m_attribute == &s_documentTag)
        return pugi::xml_attribute();
    return pugi::xml_attribute(static_cast<pugi::xml_attribute_struct*>(handle.m_attribute));
}

std::string ToUtf8(const CString& text)
{
    size_t equalSigns = 0;
    return ToUtf8(text, equalSigns);
}

size_t NarrowAscii(const CString& text, char* out, size_t& equalSigns)
{
    const wchar_t* chars = text.GetString();
    const size_t length = static_cast<size_t>(text.GetLength());
    equalSigns = 0;
    // Most texts, and every base64 value, are ASCII: those need no encoder. Like the
    // encoder, the text ends at its first zero. Whole blocks are copied by a loop without
    // exits, so that it runs on vector registers; a block with a zero or a character beyond
    // ASCII is done again one character at a time.
    constexpr size_t kBlock = 32;
    size_t i = 0;
    for (; i + kBlock <= length; i += kBlock) {
        // A copy of its own, so that the bytes written cannot change the characters read.
        std::uint32_t block[kBlock];
        // Copies 128 bytes, which is 32 characters where wchar_t has four bytes.
        std::memcpy(block, chars + i, sizeof block);
        std::uint32_t any = 0;
        std::uint32_t zeros = 0;
        std::uint32_t signs = 0;
        for (const std::uint32_t c : block) {
            any |= c;
            zeros += c == 0 ? 1 : 0;
            signs += c == '=' ? 1 : 0;
        }
        // One character of 0x80 or more lifts the combined value to at least 0x80. Leaving before
        // the block is written or its signs are added lets the next loop redo it from i without
        // counting twice: a zero at 40 ends the second block, and the loop below goes from 32 and
        // returns 40.
        if (any >= 0x80 || zeros != 0)
            break;
        for (size_t k = 0; k < kBlock; ++k)
            out[i + k] = static_cast<char>(block[k]);
        equalSigns += signs;
    }
    // Also takes the remainder of a plain text: of 70 characters, the blocks cover 0 to 63 and
    // this loop 64 to 69.
    for (; i < length; ++i) {
        const auto c = static_cast<unsigned long>(chars[i]);
        if (c >= 0x80)
            return std::string::npos;
        if (c == 0)
            return i;
        equalSigns += c == '=' ? 1 : 0;
        out[i] = static_cast<char>(c);
    }
    return length;
}

std::string ToUtf8(const CString& text, size_t& equalSigns)
{
    std::string narrow(static_cast<size_t>(text.GetLength()), '\0');
    const size_t length = NarrowAscii(text, narrow.data(), equalSigns);
    if (length != std::string::npos) {
        narrow.resize(length);
        return narrow;
    }
    // NarrowAscii gave up part way, so its count of signs is incomplete. The recount stops at the
    // first zero, as the conversion below does.
    const std::wstring_view whole(text.GetString(), std::char_traits<wchar_t>::length(text.GetString()));
    equalSigns = static_cast<size_t>(std::count(whole.begin(), whole.end(), L'='));
    return pugi::as_utf8(text.GetString());
}

CString FromUtf8(const char* text)
{
    CString wide;
    AssignUtf8(text, wide);
    return wide;
}

void AssignUtf8(const char* text, CString& target)
{
    if (text == nullptr) {
        target.Empty();
        return;
    }
    // ASCII, as most texts are, widens without the decoder.
    const size_t length = std::char_traits<char>::length(text);
    // Sized by bytes, which equals the characters for ASCII. A byte beyond ASCII makes the partial
    // result void, and the text is decoded again from its start.
    wchar_t* wide = target.GetBufferSetLength(static_cast<int>(length));
    if (!WidenAscii(text, length, wide)) {
        target = CString(pugi::as_wide(text));
        return;
    }
    target.ReleaseBuffer(static_cast<int>(length));
}

// Writes no closing zero; the caller ends the buffer itself.
bool WidenAscii(const char* text, size_t length, wchar_t* out)
{
    // Eight bytes at a time where it can: a fixed count per step lets the compiler widen
    // them together.
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text + i, sizeof word);
        // Tests the top bit of eight bytes at once, so byte order does not matter. An 11-byte text
        // takes one such step and leaves three bytes to the loop below.
        if ((word & kHighBits) != 0)
            return false;
        for (size_t k = 0; k < 8; ++k)
            out[i + k] = static_cast<wchar_t>(static_cast<unsigned char>(text[i + k]));
    }
    for (; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80)
            return false;
        out[i] = static_cast<wchar_t>(c);
    }
    return true;
}

namespace {

// Goes depth first, so text joins in document order: x, a child element holding y, then z gives
// xyz. Comments and processing instructions add nothing.
void CollectText(pugi::xml_node node, std::string& out)
{
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            out += child.value();
        else if (child.type() == pugi::node_element)
            CollectText(child, out);
    }
}

} // namespace

// The result points into the tree, at a literal or into joined, so it must be used before the tree
// or joined changes. On the two early returns joined keeps its old content, so callers read the
// returned pointer.
const char* TextOf(pugi::xml_node element, std::string& joined)
{
    const pugi::xml_node first = element.first_child();
    if (!first)
        return "";
    const bool oneText = (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata) && !first.next_sibling();
    if (oneText)
        return first.value();
    joined.clear();
    CollectText(element, joined);
    return joined.c_str();
}

namespace {

bool IsXmlChar(wchar_t ch)
{
    // The gap from 0xD800 to 0xDFFF refuses surrogates, so a character above 0xFFFF has to arrive
    // as a single wchar_t.
    const auto c = static_cast<unsigned long>(ch);
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

bool IsNameStart(wchar_t ch)
{
    return (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z') || ch == L'_' ||
           ch == L':' || (static_cast<unsigned long>(ch) >= 0xC0 && IsXmlChar(ch));
}

bool IsNameChar(wchar_t ch)
{
    return IsNameStart(ch) || (ch >= L'0' && ch <= L'9') || ch == L'-' || ch == L'.' ||
           static_cast<unsigned long>(ch) == 0xB7;
}

} // namespace

void CheckName(const CString& name)
{
    // The emptiness test guards name[0]. The first character faces the stricter rule: "a1" passes,
    // "1a" and "-a" do not.
    bool valid = !name.IsEmpty() && IsNameStart(name[0]);
    for (int i = 1; valid && i < name.GetLength(); ++i)
        valid = IsNameChar(name[i]);
    if (!valid)
        _com_issue_error(E_INVALIDARG, L"This name may not be used in XML: '" + name + L"'.");
}

void CheckText(const CString& text)
{
    const wchar_t* chars = text.GetString();
    const int length = text.GetLength();
    // Runs over the full length, so an embedded zero is refused too, while an empty text passes.
    // The position reported counts from 0.
    for (int i = 0; i < length; ++i) {
        if (!IsXmlChar(chars[i])) {
            CString description;
            description.Format(L"Character 0x%X at position %d cannot be carried by XML.",
                               static_cast<unsigned>(chars[i]), i);
            _com_issue_error(E_INVALIDARG, description);
        }
    }
}

} // namespace xml::detail
