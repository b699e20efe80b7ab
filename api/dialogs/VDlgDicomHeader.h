// Everything a DICOM object holds but its pixel data: the toolkit's listing or a tree of
// attributes, sequences and their items, a summary of the file below, a search in either view
// and another file opened in place.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXDialog.h"
#include "Wendril/EXEdit.h"
#include "Wendril/EXStatic.h"
#include "Ambrel/DcmCommon.h"
#include "api/host/CorbantExport.h"
#include "dicomkit/McTypes.h"
#include "ui/DialogTemplate.h"
#include "ui/TreeListCtrl.h"

class CDcmObject;
class CDcmObjectCommon;
class CDcmItem;

class CORBANT_EXPORT CVDlgDicomHeader : public CEXDialog {
public:
    enum { kOpen = 29100, kViewText = 29101, kViewTree = 29102, kExpand = 29103, kSearchText = 29104,
           kSearch = 29105, kTextView = 29106, kTreeView = 29107 };
    enum { kColTag, kColName, kColVR, kColVM, kColLength, kColValue };

    CVDlgDicomHeader(int frame, CWnd* parent);
    ~CVDlgDicomHeader() override;

    // The object must stay open while the dialog runs; headerBytes joins the uncompressed size.
    void SetDcmObject(CDcmObject* object, unsigned long fileSize, const CString& path, unsigned long headerBytes);
    int FillAllControl(CDcmObject* object, const CString& path, unsigned long fileSize);
    int LoadDICOMFile(const CString& path);
    static CString ToCommaSeparatedInteger(unsigned long value);
    static CString VRName(MC_VR vr);
    // The compression line of a transfer syntax; ratio is left out when fileSize is 0.
    static CString CompressionText(const CString& syntaxUID, double ratio, bool haveRatio);
    // The item of the functional-group sequence `tag` for this dialog's frame.
    DCMRESULT GetEnhancedSequenceValue(CDcmObjectCommon* object, unsigned long tag, CDcmItem* item);

    void SetViewStyle(int style);
    void SetExpandTree(HTREEITEM item, BOOL expand);
    HTREEITEM FindTreeItem(const CString& text, int flag, HTREEITEM start);
    void ClearControl();
    void InitTheme();
    void InitControl();
    void RecalcLayout();
    BOOL PreTranslateMessage(MSG* msg) override;

    void OnClickedOpen();
    void OnClickedSearch();
    void OnClickedViewText() { SetViewStyle(0); }
    void OnClickedViewTree() { SetViewStyle(1); }
    void OnClickedExpand();

    CTreeListCtrl& Tree() { return m_tree; }
    CString ListingText() const;
    CString FileSizeText() const { return TextOf(m_sizeEdit); }
    CString CompressionLine() const { return TextOf(m_compression); }
    CString ImageSummary() const { return TextOf(m_summary); }
    CString ImageComments() const { return TextOf(m_comments); }
    CString ExpandCaption() const { return TextOf(m_buttons[4]); }
    int ViewStyle() const { return m_nViewStyle; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    static CString TextOf(const CWnd& wnd);
    static CDialogTemplate MakeTemplate();
    void CreateControls();
    void FillTree(CDcmObjectCommon* object);
    void FillSummary(CDcmObjectCommon* object);
    bool ReadListing(CDcmObjectCommon* object, CString& text) const;
    void SearchText(const CString& what);

    CDialogTemplate m_template;
    int m_nFrame;
    CDcmObject* m_pObject = nullptr;
    unsigned long m_nFileSize = 0;
    CString m_strPath;
    unsigned long m_nHeaderBytes = 0;
    unsigned long m_nFileSizeShown = 0;
    int m_nViewStyle = -1;
    CString m_strLastSearch;
    int m_nSearchPos = 0;

    CEXButton m_buttons[6];  // Open, Search, View text, View tree, Expand, Close
    CEXStatic m_labels[5];
    CEXEdit m_searchEdit, m_sizeEdit, m_textView, m_compression, m_summary, m_comments, m_pathEdit;
    CTreeListCtrl m_tree;
};
