/*
 * Holds at most one annotation element and releases it on replacement, on Empty and on
 * destruction, so a caller must not free what it handed in.
 */
#include "api/render2d/VAnnotateClipboard.h"

#include "api/render2d/VParamAnnotate2D.h"

CVAnnotateClipboard::~CVAnnotateClipboard()
{
    Empty();
}

int CVAnnotateClipboard::SetClipboardData(int annotationType, int graphicType, ANNOTATE_INFO* info)
{
    // Storing the held pointer again only updates the numbers; Empty would release the very
    // element being kept.
    if (info == m_data) {
        m_annotationType = annotationType;
        m_graphicType = graphicType;
        return 2;
    }
    Empty();
    m_data = info;
    m_annotationType = annotationType;
    m_graphicType = graphicType;
    return 2;
}

ANNOTATE_INFO* CVAnnotateClipboard::GetClipboardData(int& annotationType, int& graphicType) const
{
    annotationType = m_annotationType;
    graphicType = m_graphicType;
    return m_data;
}

int CVAnnotateClipboard::Empty()
{
    CVParamAnnotate2D::ReleaseElement(m_data);
    m_data = nullptr;
    m_annotationType = -1;
    m_graphicType = -1;
    return 2;
}
