// libxslt (and libxml2 through it) opened by the first transformation instead of at every
// program's start: the study list and most programs never transform, and would pay its load
// and look-ups for nothing. Exported for its tests; inside the layer only.
#pragma once

#include "xml/XmlExport.h"

#include <memory>
#include <string>

namespace xml::detail {

struct XsltCalls;

class PLATFORM_XML_EXPORT XsltLibrary {
public:
    // The library's ABI name; the development link name may be missing on a user's system.
    static constexpr const char* kName = "libxslt.so.1";

    // Opens the library at that path (or by name) and finds every function of the table; the
    // library is never closed again.
    explicit XsltLibrary(const std::string& path);
    ~XsltLibrary();
    XsltLibrary(const XsltLibrary&) = delete;
    XsltLibrary& operator=(const XsltLibrary&) = delete;

    // The process's library, opened on first use.
    static const XsltLibrary& Process();

    // The table when every function was found, else null; then Error says why.
    const XsltCalls* Calls() const;
    const std::string& Error() const { return m_error; }

private:
    bool m_loaded = false;
    std::string m_error;
    std::unique_ptr<XsltCalls> m_calls;
};

} // namespace xml::detail
