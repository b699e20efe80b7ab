#include "xml/XSLTransform.h"

#include "xml/internal/XsltCalls.h"
#include "xml/internal/XsltLibrary.h"

#include "base/CodePage.h"

#include <memory>
#include <string>

namespace xslt_transform {

using xml::detail::XsltCalls;
using xml::detail::XsltLibrary;

// The opened library's table; without it every transformation fails saying why.
const XsltCalls& Xslt()
{
    const XsltLibrary& library = XsltLibrary::Process();
    if (library.Calls() == nullptr)
        throw _com_error(E_FAIL, L"XSLT cannot be opened: " + CString(base::ToWide(library.Error(), CP_UTF8).c_str()));
    return *library.Calls();
}

// Only objects the opened library made are ever freed.
struct LibxmlDocFree {
    void operator()(xmlDoc* doc) const { XsltLibrary::Process().Calls()->freeDoc(doc); }
};
struct StylesheetFree {
    void operator()(xsltStylesheet* style) const { XsltLibrary::Process().Calls()->freeStylesheet(style); }
};
struct TransformContextFree {
    void operator()(xsltTransformContext* context) const { XsltLibrary::Process().Calls()->freeTransformContext(context); }
};
struct SecurityPrefsFree {
    void operator()(xsltSecurityPrefs* prefs) const { XsltLibrary::Process().Calls()->freeSecurityPrefs(prefs); }
};
using DocHandle = std::unique_ptr<xmlDoc, LibxmlDocFree>;

void DropTransformMessage(void*, const char*, ...) {}

// The node's whole document (a style sheet works on the document of the node, as in MSXML),
// parsed again by libxml2 without network access or entity expansion.
DocHandle ParseDocumentOf(const IXMLDOMNodePtr& node)
{
    if (node == nullptr)
        throw _com_error(E_POINTER);
    const IXMLDOMNodePtr document = node->GetnodeType() == NODE_DOCUMENT ? node : IXMLDOMNodePtr(node->GetownerDocument());
    const CString text = document->Getxml();
    std::string utf8 = base::ToNarrow(std::wstring_view(text.GetString(), static_cast<size_t>(text.GetLength())), CP_UTF8);
    // The text is UTF-8 now, whatever its declaration said.
    if (utf8.rfind("<?xml", 0) == 0)
        utf8.erase(0, utf8.find("?>") + 2);
    DocHandle doc(Xslt().readMemory(utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8", XML_PARSE_NONET));
    if (!doc)
        throw _com_error(E_FAIL, L"The document is not well-formed XML");
    return doc;
}

std::string ApplyStylesheet(const IXMLDOMNodePtr& node, const IXMLDOMNodePtr& stylesheet)
{
    const XsltCalls& x = Xslt();
    DocHandle source = ParseDocumentOf(node);
    DocHandle sheet = ParseDocumentOf(stylesheet);
    std::unique_ptr<xsltStylesheet, StylesheetFree> style(x.parseStylesheetDoc(sheet.get()));
    if (!style)
        throw _com_error(E_FAIL, L"The style sheet does not parse");
    // The style sheet owns its document now.
    sheet.release();
    // A style sheet reads what it is given: it writes no file and reaches no network.
    std::unique_ptr<xsltSecurityPrefs, SecurityPrefsFree> prefs(x.newSecurityPrefs());
    std::unique_ptr<xsltTransformContext, TransformContextFree> context(x.newTransformContext(style.get(), source.get()));
    if (!prefs || !context)
        throw _com_error(E_OUTOFMEMORY);
    for (const xsltSecurityOption option : {XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                                            XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
        x.setSecurityPrefs(prefs.get(), option, x.securityForbid);
    x.setCtxtSecurityPrefs(prefs.get(), context.get());
    // Failures reach the caller as the exception, not as lines on standard error.
    x.setTransformErrorFunc(context.get(), nullptr, DropTransformMessage);
    DocHandle result(x.applyStylesheetUser(style.get(), source.get(), nullptr, nullptr, nullptr, context.get()));
    if (!result || context->state == XSLT_STATE_ERROR || context->state == XSLT_STATE_STOPPED)
        throw _com_error(E_FAIL, L"The transformation failed");
    xmlChar* bytes = nullptr;
    int length = 0;
    if (x.saveResultToString(&bytes, &length, result.get(), style.get()) != 0)
        throw _com_error(E_FAIL, L"The result cannot be written");
    std::string out(bytes != nullptr ? reinterpret_cast<const char*>(bytes) : "", static_cast<size_t>(length));
    (*x.freeBlock)(bytes);
    return out;
}

} // namespace xslt_transform

CString transformNode(const IXMLDOMNodePtr& node, const IXMLDOMNodePtr& stylesheet)
{
    // Our style sheets write UTF-8, libxslt's default.
    return CString(base::ToWide(xslt_transform::ApplyStylesheet(node, stylesheet), CP_UTF8).c_str());
}

void transformNodeToObject(const IXMLDOMNodePtr& node, const IXMLDOMNodePtr& stylesheet, IXMLDOMDocumentPtr& output)
{
    std::string result = xslt_transform::ApplyStylesheet(node, stylesheet);
    if (result.rfind("<?xml", 0) == 0)
        result.erase(0, result.find("?>") + 2);
    if (output == nullptr)
        output = IXMLDOMDocumentPtr::Create();
    if (output->loadXML(CString(base::ToWide(result, CP_UTF8).c_str())) == VARIANT_FALSE)
        throw _com_error(E_FAIL, L"The result is not XML");
}
