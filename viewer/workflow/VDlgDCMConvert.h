// The "Convert" dialog: where and how images, a series or a study are exported (folder, file
// prefix, a per-patient subfolder, the format, JPEG quality, movie codec and bitrate). The
// caller reads the choices after OK and exports; the choices are kept under
// General/Convert_Setting for the next export.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXComboBox.h"
#include "Wendril/EXDialog.h"
#include "Wendril/EXEdit.h"
#include "ui/DialogTemplate.h"
#include "viewer/module/HalvexExport.h"

#include <ctime>
#include <vector>

class CVDataStudyInfo;

class HALVEX_EXPORT CVDlgDCMConvert : public CEXDialog {
public:
    enum { kFolderEdit = 7336, kBrowseButton = 7337, kPrefixEdit = 7348, kSubFolderCheck = 7416, kTypeList = 7339,
           kQualityList = 7345, kCodecList = 7349, kBitrateEdit = 7403, kReasonText = 7417 };

    CVDlgDCMConvert(CVDataStudyInfo* study, int frameCount, int mode, CWnd* parent);
    ~CVDlgDCMConvert() override;

    int GetBitrate() const { return m_nBitrate; }
    // The labels of the type list as offered now.
    std::vector<CString> GetOfferedTypes() const;
    // The patient's subfolder: the ID made one path component, "_" and the date as %Y%m%d.
    static CString SubfolderName(const CString& patientId, const std::tm& day);
    // The text as one path component: separators, control characters and ".." become "_".
    static CString PathComponent(const CString& text);
    // The program's exports folder, with a trailing "/".
    static CString ExportsFolder();

    CString m_strExportFolder;
    CString m_strSavePath;
    CString m_strFilePrefix = L"FILE";
    int m_nImageType = 0;
    int m_nJpegQuality = 25;
    int m_nAviCodec = 0;
    int m_nBitrate = 2000;
    BOOL m_bBitrateEnabled = FALSE;
    BOOL m_bSubFolder = FALSE;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void OnBrowseFolder();
    void OnSelChangeConvertType();
    void OnSelChangeAviCodec();
    void OnChangeBitrate();

private:
    struct Stored;
    static CDialogTemplate MakeTemplate();
    void ThemeControls();
    void ReadStored(Stored& stored) const;
    void FillCodecList(const Stored& stored);
    void FillTypeList(const Stored& stored);
    void FillPrivilegedTypes();
    void SelectQuality(int value);
    void ApplyTypeRule();
    void EnableFor(int type);
    CString DefaultFolder(const Stored& stored) const;
    void MakeFolders(const CString& folder) const;
    void WriteSettings();
    void UpdateOkButton();

    CDialogTemplate m_template;
    CVDataStudyInfo* m_pStudy;
    int m_nFrameCount;
    int m_nMode;
    std::vector<CString> m_codecLabels;
    std::vector<int> m_codecIds;
    std::vector<BOOL> m_codecBitrate;
    bool m_hasStoredFolder = false;
    CString m_storedFolder;
    CEXEdit m_edits[3];
    CEXComboBox m_lists[3];
    CEXButton m_buttons[4];
    bool m_inBitrateChange = false;
};
