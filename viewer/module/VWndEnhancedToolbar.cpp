#include "viewer/module/VWndEnhancedToolbar.h"

int CVWndEnhancedToolbar::Update(CVSubject* subject, std::uint64_t code)
{
    (void)subject;
    m_lastCode = code;
    return 0;
}
