// The annotations of one 2D image, kept in their stored form for the 2D view parameter that
// owns this sub-parameter. The annotation records themselves come with the annotation model.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/framework/VParameter.h"
#include "base/CString.h"

class CVDataFrameInfo;
class CVDataInstanceInfo;
class CVParam2D;
class CXGSPSInfo;

class CORBANT_EXPORT CVParamAnnotate2D : public CVParameter {
public:
    explicit CVParamAnnotate2D(CVParam2D* owner);
    ~CVParamAnnotate2D() override;

    int Reset(int flag) override;
    // The presentation state's graphics for an image of that size.
    int PrepareGSPSProcessing(CXGSPSInfo* record, int width, int height);
    // The archive's annotation text of the shown instance.
    int PrepareCLOBDataProcessing(CString text);
    int RemoveGSPSData();
    // Writes the annotation text it holds back as the instance's, the text's shutter record
    // kept; nothing while it holds none of the instance's (before a text was handed over, or
    // while a presentation state's graphics are shown).
    int UpdatePSToData(CVDataInstanceInfo* instance, CVDataFrameInfo* frame);

    CVParam2D* GetOwner() const { return m_owner; }

private:
    CVParam2D* m_owner;
    CString m_annotationText;
    CXGSPSInfo* m_record = nullptr;
    // Set while it holds the instance's annotation text.
    bool m_prepared = false;
};
