// The study-list module: created by the main program, it places the study list on a monitor
// and answers the viewer's related-study searches, send requests and report requests, and the
// hanging-protocol searches and gets from the medium's protocol store.
#pragma once

#include "Marnoc/MarnocExport.h"
#include "api/host/IXCommonModule.h"
#include "base/CString.h"

#include <memory>

class CWLDlgCDPublisher;
namespace marnoc {
class CWLSimpleReportDlg;
}

class MARNOC_EXPORT CXSimpleWorklist : public IXCommonModule {
public:
    CXSimpleWorklist();
    ~CXSimpleWorklist() override;
    CXSimpleWorklist(const CXSimpleWorklist&) = delete;
    CXSimpleWorklist& operator=(const CXSimpleWorklist&) = delete;

    // 1509, 1523, 1530, 1603 and 1708 take a ModuleMessageRecord; any other id answers -1.
    int Send(UINT id, IXCommonModule* sender, void* data) override;
    int Request(UINT id, IXCommonModule* sender, void* in, void* out) override { return 1; }
    int Init(PFN_GLOBAL_OBJECT lookup) override;
    int Destroy() override;

    // The host's object of that id; null before Init.
    static void* GetGlobalObject(UINT id);

private:
    int SearchRelated(void* data);
    int SendFiles(void* data);
    int ShowReport(void* data);
    // The "worklist" text of burn.xml's ulk_directcd property; empty when missing.
    CString ReadBurnWorklistFlag();

    std::unique_ptr<CWLDlgCDPublisher> m_pDlgCDPublisher;  // the study-list dialog, made by Init
    std::unique_ptr<marnoc::CWLSimpleReportDlg> m_pDlgReport;  // the report dialog, made by the first report shown
};
