// The functions of libxslt and libxml2 that the transformations call, found in the opened
// library (private to the layer). Declared by the libraries' own headers; nothing links them.
#pragma once

#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

namespace xml::detail {

struct XsltCalls {
    decltype(&::xmlReadMemory) readMemory = nullptr;
    decltype(&::xmlFreeDoc) freeDoc = nullptr;
    // libxml2's variable holding the function its own blocks are freed with.
    xmlFreeFunc* freeBlock = nullptr;
    decltype(&::xsltParseStylesheetDoc) parseStylesheetDoc = nullptr;
    decltype(&::xsltFreeStylesheet) freeStylesheet = nullptr;
    decltype(&::xsltNewSecurityPrefs) newSecurityPrefs = nullptr;
    decltype(&::xsltFreeSecurityPrefs) freeSecurityPrefs = nullptr;
    decltype(&::xsltSetSecurityPrefs) setSecurityPrefs = nullptr;
    decltype(&::xsltSetCtxtSecurityPrefs) setCtxtSecurityPrefs = nullptr;
    decltype(&::xsltSecurityForbid) securityForbid = nullptr;
    decltype(&::xsltNewTransformContext) newTransformContext = nullptr;
    decltype(&::xsltFreeTransformContext) freeTransformContext = nullptr;
    decltype(&::xsltSetTransformErrorFunc) setTransformErrorFunc = nullptr;
    decltype(&::xsltApplyStylesheetUser) applyStylesheetUser = nullptr;
    decltype(&::xsltSaveResultToString) saveResultToString = nullptr;
};

} // namespace xml::detail
