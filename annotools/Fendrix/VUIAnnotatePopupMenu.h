// Menu 17100 of the annotation tools, the right-click menu of a selected annotation, with the
// items added for the selected object's kind.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "base/CString.h"
#include "ui/WinDef.h"

class CVUIAnnotate;
class CVUIAnnotateManager;
class CWnd;

namespace fendrixpopup {

// A menu destroyed with its owner.
class FENDRIX_EXPORT OwnedMenu {
public:
    explicit OwnedMenu(HMENU menu) : m_menu(menu) {}
    ~OwnedMenu();
    OwnedMenu(const OwnedMenu&) = delete;
    OwnedMenu& operator=(const OwnedMenu&) = delete;
    HMENU Get() const { return m_menu; }

private:
    HMENU m_menu;
};

// Appends the items of source from a position on (texts, ids, separators) to target.
FENDRIX_EXPORT void CopyItems(HMENU source, HMENU target, int from = 0);
// The menu bar whose first popup holds Delete, Delete all in this image, Delete all in this
// series, Properties.. and Copy.
FENDRIX_EXPORT HMENU LoadAnnotateMenu();
// The items of a selected rectangle annotation (added to popup) or area measurement (a new
// menu, the caller's, with the items around popup's; null otherwise).
FENDRIX_EXPORT HMENU AddExtras(CVUIAnnotateManager& manager, HMENU popup, CVUIAnnotate& selected, const CString& unit);

// The window that shows the manager's view; null without one or its handle.
FENDRIX_EXPORT CWnd* ViewWindowOf(CVUIAnnotateManager& manager);
// The annotation menu with "View && Edit Text" (40008) and a separator at its top, for the
// object of an id; 2 once tracked, 0 without the view's window.
FENDRIX_EXPORT int ShowEditTextMenu(CVUIAnnotateManager& manager, int objectId);

} // namespace fendrixpopup
