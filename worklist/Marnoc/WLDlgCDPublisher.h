// The study list of a medium ("CD Publisher"): the studies of the DICOMDIR in the upper
// list, the series of the chosen study in the lower one, and the buttons that open them in
// the viewer or send their files. The dialog owns the catalogue of study, series and
// instance records that its rows point to.
#pragma once

#include "Marnoc/MarnocExport.h"
#include "Marnoc/WLCatalogueRequests.h"
#include "Marnoc/WLResizeDialog.h"
#include "Wendril/EXButton.h"
#include "Wendril/EXListCtrl.h"
#include "base/CString.h"
#include "xml/XMLDOMDocument.h"

#include <memory>
#include <vector>

class CResultStudyItem;
class CResultSeriesItem;

class MARNOC_EXPORT CWLDlgCDPublisher : public CWLResizeDialog {
public:
    enum : UINT {
        IDD = 4000,
        kIdStudyList = 4000,
        kIdSendStudy = 4001,
        kIdClose = 4002,
        kIdExit = 4003,
        kIdViewStudy = 4004,
        kIdSeriesList = 4005,
        kIdViewSeries = 4023,
        kIdSendSeries = 4025,
        kIdStudyGroup = 4028,
        kIdSeriesGroup = 4029,
    };

    explicit CWLDlgCDPublisher(CWnd* parent = nullptr);
    ~CWLDlgCDPublisher() override;
    CWLDlgCDPublisher(const CWLDlgCDPublisher&) = delete;
    CWLDlgCDPublisher& operator=(const CWLDlgCDPublisher&) = delete;

    // Registers dialog 4000 with the window layer (once per process).
    static void RegisterTemplate();

    BOOL OnInitDialog() override;

    // The study record of the first row with exactly that UID, or null.
    CResultStudyItem* FindStudyByUid(const CString& uid) const;
    // Every other study of the patient, in row order.
    std::vector<CResultStudyItem*> FindRelatedStudies(const CString& patientId, const CString& uid) const;
    void ReleaseCatalogue();

    // Opening in the viewer.
    int SendToViewer(IXMLDOMDocumentPtr document, UINT id);
    void ViewStudies();
    void ViewSeries();
    void OpenAllStudies();
    // The study and its patient's other studies as the viewer's search answer; empty when no
    // row has the UID.
    IXMLDOMDocumentPtr BuildStudyResponse(const CString& uid);
    int AppendRelatedStudies(IXMLDOMDocumentPtr document, CResultStudyItem* record);

    // The medium's profile files.
    IXMLDOMDocumentPtr GetBurnXml();
    CString GetBurnStudyValue(const CString& uid, const CString& path);
    void ReadImageCommentLength();
    void SendViewerSettings();

    // The medium's study details copied into an open document; 1 when every study had them.
    int AddSpecialInfo(IXMLDOMDocumentPtr burn, IXMLDOMDocumentPtr document);

    void FillStudyList(IXMLDOMDocumentPtr response);
    void FillSeriesList();
    void LayoutControls();

    // The files that "Send study" and "Send series" would hand to the send dialog.
    std::vector<CString> CollectStudyFiles() const;
    std::vector<CString> CollectSeriesFiles(bool* recordMissing = nullptr) const;

    CEXListCtrl& GetStudyList() { return m_listStudy; }
    CEXListCtrl& GetSeriesList() { return m_listSeries; }
    int GetCurrentStudyRow() const { return m_nCurrentStudyRow; }
    const CString& GetDateSeparator() const { return m_strDateSep; }
    const CString& GetMediumFolder() const { return m_strProgramFolder; }

protected:
    void OnViewStudy();
    void OnViewSeries();
    void OnSendStudy();
    void OnSendSeries();
    void OnCloseList();
    void OnExit();
    void OnStudyDblClk(NMHDR* header, LRESULT* result);
    void OnSeriesDblClk(NMHDR* header, LRESULT* result);
    void OnStudyItemChanged(NMHDR* header, LRESULT* result);
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void ReadDateSettings();
    void ApplyThemes();
    void InitColumns();
    void BindControls();
    void RunSendDialog(const std::vector<CString>& files);
    IXMLDOMNodePtr AppendStudyElement(IXMLDOMNodePtr response, const CResultStudyItem& record, bool withSeries);
    void OpenSelectedStudies();
    CResultStudyItem* RowRecord(const CEXListCtrl& list, int row) const;
    std::vector<int> SelectedRows(const CEXListCtrl& list) const;

    CEXButton m_btnSendStudy;
    CEXButton m_btnViewStudy;
    CEXButton m_btnSendSeries;
    CEXButton m_btnViewSeries;
    CEXButton m_btnClose;
    CEXButton m_btnExit;
    CEXButton m_grpStudy;
    CEXButton m_grpSeries;
    CEXListCtrl m_listStudy;
    CEXListCtrl m_listSeries;
    CWLCatalogueRequests m_requests;
    IXMLDOMDocumentPtr m_burnXml;
    std::vector<std::unique_ptr<CResultStudyItem>> m_studies;
    CString m_strProgramFolder;
    CString m_strDateSep = L"/";
    int m_nCurrentStudyRow = -1;
};
