#include "view2d/V2DMaskFrameWait.h"

#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"

namespace v2dmaskframewait {

constexpr UINT_PTR kTickTimer = 1;

} // namespace v2dmaskframewait

BEGIN_MESSAGE_MAP(CV2DMaskFrameWait, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CV2DMaskFrameWait::CV2DMaskFrameWait(std::function<bool()> ready, int maxTicks)
    : m_ready(std::move(ready)), m_maxTicks(maxTicks)
{
}

CV2DMaskFrameWait::~CV2DMaskFrameWait()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

CV2DMaskFrameWait::Outcome CV2DMaskFrameWait::Run()
{
    const bool ready = m_ready && m_ready();
    if (m_finished)
        return m_outcome;
    if (ready)
        return Outcome::Ready;
    if (m_maxTicks <= 0)
        return Outcome::TimedOut;
    if (GetSafeHwnd() == nullptr && !CreateEx(0, nullptr, L"MaskFrameWait", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr))
        return Outcome::TimedOut;
    SetTimer(v2dmaskframewait::kTickTimer, kTickMilliseconds, nullptr);
    if (!m_finished)
        RunModalLoop(0);
    if (GetSafeHwnd() != nullptr)
        KillTimer(v2dmaskframewait::kTickTimer);
    return m_outcome;
}

void CV2DMaskFrameWait::Stop()
{
    if (!m_finished)
        Finish(Outcome::Stopped);
}

void CV2DMaskFrameWait::OwnerGone()
{
    m_ready = nullptr;
    Finish(Outcome::OwnerGone);
}

void CV2DMaskFrameWait::Finish(Outcome outcome)
{
    m_outcome = outcome;
    m_finished = true;
    EndModalLoop(0);
}

void CV2DMaskFrameWait::OnTimer(UINT_PTR id)
{
    if (id != v2dmaskframewait::kTickTimer || m_finished)
        return;
    if (::GetKeyState(VK_ESCAPE) < 0) {
        Finish(Outcome::Stopped);
        return;
    }
    const bool ready = m_ready && m_ready();
    if (m_finished)
        return;
    if (ready) {
        Finish(Outcome::Ready);
        return;
    }
    if (++m_ticks >= m_maxTicks)
        Finish(Outcome::TimedOut);
}
