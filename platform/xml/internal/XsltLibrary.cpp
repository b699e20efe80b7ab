#include "xml/internal/XsltLibrary.h"

#include "xml/internal/XsltCalls.h"

#include "base/Library.h"

#include <dlfcn.h>

namespace xml::detail {

namespace {

// Internal, so its address is in this layer's library.
void InThisLibrary() {}

} // namespace

XsltLibrary::XsltLibrary(const std::string& path) : m_path(path), m_calls(std::make_unique<XsltCalls>())
{
    // Local: the process's global scope stays as it was, whatever libxslt's chain brings.
    void* const handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        m_error = why != nullptr ? why : path;
        return;
    }
    // A handle's look-up also searches the libraries it brought: libxml2's functions come through it.
    XsltCalls& c = *m_calls;
    m_loaded = Find(handle, "xmlReadMemory", reinterpret_cast<void**>(&c.readMemory)) &&
               Find(handle, "xmlFreeDoc", reinterpret_cast<void**>(&c.freeDoc)) &&
               Find(handle, "xmlFree", reinterpret_cast<void**>(&c.freeBlock)) &&
               Find(handle, "xsltParseStylesheetDoc", reinterpret_cast<void**>(&c.parseStylesheetDoc)) &&
               Find(handle, "xsltFreeStylesheet", reinterpret_cast<void**>(&c.freeStylesheet)) &&
               Find(handle, "xsltNewSecurityPrefs", reinterpret_cast<void**>(&c.newSecurityPrefs)) &&
               Find(handle, "xsltFreeSecurityPrefs", reinterpret_cast<void**>(&c.freeSecurityPrefs)) &&
               Find(handle, "xsltSetSecurityPrefs", reinterpret_cast<void**>(&c.setSecurityPrefs)) &&
               Find(handle, "xsltSetCtxtSecurityPrefs", reinterpret_cast<void**>(&c.setCtxtSecurityPrefs)) &&
               Find(handle, "xsltSecurityForbid", reinterpret_cast<void**>(&c.securityForbid)) &&
               Find(handle, "xsltNewTransformContext", reinterpret_cast<void**>(&c.newTransformContext)) &&
               Find(handle, "xsltFreeTransformContext", reinterpret_cast<void**>(&c.freeTransformContext)) &&
               Find(handle, "xsltSetTransformErrorFunc", reinterpret_cast<void**>(&c.setTransformErrorFunc)) &&
               Find(handle, "xsltApplyStylesheetUser", reinterpret_cast<void**>(&c.applyStylesheetUser)) &&
               Find(handle, "xsltSaveResultToString", reinterpret_cast<void**>(&c.saveResultToString));
}

XsltLibrary::~XsltLibrary() = default;

bool XsltLibrary::Find(void* handle, const char* name, void** slot)
{
    *slot = dlsym(handle, name);
    if (*slot == nullptr)
        m_error = std::string(name) + " is missing from " + m_path;
    return *slot != nullptr;
}

const XsltCalls* XsltLibrary::Calls() const
{
    return m_loaded ? m_calls.get() : nullptr;
}

const XsltLibrary& XsltLibrary::Process()
{
    // Never closed: documents and style sheets of libxml2 may outlive any destructor order.
    static const XsltLibrary* const library =
        new XsltLibrary(base::LibraryOnRunPathOf(reinterpret_cast<const void*>(&InThisLibrary), kName));
    return *library;
}

} // namespace xml::detail
