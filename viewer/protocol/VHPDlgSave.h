// " Hanging protocol save": the layout on the screen turned into a new hanging protocol. The user
// names it (prefix of modality and monitor count, then a part of the user's own, checked before
// Save is allowed), picks the protocol-level conditions from the current study and, image set by
// image set, the conditions a later study must meet to hang there. The dialog changes nothing
// outside itself: the caller reads the name, the conditions and the records after Save.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXDialog.h"
#include "Wendril/EXEdit.h"
#include "Wendril/EXStatic.h"
#include "Wendril/RImage.h"
#include "base/CString.h"
#include "ui/DialogTemplate.h"
#include "viewer/module/HalvexExport.h"
#include "viewer/layout/HPSaveChoices.h"

#include <memory>
#include <vector>

class CVDataStudyInfo;

class HALVEX_EXPORT CVHPDlgSave : public CEXDialog {
public:
    static constexpr UINT kTemplateId = 6072;
    enum : UINT {
        kHPGroup = 7535, kNameLabel = 6239, kPrefix = 7164, kName = 6238, kCheckName = 7149, kHint = 7153,
        kModalityCheck = 7155, kModality = 7241, kAETitleCheck = 7152, kAETitle = 7243, kBodyPartCheck = 7157,
        kBodyPart = 7250, kRequestCheck = 7159, kRequest = 7252, kStudyDescCheck = 7162, kStudyDesc = 7256,
        kISGroup = 7537, kISTitle = 7240, kISModalityCheck = 7229, kISModality = 7245, kISBodyPartCheck = 7236,
        kISBodyPart = 7258, kISRequestCheck = 7237, kISRequest = 7260, kISStudyDescCheck = 7262,
        kISStudyDesc = 7264, kSpecialty = 7266, kHistoricOrder = 7230, kApplyStudies = 7268, kCombine = 7238,
        kSeriesNumberCheck = 7231, kSeriesNumber = 7247, kSeriesOrder = 7232, kSeriesDescCheck = 7233,
        kSeriesDesc = 7239, kSequence = 7270, kApplySeries = 7254, kPrev = 7234, kNext = 7235,
    };
    static constexpr UINT kCheckText = 1259;
    static constexpr UINT kCheckedText = 1290;

    // One image set of the layout: the study and series it shows, its label and whether the
    // study list covers its monitor.
    struct ImageSetSource {
        CString StudyUID;
        CString SeriesKey;
        CString Label;
        int StudyListShown = 0;
    };

    explicit CVHPDlgSave(CWnd* parent = nullptr);
    ~CVHPDlgSave() override;

    // Before opening: a full name to start from ("CT-2-Head-Neck"), and the image sets when the
    // caller has them (otherwise they are read from the layout manager).
    void SetHPName(const CString& name) { m_hpName = name; }
    void SetImageSetSources(std::vector<ImageSetSource> sources);
    static std::vector<ImageSetSource> ReadLayoutImageSets();

    // After Save.
    const CString& GetHPName() const { return m_hpName; }
    const CString& GetModality() const { return m_modality; }
    const CString& GetAETitle() const { return m_aeTitle; }
    const CString& GetBodyPart() const { return m_bodyPart; }
    const CString& GetRequestName() const { return m_requestName; }
    const CString& GetStudyDescription() const { return m_studyDescription; }
    int GetImageSetCount() const { return static_cast<int>(m_imageSets.size()); }
    // A copy; an index outside the records raises CInvalidArgException.
    _HPSAVEISINFO GetImageSetInfo(int index) const;
    // Everything above in the form the layout manager builds a protocol from.
    HPSaveChoices GetChoices() const;

    int IsNameChecked() const { return m_nameChecked; }
    int GetCurrentImageSet() const { return m_currentImageSet; }
    // The prefix and the user's part of a full name: the prefix ends before the second "-".
    static void SplitName(const CString& full, CString& prefix, CString& name);
    // The record of one image set of a found study (and series, when one was found).
    static _HPSAVEISINFO MakeImageSetInfo(const CVDataStudyInfo* current, const CVDataStudyInfo* study,
                                          const CString& seriesKey, int studyListShown, int specialty);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void BindControls();
    void ApplyThemes();
    void SetArrowImages(float ratio);
    void Fill();
    void FillName();
    void FillImageSets(const CVDataStudyInfo* current);
    void ShowImageSet();
    bool IsOfCurrentStudy(int index) const;
    void OnCheckName();
    void OnChangeName();
    void OnPrev();
    void OnNext();
    bool OnImageSetCheck(UINT id);
    bool OnImageSetEdit(UINT id);
    bool OnProtocolCheck(UINT id);
    bool OnProtocolEdit(UINT id);
    void ApplyToAllStudies();
    void ApplyToAllSeries();
    void KeepRegisteredAETitle();
    int Checked(UINT id) const;
    void Check(UINT id, int on);
    void Enable(UINT id, bool on);
    CString Text(UINT id) const;
    void ShowText(UINT id, const CString& text);
    int Message(UINT textId, int type);

    CDialogTemplate m_template;
    int m_nameChecked = 0;
    int m_currentImageSet = 0;
    std::vector<_HPSAVEISINFO> m_imageSets;
    std::vector<ImageSetSource> m_sources;
    bool m_sourcesGiven = false;
    // While the dialog writes a text itself its change is not the user's.
    int m_filling = 0;
    std::unique_ptr<CRImage> m_prevImage;
    std::unique_ptr<CRImage> m_nextImage;
    CString m_hpName;
    CString m_modality;
    CString m_aeTitle;
    CString m_bodyPart;
    CString m_requestName;
    CString m_studyDescription;

    std::vector<std::unique_ptr<CEXButton>> m_buttons;
    std::vector<std::unique_ptr<CEXEdit>> m_edits;
    std::vector<std::unique_ptr<CEXStatic>> m_statics;
};
