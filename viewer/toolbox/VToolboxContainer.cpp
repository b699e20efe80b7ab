#include "viewer/toolbox/VToolboxContainer.h"

void CVToolboxContainer::UpdateState(int code, int value, int flag)
{
    (void)value;
    if (code == 112)
        m_stateFlag = flag;
}

int CVToolboxContainer::Update(CVSubject* subject, std::uint64_t code)
{
    (void)subject;
    (void)code;
    return 0;
}
