#include "api/annotation/VParamAnnotate2D.h"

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
    return 2;
}

int CVParamAnnotate2D::PrepareCLOBDataProcessing(CString text)
{
    m_annotationText = text;
    return 2;
}

int CVParamAnnotate2D::RemoveGSPSData()
{
    m_record = nullptr;
    return 2;
}
