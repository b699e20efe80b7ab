// The mammography hanging-protocol sequences: named lists of display steps read from the viewer
// configuration, the one chosen for the opened study, and the state of stepping through it.
#pragma once

#include "base/CString.h"
#include "base/Module.h"
#include "base/Types.h"
#include "viewer/module/HalvexExport.h"
#include "xml/XMLDOMNode.h"

#include <map>
#include <vector>

// One step group: parallel lists, one entry per step.
struct HALVEX_EXPORT _MAMMO_HPSEQ_ITEMS {
    std::vector<unsigned int> ids;
    std::vector<HMODULE> modules;
    std::vector<int> cad;
    std::vector<int> quad;
    // 4 an ordinary step; 0 to 3 the quadrants of an expanded item; 5 the step before them.
    std::vector<int> quadrantCodes;
    std::vector<unsigned int> dupIndex;

    int GetCount() const { return static_cast<int>(ids.size()); }
    void Add(unsigned int id, HMODULE module, int cadValue, int quadValue, unsigned int duplicate);
};

struct HALVEX_EXPORT _MAMMO_HPSEQ_LIST {
    // Steps while only the current exam is shown, and while related exams are open too.
    _MAMMO_HPSEQ_ITEMS C;
    _MAMMO_HPSEQ_ITEMS CP;
    CString name;
    int defaultFlag = 0;
    CString studyDesc;
};

class HALVEX_EXPORT CVMammoHPSeqManager {
public:
    // Replaces the list by the configuration's sequences; the default content is stored first
    // when the configuration has none. The number of sequences read.
    int LoadSequences();
    int GetSequenceCount() const { return static_cast<int>(m_sequences.size()); }
    CString GetSequenceName(int index) const;
    CString GetSequenceStudyDesc(int index) const;
    // -1 when no sequence is the default.
    int GetDefaultSequenceIndex() const;
    // Empty lists for an index without a sequence.
    _MAMMO_HPSEQ_ITEMS GetSequenceItems(int index, int secondGroup) const;
    void SetDefaultSequence(int index, int resetStep);
    void ResetSequenceStep();
    // The sequences whose pattern matches the description become defaults; without any, the first.
    void SelectSequenceForStudy(CString studyDescription);
    int GetCurrentStep() const { return m_nCurrentStep; }
    unsigned int GetLastAppliedID() const { return m_nLastID; }

private:
    static _MAMMO_HPSEQ_ITEMS ReadGroup(IXMLDOMNodePtr sequence, const wchar_t* group);
    static void AddDefaultContent(IXMLDOMNodePtr mammo);

    std::vector<_MAMMO_HPSEQ_LIST> m_sequences;
    int m_nCurrentStep = -1;
    int m_bChanged = 0;
    unsigned int m_nLastID = 0;
    // Step index to the quadrant code minus 1 that a step back returns to.
    std::map<int, int> m_skip;
};
