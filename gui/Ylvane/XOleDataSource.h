// Puts a list of texts on the clipboard or into a drag and drop under the library's private
// format. The block starts with a 4-byte id standing for the caller's object: an id from a
// table of this process (0 for none), which only a receiver in this same process resolves.
#pragma once

#include "Ylvane/YlvaneExport.h"
#include "base/StringArray.h"
#include "ui/OleDataSource.h"

class YLVANE_EXPORT CXOleDataSource : public COleDataSource {
public:
    CXOleDataSource();
    ~CXOleDataSource() override;

    // The id of the object, the integer 1 and the texts; 1, or 0 when they cannot be written.
    int CacheGlobalDataEx(void* pointer, CStringArray& texts);

    static UINT GetClipboardFormat() { return m_nFormat; }
    // The format naming the process that offered the data.
    static UINT GetSourceFormat();
    // The id standing for an object in this process (a new one the first time); 0 for null.
    static DWORD IdOf(void* pointer);
    // The object of an id this process gave out; null for 0 or an unknown id.
    static void* PointerOf(DWORD id);
    // The object of an id read from the data, only when the data came from this process.
    static void* Resolve(DWORD id, const COleDataObject& data);

    static const UINT m_nFormat;
};
