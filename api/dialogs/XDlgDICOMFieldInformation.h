// The editor of one demographic overlay slot: which attribute (picked from the dictionary or
// typed as group and element after "User define"), its prefix, suffix, number format,
// replacement text, font and flags. The caller fills the public fields, runs the dialog and
// reads them back after OK. The texts never keep ";" or "/", the stored record's separators.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXComboBox.h"
#include "Wendril/EXComboBox4Font.h"
#include "Wendril/EXDialog.h"
#include "Wendril/EXEdit.h"
#include "api/host/CorbantExport.h"
#include "ui/DialogTemplate.h"

#include <cstdint>
#include <utility>
#include <vector>

struct SDcmFieldInfo;

class CORBANT_EXPORT CXDlgDICOMFieldInformation : public CEXDialog {
public:
    enum { kTemplate = 30069, kLayoutAlignEdit = 30053, kLineNumberEdit = 30054, kFieldNameEdit = 30059,
           kFieldNameButton = 30060, kGroupCodeEdit = 30056, kElementCodeEdit = 30057, kAlwaysShowCheck = 30237,
           kHeaderValueCheck = 30238, kPrefixEdit = 30064, kSuffixEdit = 30065, kNumberFormatList = 30062,
           kEmptyReplaceEdit = 30063, kFontSizeList = 30066, kFontFaceList = 30067, kDeleteButton = 30052,
           kLayoutGroup = 30227, kDicomGroup = 30228, kPrefixGroup = 30229, kAdvancedGroup = 30230 };

    explicit CXDlgDICOMFieldInformation(CWnd* parent);
    ~CXDlgDICOMFieldInformation() override;

    // An extra row of the dictionary, after the built-in ones.
    void AddDicomDict(std::uint32_t tag, const CString& name);
    const std::vector<std::pair<std::uint32_t, CString>>& GetDicomDicts() const { return m_extraDicts; }

    // The tag of the code texts: group x 65536 + element, both read as hexadecimal and kept to
    // 16 bits; text that is no number reads as 0.
    static std::uint32_t TagOfCodes(const CString& group, const CString& element);
    std::uint32_t GetTag() const { return TagOfCodes(m_strGroupCode, m_strElementCode); }
    // The attributes whose value may come from the header instead of the image.
    static int ShowsHeaderValue(std::uint32_t tag);
    static CString WithoutSeparators(CString text);
    // The fields of an entry of a corner's list: the corner's name, the entry's row and field
    // name, its tag as hexadecimal group and element codes, its format and texts.
    void ShowEntry(const CString& corner, int row, const CString& name, std::uint32_t tag,
                   const SDcmFieldInfo& entry);
    // The entry's tag, format and texts from the fields.
    void TakeEntry(SDcmFieldInfo& entry) const;
    // What a dictionary pick does to the fields: "User define" empties the codes.
    void ApplyDictionaryChoice(std::uint32_t tag, const CString& name);

    void InitDemoFontSizeType();
    void OnDelete();
    void OnBtnFieldName();
    BOOL PreTranslateMessage(MSG* msg) override;

    CString m_strLayoutAlign;
    int m_nLineNumber = 0;
    CString m_strFieldName;
    CString m_strGroupCode;
    CString m_strElementCode;
    int m_bAlwaysShow = 0;
    int m_bHeaderValue = 0;
    CString m_strPrefix;
    CString m_strSuffix;
    CString m_strNumberFormat = L"%.2f";
    CString m_strEmptyReplace;
    CString m_strFontSize;
    CString m_strFontFace;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static CDialogTemplate MakeTemplate();
    void ThemeControls();
    void FillNumberFormats();
    void ShowFields();
    void UpdateHeaderValueBox();
    void SetCodesEditable(BOOL editable);

    CDialogTemplate m_template;
    std::vector<std::pair<std::uint32_t, CString>> m_extraDicts;
    int m_bCodesEditable = 0;
    CEXEdit m_edits[8];
    CEXButton m_buttons[8];
    CEXButton m_checks[2];
    CEXComboBox m_numberFormat;
    CEXComboBox m_fontSize;
    CEXComboBox4Font m_fontFace;
};
