// What one image set of a hanging protocol shows: the study and series its selectors choose
// among the current exam and its related exams, and how a virtual monitor is given them.
#pragma once

#include "base/CString.h"
#include "viewer/module/HalvexExport.h"

class CVDataManager;
class CVDataSeriesInfo;
class CVDataStudyInfo;
class CVHP;
class CVVirtualMonitor;

struct HALVEX_EXPORT _HPIMAGESET_CHOICE {
    CString StudyUID;
    // The study UID when the image set combines its study's series.
    CString SeriesKey;
    // Empty when combining.
    CString SequenceUID;
    int SequenceIndex = -1;
};

class HALVEX_EXPORT CVHPImageSetChooser {
public:
    // How a virtual monitor is given a choice: the layout presentation path of one monitor's
    // protocol, or the mammography path of the protocol over all monitors.
    enum class Form { LayoutPS, Mammo };

    CVHPImageSetChooser(const CVHP& protocol, CVDataStudyInfo& current, CVDataManager* data);

    // The image set's selectors: series modality and description pattern at listIndex, every
    // other selector at set.
    void ReadSelectors(int set, int listIndex);
    // The protocol's own rules: the abstract prior chooses the exam.
    _HPIMAGESET_CHOICE ChooseByRules();
    // Related-exam mode: the first call takes the current exam, each later one the next related
    // exam marked for display.
    _HPIMAGESET_CHOICE ChooseNextRelated();
    // Series-order mode: the current exam's series at that position.
    _HPIMAGESET_CHOICE ChooseByPosition(int position) const;

    static void Assign(CVVirtualMonitor& target, const _HPIMAGESET_CHOICE& choice, Form form);
    // The protocol screen's virtual-monitor layout is the study list's.
    static bool IsWorklistScreen(const CVHP& protocol, int screen);

private:
    struct Selectors {
        CString modality;
        CString bodyPartPattern;
        CString abstractPrior;
        CString seriesNumber;
        CString ordinal;
        CString descriptionAlias;
        int combine = 0;
        CString requestPattern;
        CString descriptionPattern;
        int sameSpecialty = 0;
        int sequenceIndex = -1;
        CString studyAlias;
        CString seriesDescriptionPattern;
        CString bodyPart;
        CString seriesModality;
    };

    bool PassesSeriesLevel(CVDataSeriesInfo& series) const;
    bool PassesStudyLevel(const CVDataStudyInfo& study, const CVDataSeriesInfo& series) const;
    bool HasSeriesPassing(CVDataStudyInfo& study, bool seriesLevelToo) const;
    bool StudyLevelIsEmpty() const;
    // The ordinal-th series passing the series-level selectors; null when there is none.
    CVDataSeriesInfo* ChooseSeries(CVDataStudyInfo& study) const;
    // The position among the current exam's related exams the abstract prior chooses, -1 none.
    int ChoosePrior(int first) const;
    int CountPrior(int n, bool newer) const;
    _HPIMAGESET_CHOICE ChoiceIn(CVDataStudyInfo& study) const;
    // Opens the related exam at the position; empty keys when it cannot be opened.
    _HPIMAGESET_CHOICE OpenRelated(int position) const;

    const CVHP& m_protocol;
    CVDataStudyInfo& m_current;
    CVDataManager* m_pData;
    Selectors m_selectors;
    int m_nCounted = 0;
    int m_nNextRelated = 0;
};
