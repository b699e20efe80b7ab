// The 3D annotations of a data unit's volume, shared by all its views: the 3D text, arrow,
// distance and curve-length elements, and their own form of the annotation text.
#pragma once

#include "api/annotation/AnnotateRecords.h"
#include "api/framework/CorbantExport.h"
#include "api/framework/VParameter.h"
#include "base/CString.h"

#include <vector>

class CORBANT_EXPORT CVParamAnnotate3D : public CVParameter {
public:
    CVParamAnnotate3D();
    ~CVParamAnnotate3D() override;
    CVParamAnnotate3D(const CVParamAnnotate3D&) = delete;
    CVParamAnnotate3D& operator=(const CVParamAnnotate3D&) = delete;

    int Reset(int flag) override;
    int SaveParam(void* node) override;
    int SaveParam(CVPresentationStateAgent* agent) override;
    int LoadParam(void* node) override;
    int LoadParam(CVPresentationStateAgent* agent) override;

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
    static ANNOTATE_INFO* ReadRecord(const CString& code, const CLOB_INFO& split, int count);

    std::vector<ANNOTATE_INFO*> m_elements;
};
