// Asks for the title, sub-title and description of a new key object selection document; the
// images the reader selected are listed above the three fields.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXComboBox.h"
#include "Wendril/EXDialog.h"
#include "Wendril/EXEdit.h"
#include "Wendril/EXListCtrl.h"
#include "api/host/CorbantExport.h"
#include "base/CString.h"

#include <utility>
#include <vector>

class CVDataInstanceInfo;

class CORBANT_EXPORT CVKeyImageSaveDlg : public CEXDialog {
public:
    enum { IDD = 1046 };
    enum { kImageList = 1002, kTitle = 1003, kSubTitle = 1004, kDescription = 1005, kNoteGroup = 4012 };
    static constexpr int kTitleCount = 13;

    explicit CVKeyImageSaveDlg(CWnd* parent = nullptr);
    ~CVKeyImageSaveDlg() override;

    INT_PTR DoModal() override;
    CString GetTitle() const { return m_strTitle; }
    CString GetSubTitle() const { return m_strSubTitle; }
    CString GetDescription() const { return m_strDescription; }
    // One row of the selected-image list; rows added before the dialog runs are shown when it opens.
    void AddDataToSelectedImageList(const CString& series, const CString& image);
    // The row of a marked image: its series number and its image number, with the frame
    // number ("12 : 3") when one frame of a multi-frame image is marked.
    void AddKeyImage(const CVDataInstanceInfo& instance, const CString& frameNumber);

    // The thirteen titles in list order; the sub-titles of a title index (empty for most).
    static const wchar_t* TitleText(int index);
    static std::vector<CString> SubTitlesOf(int titleIndex);

    void InitSelectedImageList();
    void FillDataToTitleCmb();
    void FillDataToSubTitleCmb(int titleIndex);
    void OnSelchangeCmbTitle();
    void OnOk();

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    static UINT RegisteredTemplate();
    void ApplyThemes();
    void ScaleControls(float ratio);
    int ItemHeight() const;

    CString m_strTitle;
    CString m_strSubTitle;
    CString m_strDescription;
    std::vector<std::pair<CString, CString>> m_rows;
    CEXListCtrl m_imageList;
    CEXComboBox m_title;
    CEXComboBox m_subTitle;
    CEXEdit m_description;
    CEXButton m_group;
    CEXButton m_save;
    CEXButton m_cancel;
};
