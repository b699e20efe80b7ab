/*
 * Converts between byte arrays and base64 text in MSXML elements. Writing marks the element with a
 * data-type attribute, and reading refuses an element without that mark, so the two functions must
 * agree on the constants below. COM errors are caught in both, reported, and turned into a failure
 * result.
 */
#include "api/framework/XmlBinary.h"

#include "api/host/XmlComError.h"
#include "base/Base64.h"
#include "base/ComError.h"
#include "xml/MsXml.h"

#include <cstdarg>
#include <cstring>

namespace {

constexpr wchar_t kDataTypeNamespace[] = L"urn:schemas-microsoft-com:datatypes";
constexpr wchar_t kDataTypeAttribute[] = L"dt:dt";
constexpr wchar_t kBinaryType[] = L"bin.base64";

} // namespace

int GetNodeBinaryValue(IXMLDOMNodePtr node, unsigned char** out, int* length)
{
    // Both outputs are cleared before any check, so a failure return leaves no stale length or
    // pointer behind.
    if (length != nullptr)
        *length = 0;
    if (out != nullptr)
        *out = nullptr;
    if (!node)
        return 0;
    try {
        IXMLDOMElementPtr element(node);
        if (!element || element->getAttribute(kDataTypeAttribute) != kBinaryType) {
            node.Release();
            return 0;
        }
        const auto bytes = base::Base64Decode(element->Gettext().str());
        node.Release();
        // The length is reported as an int, so a larger byte count is refused rather than wrapped.
        if (!bytes || bytes->size() > 0x7FFFFFFF)
            return 0;
        if (length != nullptr)
            *length = static_cast<int>(bytes->size());
        // An empty value still yields a non-null array of size 0, which the caller must free as
        // well.
        if (out != nullptr) {
            *out = new unsigned char[bytes->size()];
            if (!bytes->empty())
                std::memcpy(*out, bytes->data(), bytes->size());
        }
        return 1;
    } catch (const _com_error& error) {
        ReportXmlComError(error);
        node.Release();
        return 0;
    }
}

IXMLDOMNodePtr AppendChildElementBinary(IXMLDOMNodePtr parent, CString name, unsigned char* data,
                                        int length, int textCount, ...)
{
    if (!parent || length < 0 || (data == nullptr && length > 0))
        return nullptr;
    va_list args;
    va_start(args, textCount);
    IXMLDOMNodePtr result;
    try {
        // A document node has no owner document, so it serves as the factory itself.
        IXMLDOMDocumentPtr document = parent->GetnodeType() == NODE_DOCUMENT ? IXMLDOMDocumentPtr(parent)
                                                                              : parent->GetownerDocument();
        IXMLDOMElementPtr element = document->createElement(name);
        element->setAttribute(L"xmlns:dt", kDataTypeNamespace);
        element->setAttribute(kDataTypeAttribute, kBinaryType);
        element->Puttext(CString(base::Base64Encode(data, static_cast<size_t>(length))));
        // Only whole pairs are read: a textCount of 5 uses four texts and ignores the fifth.
        for (int i = 0; i + 1 < textCount; i += 2) {
            // Both texts are taken before the name is tested; otherwise a skipped pair would shift
            // the ones after it.
            const wchar_t* attribute = va_arg(args, const wchar_t*);
            const wchar_t* value = va_arg(args, const wchar_t*);
            if (attribute != nullptr && *attribute != L'\0')
                element->setAttribute(attribute, value != nullptr ? value : L"");
        }
        // The element joins the tree only once it is complete, so an earlier error leaves the
        // parent without a half-built child.
        result = parent->appendChild(element);
    } catch (const _com_error& error) {
        ReportXmlComError(error);
        result = nullptr;
    }
    va_end(args);
    return result;
}
