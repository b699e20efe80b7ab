// The ECG report file: a clinical XML document of the kind "RE1002" with the examination and the
// recorded leads as sections of their own. It also reads the older kind "RE1001".
#pragma once

#include "ecg/DraskenExport.h"
#include "ecg/VyxECGTypes.h"
#include "ecg/VyxREExamination.h"
#include "ecg/VyxREWaveInfo.h"

#include "xmldata/VyxXMLFile.h"

class DRASKEN_EXPORT VyxREFile : public VyxXMLFile {
public:
    VyxREFile(VyxLog* parent = nullptr, int inheritPrefix = 1, LPCTSTR prefix = nullptr);
    ~VyxREFile() override;

    void Clear() override;
    int GetValue(unsigned id, _bstr_t& out) override;
    int GetValueEx(unsigned id, int index, _bstr_t& out) override;

    // The slot of the lead; null outside 0 to 21.
    VyxREWave* GetWave(VYX_ECG_LEAD lead);
    int GetSamplingRate() const;
    int GetChannelDataCount() const;
    // A B-type ECG document; the speed is the paper speed it names.
    int SaveAsFDA(LPCTSTR path, VYX_ECG_SPEED speed = VYX_ECG_SPEED_25);

    static VYX_ECG_LEAD GetLeadID(const CString& name);
    static CString GetLeadString(VYX_ECG_LEAD lead);

    VyxREExamination m_Examination;
    VyxREWaveInfo m_WaveInfo;

protected:
    int OnOpenCompatible(VyxXml& xml) override;
    int OnReadNonStandard(VyxXml& xml) override;
    int OnCopyXMLTemplate(LPCTSTR path) override;
    int OnWriteModification(VyxXml& xml) override;
    int OnWriteNonStandard(VyxXml& xml) override;

    // Older history items name the measurement under the study section.
    void AdjustVersion();
    static void AdjustChangeItem(VyxXMLChangeItem& item);

private:
    const VyxREWave* FirstLead() const;
    void LogSection(const wchar_t* detail, const wchar_t* function, int line);

    // Set while the document read is of the older kind.
    int m_bOlderLayout = 0;
};
