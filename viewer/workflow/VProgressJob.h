// The job a threaded progress dialog runs: the worker and its data, the texts to show and the
// progress, shared between the worker's thread and the dialog. The worker changes the texts
// through the setters (under the job's lock) and reports with Post.
#pragma once

#include "base/CString.h"
#include "base/Types.h"
#include "ui/WinDef.h"
#include "viewer/module/HalvexExport.h"

#include <atomic>
#include <mutex>

class CVProgressThread;

struct HALVEX_EXPORT _PROGRESS_JOB {
    static constexpr UINT kReportMessage = 10626;
    // Report codes: 1 progress, 2 finished, 3 restart, 4 caption, 5 text only.
    enum Code : int { kProgress = 1, kFinished = 2, kRestart = 3, kCaption = 4, kText = 5 };

    using Worker = int (*)(int userData, _PROGRESS_JOB* job);

    _PROGRESS_JOB() = default;
    _PROGRESS_JOB(const _PROGRESS_JOB&) = delete;
    _PROGRESS_JOB& operator=(const _PROGRESS_JOB&) = delete;

    Worker worker = nullptr;
    int userData = 0;
    std::atomic<HWND> window{nullptr};
    // 1 while the worker should go on; the dialog clears it to ask it to stop.
    std::atomic<int> running{0};
    // Steps; 0 or less: no measurable progress.
    std::atomic<int> total{0};
    std::atomic<int> position{0};
    // The thread that runs the worker, while the dialog keeps it.
    std::atomic<CVProgressThread*> thread{nullptr};
    bool waitOnCancel = false;
    CString cancelCaption;

    void SetCaption(const CString& text);
    CString GetCaption() const;
    // The text, or a format with one "%d" for the percentage or the position.
    void SetMessage(const CString& text, bool showPercent, bool showCount);
    CString GetMessageText() const;
    bool ShowPercent() const;
    bool ShowCount() const;
    // Posts a report to the dialog; FALSE when it has no window.
    BOOL Post(int code);

private:
    mutable std::mutex m_lock;
    CString m_caption;
    CString m_message;
    bool m_showPercent = false;
    bool m_showCount = false;
};
