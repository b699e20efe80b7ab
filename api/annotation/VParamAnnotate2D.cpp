#include "api/annotation/VParamAnnotate2D.h"

#include "api/instance/VDataInstanceInfo.h"

namespace vparamannotate2d {

// The shutter record of an annotation text with its closing "\"; empty when there is none.
CString ShutterRecordOf(const CString& text)
{
    const int marker = text.Find(L"\\SD");
    if (marker < 0 || text.GetLength() <= 27)
        return CString();
    const int next = text.Find(L'\\', marker + 1);
    return (next < 0 ? text.Mid(marker + 1) : text.Mid(marker + 1, next - marker - 1)) + L"\\";
}

} // namespace vparamannotate2d

CVParamAnnotate2D::CVParamAnnotate2D(CVParam2D* owner) : m_owner(owner) {}

CVParamAnnotate2D::~CVParamAnnotate2D() = default;

int CVParamAnnotate2D::Reset(int flag)
{
    m_annotationText.Empty();
    m_record = nullptr;
    return 2;
}

int CVParamAnnotate2D::PrepareGSPSProcessing(CXGSPSInfo* record, int width, int height)
{
    m_record = record;
    // The state's graphics are not held as annotation text: there is nothing to write back.
    m_prepared = false;
    return 2;
}

int CVParamAnnotate2D::PrepareCLOBDataProcessing(CString text)
{
    m_annotationText = text;
    m_prepared = true;
    return 2;
}

int CVParamAnnotate2D::RemoveGSPSData()
{
    m_record = nullptr;
    return 2;
}

int CVParamAnnotate2D::UpdatePSToData(CVDataInstanceInfo* instance, CVDataFrameInfo* frame)
{
    if (instance == nullptr)
        return 0;
    // Before it holds the instance's annotations, writing would empty the instance's text.
    if (!m_prepared)
        return 2;
    const CString shutter = vparamannotate2d::ShutterRecordOf(instance->GetAnnotation());
    instance->SetOldAnnotation(m_annotationText);
    if (!shutter.IsEmpty())
        instance->AddOldAnnotation(shutter);
    return 2;
}
