/*
 * Runs the sheet modally with the viewer's keys switched off, using the monitor manager obtained
 * from the host; without a manager the sheet runs all the same.
 */
#include "Ylvane/XPropertySheetBase.h"

#include "Ylvane/YlvaneEntry.h"
#include "Ylvane/YlvaneMonitors.h"
#include "Ylvane/IXMonitorManager.h"

IMPLEMENT_DYNAMIC(CXPropertySheetBase, CEXPropertySheet)

CXPropertySheetBase::CXPropertySheetBase(UINT captionId, CWnd* parent, UINT selectPage)
    : CEXPropertySheet(captionId, parent, selectPage, 1.0f)
{
}

CXPropertySheetBase::CXPropertySheetBase(LPCWSTR caption, CWnd* parent, UINT selectPage)
    : CEXPropertySheet(caption, parent, selectPage, 1.0f)
{
}

CXPropertySheetBase::~CXPropertySheetBase() = default;

INT_PTR CXPropertySheetBase::DoModal()
{
    auto* monitors = static_cast<IXMonitorManager*>(ylvane::HostObject(hostobject::kGlobalMonitorManager));
    if (monitors) monitors->EnableViewerKeys(0);
    const INT_PTR result = CEXPropertySheet::DoModal();
    // Switches the keys on outright instead of restoring an earlier state, whatever the sheet
    // returned.
    if (monitors) monitors->EnableViewerKeys(1);
    return result;
}
