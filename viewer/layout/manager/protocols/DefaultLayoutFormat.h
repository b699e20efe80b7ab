// The one reader of the default layout element (General/Layout_Setting/Default_Layout) that the
// layout manager and the default-layout option page share: entries by Name, arrangements by
// Monitor_Count, monitors by Index, and the cell-grid text of an entry.
#pragma once

#include "base/CString.h"
#include "viewer/module/HalvexExport.h"
#include "xml/XMLDOMNode.h"

namespace defaultlayout {

// The Monitor_Count of the arrangement used while several patients are shown.
inline constexpr const wchar_t* kMultiPatient = L"multi_patient";

// The first child element of that name whose attribute equals the value exactly.
HALVEX_EXPORT IXMLDOMNodePtr FindChildWith(IXMLDOMNodePtr parent, const wchar_t* element, const wchar_t* attribute,
                                           const CString& value);
// The Modality_sequence whose Name equals the name (with case); null for an empty name.
HALVEX_EXPORT IXMLDOMNodePtr FindEntry(IXMLDOMNodePtr root, const CString& name);
// The Monitor_sequence of that Monitor_Count ("%d" or kMultiPatient).
HALVEX_EXPORT IXMLDOMNodePtr FindArrangement(IXMLDOMNodePtr entry, const CString& count);
HALVEX_EXPORT CString ArrangementKey(int monitorCount);
HALVEX_EXPORT IXMLDOMNodePtr FindMonitor(IXMLDOMNodePtr arrangement, int index);
// "deleted" reads as 1.
HALVEX_EXPORT bool IsDeleted(IXMLDOMNodePtr arrangement);

// "%2d X %-2d", trimmed: 2 and 3 give "2 X 3".
HALVEX_EXPORT CString FormatCellLayout(int first, int second);
// The number in the first two characters and the one in the last two, blanks ignored (0 where
// they are no digits); an empty text reads as 1 and 1.
HALVEX_EXPORT void ReadCellLayout(const CString& text, int& first, int& second);

} // namespace defaultlayout
