#include "viewer/workflow/VProgressJob.h"

#include "ui/User.h"

void _PROGRESS_JOB::SetCaption(const CString& text)
{
    const std::lock_guard<std::mutex> hold(m_lock);
    m_caption = text;
}

CString _PROGRESS_JOB::GetCaption() const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_caption;
}

void _PROGRESS_JOB::SetMessage(const CString& text, bool showPercent, bool showCount)
{
    const std::lock_guard<std::mutex> hold(m_lock);
    m_message = text;
    m_showPercent = showPercent;
    m_showCount = showCount;
}

CString _PROGRESS_JOB::GetMessageText() const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_message;
}

bool _PROGRESS_JOB::ShowPercent() const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_showPercent;
}

bool _PROGRESS_JOB::ShowCount() const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_showCount;
}

BOOL _PROGRESS_JOB::Post(int code)
{
    HWND target = window.load();
    return target != nullptr ? ::PostMessageW(target, kReportMessage, static_cast<WPARAM>(code),
                                              reinterpret_cast<LPARAM>(this))
                             : FALSE;
}
