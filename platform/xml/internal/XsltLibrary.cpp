/*
 * Opens libxslt at run time and fills one table of function pointers, which callers reach through
 * Process and Calls. The constructor does all the work and nothing changes the object afterwards.
 * Calls gives out the table only when every look-up succeeded, so a caller has to test it for null
 * first.
 */
#include "xml/internal/XsltLibrary.h"

#include "xml/internal/XsltCalls.h"

#include "base/RunTimeLibrary.h"

namespace xml::detail {

namespace {

// Internal, so its address is in this layer's library.
void InThisLibrary() {}

} // namespace

XsltLibrary::XsltLibrary(const std::string& path) : m_calls(std::make_unique<XsltCalls>())
{
    base::RunTimeLibrary library(reinterpret_cast<const void*>(&InThisLibrary), path);
    // libxml2's functions come through libxslt's handle.
    XsltCalls& c = *m_calls;
    // The chain stops at the first name that is not found, and the pointers after it stay null.
    m_loaded = library.Find("xmlReadMemory", c.readMemory) &&
               library.Find("xmlFreeDoc", c.freeDoc) &&
               library.Find("xmlFree", c.freeBlock) &&
               library.Find("xsltParseStylesheetDoc", c.parseStylesheetDoc) &&
               library.Find("xsltFreeStylesheet", c.freeStylesheet) &&
               library.Find("xsltNewSecurityPrefs", c.newSecurityPrefs) &&
               library.Find("xsltFreeSecurityPrefs", c.freeSecurityPrefs) &&
               library.Find("xsltSetSecurityPrefs", c.setSecurityPrefs) &&
               library.Find("xsltSetCtxtSecurityPrefs", c.setCtxtSecurityPrefs) &&
               library.Find("xsltSecurityForbid", c.securityForbid) &&
               library.Find("xsltNewTransformContext", c.newTransformContext) &&
               library.Find("xsltFreeTransformContext", c.freeTransformContext) &&
               library.Find("xsltSetTransformErrorFunc", c.setTransformErrorFunc) &&
               library.Find("xsltApplyStylesheetUser", c.applyStylesheetUser) &&
               library.Find("xsltSaveResultToString", c.saveResultToString);
    m_error = library.Error();
}

// Defined here because unique_ptr needs the complete XsltCalls to delete it, and the header only
// declares that type.
XsltLibrary::~XsltLibrary() = default;

const XsltCalls* XsltLibrary::Calls() const
{
    return m_loaded ? m_calls.get() : nullptr;
}

// The static is set up once, even with several threads; a failed opening is kept too and not tried
// again.
const XsltLibrary& XsltLibrary::Process()
{
    // Never closed: documents and style sheets of libxml2 may outlive any destructor order.
    static const XsltLibrary* const library =
        new XsltLibrary(kName);
    return *library;
}

} // namespace xml::detail
