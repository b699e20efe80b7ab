// The 3D annotations of a data unit's volume, shared by all its views: the 3D text, arrow,
// distance and curve-length elements, and their own form of the annotation text.
#pragma once

#include "api/annotation/AnnotateRecords.h"
#include "api/framework/VParameter.h"
#include "api/host/CorbantExport.h"
#include "base/CString.h"

#include <vector>

class CORBANT_EXPORT CVParamAnnotate3D : public CVParameter {
public:
    CVParamAnnotate3D();
    ~CVParamAnnotate3D() override;
    CVParamAnnotate3D(const CVParamAnnotate3D&) = delete;
    CVParamAnnotate3D& operator=(const CVParamAnnotate3D&) = delete;

    // 11102 the element of an id, 11104 the last named id, 11106 the last removed id, 11107
    // the last element, 11111 the count, 11113 the element at the position held in the id.
    int GetParam(std::uint64_t id, void* value, void* extra) override;
    // 11102 adds or replaces by id, 11106 removes by id, 11109 and 11120 remove all, 11124
    // removes a list of ids; all answer 2.
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    int Reset(int flag) override;
    int Refresh() override;
    IVParameter* Duplicate() override;
    // The child element "Annotation3D", empty without elements; the elements stay.
    int SaveParam(void* node) override;
    // The block 5835, 60000, 60001, 5836, written also without elements; the elements stay.
    int SaveParam(CVPresentationStateAgent* agent) override;
    int LoadParam(void* node) override;
    // From the block's start (read by the caller or not): the tag after the block, -1 at the
    // end, 0 for a broken block.
    int LoadParam(CVPresentationStateAgent* agent) override;

    // Copies the ids, kind and record of the four 3D kinds (not the frame); 2, 0 for another kind.
    static int AssignAnnotateInfo(const ANNOTATE_INFO* source, ANNOTATE_INFO* target, int createRecord);
    static void InitPropertyValue(ANNOTATE_INFO* element);

    int GetCount() const { return static_cast<int>(m_elements.size()); }
    // Null outside the list.
    ANNOTATE_INFO* GetAt(int position) const;
    // The parameter takes the element.
    void AddElement(ANNOTATE_INFO* element);
    void DestoryArray();

    // The text of the four 3D kinds: 1 written, 0 without elements (output untouched).
    int ConvertAnnotation2CLOBDatafor3D(CString& out);
    // Appends the 3D elements the text describes; always 2.
    int PrepareCLOBDataProcessingfor3D(CString text);
    // The 20 style fields of the form.
    static void GetProperties(const ANNOTATE_INFO* element, CString& out, int line, int fill, int font, int box);
    // The style from fields 1 to 4, 6, 9 to 11 and 15 to 20; the line settings, the valid
    // flag and the notes keep their values.
    static void SetProperties(ANNOTATE_INFO* element, const CLOB_INFO& split, int line, int fill, int font, int box);

    void lock() { LockParam(); }
    void unlock() { UnlockParam(); }

private:
    static CString ElementBody(const ANNOTATE_INFO* element, CString& code);
    static OwnedAnnotateElement ReadRecord(const CString& code, const CLOB_INFO& split, int count);

    std::vector<OwnedAnnotateElement> m_elements;
    int m_lastId = -1;
    int m_lastRemovedId = -1;
    int m_resetFlag = 0;
};
