// The state of the toolbar container: the toolbars, tool panels and exam displays observe it
// and redraw on its codes (101 protocol applied, 104-106 toolbox added, deleted, replaced, 107
// radio button, 108 recent buttons, 110 enable change, 114 default layout, 160 tool
// information, 170 enable, 171 dedicated function, 177 series description, 183 series order,
// 190 thumbnail scroll bar). It also holds the exam-close and simple-dictation options.
#pragma once

#include "api/framework/VSubject.h"
#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "base/Module.h"

#include <map>

class CORBANT_EXPORT CVTBContainerData : public CVSubject {
public:
    CVTBContainerData();
    ~CVTBContainerData() override;

    // Code 107 only when the module or id differ from the stored ones (see IsRadioBtnChanged).
    virtual void SelectRadioBtn(HINSTANCE module, unsigned int id);
    // Whether the last SelectRadioBtn changed the selection (and notified).
    int IsRadioBtnChanged() const { return m_radioChanged; }
    void GetSelectRadioBtn(HINSTANCE* module, unsigned int* id) const;
    int EnableBtn(HINSTANCE module, unsigned int id, int enable);
    void GetEnableBtn(HINSTANCE* module, unsigned int* id, int* enable) const;
    int AddTB(int type, int index);
    int DeleteTB(int type, int index);
    int ReplaceTB(int type, int index);
    int HideTBInfo(int index);
    int GetShowTBInfoIndex() const { return m_shownInfo; }
    // The protocol's key as text (its decimal value is kept); clears the default-layout modality.
    virtual void ApplyHP(CString key);
    virtual void ApplyDefaultLayout(CString modality);
    int GetHPKey() const { return m_hpKey; }
    const CString& GetDefaultLayoutModality() const { return m_defaultModality; }
    int Enable(int flag);
    int IsEnable() const { return m_enabled; }
    virtual void ChangeToolbarToDedicatedFunction(CString name);
    virtual CString GetDedicatedFunction() { return m_dedicatedFunction; }
    // A redraw request of one button's bar; the bars hear of their buttons through the codes.
    virtual void RefreshButton(unsigned int /*buttonId*/, int /*flag*/) {}

    void SetTBIndex(int index) { m_tbIndex = index; }
    int GetTBIndex() const { return m_tbIndex; }
    void SetTBType(int type) { m_tbType = type; }
    int GetTBType() const { return m_tbType; }

    void SetExamCloseNextOP(int value) { m_examCloseNextOp = value; }
    int GetExamCloseNextOP() const { return m_examCloseNextOp; }
    void SetExamCloseMode(int value) { m_examCloseMode = value; }
    int GetExamCloseMode() const { return m_examCloseMode; }
    void SetExamCloseSaveImageChanges(int value) { m_examCloseSave = value; }
    int GetExamCloseSaveImageChanges() const { return m_examCloseSave; }
    // Set while a patient's exams are being closed, so observers can tell that close apart.
    void SetClosing(int value) { m_closing = value; }
    int IsClosing() const { return m_closing; }
    void SetSimpleDictatedNextOP(int value) { m_dictationNextOp = value; }
    int GetSimpleDictatedNextOP() const { return m_dictationNextOp; }
    void SetSimpleDictatedMode(int value) { m_dictationMode = value; }
    int GetSimpleDictatedMode() const { return m_dictationMode; }
    void SetSimpleDictatedSaveImageChanges(int value) { m_dictationSave = value; }
    int GetSimpleDictatedSaveImageChanges() const { return m_dictationSave; }

    // 0 for an unknown key.
    int GetPatientTabStartIndex(int key) const;
    // With all set and a known key every key takes the value; else the key alone.
    void SetPatientTabStartIndex(int key, int value, int all);
    void SetPatientTabSubCount(int count) { m_patientTabSubCount = count; }
    int GetPatientTabSubCount() const { return m_patientTabSubCount; }

private:
    int Store(int type, int index, int code);

    HINSTANCE m_radioModule = nullptr;
    HINSTANCE m_enableModule = nullptr;
    unsigned int m_radioId = 0;
    unsigned int m_enableId = 0;
    int m_tbIndex = -1;
    int m_tbType = 0;
    int m_shownInfo = -1;
    int m_enableFlag = 0;
    int m_hpKey = -1;
    int m_enabled = 0;
    int m_examCloseNextOp = 1;
    int m_examCloseMode = 0;
    int m_dictationNextOp = 1;
    int m_dictationMode = 0;
    int m_examCloseSave = 0;
    int m_closing = 0;
    CString m_defaultModality;
    int m_dictationSave = 0;
    CString m_dedicatedFunction;
    std::map<int, int> m_patientTabStart;
    int m_patientTabSubCount = 0;
    int m_radioChanged = 0;
};
