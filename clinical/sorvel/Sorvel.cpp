/*
 * Runs the document life around the derived class's hooks: New, Open and SaveAs change the path
 * and flags only after their hook succeeds, so a failure leaves them alone. Close cannot fail and
 * keeps the path.
 */
#include "sorvel/Sorvel.h"

Sorvel::Sorvel(VyxLog* parent, int inheritPrefix, LPCTSTR prefix) : VyxLog(parent, inheritPrefix, prefix) {}

Sorvel::~Sorvel() = default;

Sorvel& Sorvel::operator=(const Sorvel& other)
{
    VyxLog::operator=(other);
    m_strFilePath = other.m_strFilePath;
    m_bOpened = other.m_bOpened;
    m_bModified = other.m_bModified;
    return *this;
}

int Sorvel::Close()
{
    OnFileClose();
    m_bOpened = 0;
    m_bModified = 0;
    return 1;
}

int Sorvel::New()
{
    if (!OnFileNew())
        return 0;
    m_bOpened = 1;
    m_bModified = 0;
    m_strFilePath.Empty();
    return 1;
}

int Sorvel::Open(LPCTSTR path)
{
    if (!OnFileOpen(path))
        return 0;
    m_bOpened = 1;
    m_bModified = 0;
    m_strFilePath = path;
    return 1;
}

int Sorvel::Save()
{
    if (m_strFilePath.IsEmpty())
        return 0;
    return SaveAs(m_strFilePath);
}

int Sorvel::SaveAs(LPCTSTR path)
{
    // Save passes m_strFilePath itself, so a copy keeps the target steady if the hook changes that
    // member.
    const CString target(path);
    if (!OnFileSave(target))
        return 0;
    m_strFilePath = target;
    m_bModified = 0;
    return 1;
}
