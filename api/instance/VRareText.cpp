#include "api/instance/VRareText.h"

void CVRareText::Set(CString text)
{
    if (text.IsEmpty())
        m_text.reset();
    else if (m_text)
        *m_text = std::move(text);
    else
        m_text = std::make_unique<CString>(std::move(text));
}

const CString& CVRareText::EmptyText()
{
    static const CString empty;
    return empty;
}
