// What the whole server keeps: the count of live objects and server locks, and the last XML
// error text that any object wrote. Internal to the library.
#pragma once

#include "base/CString.h"
#include "base/Unknown.h"

namespace nembra {

void ObjectCreated();
void ObjectDestroyed();
void LockServer(bool lock);
bool CanUnload();

void SetLastXmlError(const CString& text);
CString LastXmlError();

// "xml_error(code:%08lx, desc:%s)\n" with the system's text for the code.
CString XmlErrorText(HRESULT code);

} // namespace nembra
