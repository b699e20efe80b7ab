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

class IVMammoController;

// One step group: parallel lists, one entry per step.
struct HALVEX_EXPORT _MAMMO_HPSEQ_ITEMS {
    std::vector<unsigned int> ids;
    std::vector<HMODULE> modules;
    std::vector<int> cad;
    std::vector<int> quad;
    // 4 an ordinary step; 0 to 3 the quadrants of an expanded item; 5 the step before them.
    std::vector<int> quadrantCodes;
    std::vector<unsigned int> dupIndex;
    // The module's file name as the configuration gave it: a module not loaded when the
    // sequences were read keeps its step in the stored list all the same.
    std::vector<CString> moduleNames;

    int GetCount() const { return static_cast<int>(ids.size()); }
    void Add(unsigned int id, HMODULE module, int cadValue, int quadValue, unsigned int duplicate,
             const CString& moduleName = CString());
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
    // Writes the list into the configuration when it changed since it was read or stored; 1
    // when written, 0 when unchanged or the configuration has no Mammo element.
    int SaveSequences();
    // Replaces the sequence at the index, or appends the record when there is none.
    void SetSequence(int index, const _MAMMO_HPSEQ_LIST& record);
    // Replaces or removes an existing sequence; an index without one is ignored.
    void UpdateSequence(int index, const _MAMMO_HPSEQ_LIST& record);
    void RemoveSequence(int index);
    // Moves one step through the default sequence (group C with currentOnly set, else CP) and
    // has the mammography controller show it; nothing without a controller.
    void ApplySequenceStep(int currentOnly, int forward);
    void ResetSequenceStep();
    // The sequences whose pattern matches the description become defaults; without any, the first.
    void SelectSequenceForStudy(CString studyDescription);
    int GetCurrentStep() const { return m_nCurrentStep; }
    unsigned int GetLastAppliedID() const { return m_nLastID; }

private:
    static _MAMMO_HPSEQ_ITEMS ReadGroup(IXMLDOMNodePtr sequence, const wchar_t* group);
    static void AddDefaultContent(IXMLDOMNodePtr mammo);
    static void WriteGroup(IXMLDOMNodePtr sequence, const wchar_t* name, const _MAMMO_HPSEQ_ITEMS& items);
    // The step of the viewer's own module: one of its hot-key actions.
    static void RunOwnAction(unsigned int id);
    void StepForward(int currentOnly, const _MAMMO_HPSEQ_ITEMS& items, IVMammoController& controller);
    void StepBackward(const _MAMMO_HPSEQ_ITEMS& items, IVMammoController& controller);

    std::vector<_MAMMO_HPSEQ_LIST> m_sequences;
    int m_nCurrentStep = -1;
    int m_bChanged = 0;
    unsigned int m_nLastID = 0;
    // Step index to the quadrant code minus 1 that a step back returns to.
    std::map<int, int> m_skip;
};
