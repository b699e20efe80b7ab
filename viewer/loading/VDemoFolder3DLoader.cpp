/*
 * Averages the progress of volume jobs and shows it in one dialog. Once Start has made the dialog,
 * SetVolumeProgress reaches it through GetDialog, which turns null when the user cancels or the
 * last job goes inactive. From then on updates are dropped, while the dialog object stays until
 * the loader is destroyed.
 */
#include "viewer/loading/VDemoFolder3DLoader.h"

#include "ui/WinUserConst.h"
#include "viewer/loading/VDlgDemoFolderProgress.h"

cvDemoFolder3DLoader::cvDemoFolder3DLoader() = default;

cvDemoFolder3DLoader::~cvDemoFolder3DLoader() = default;

void cvDemoFolder3DLoader::AddJob(std::unique_ptr<_DEMOFOLDER_3DJOB> job)
{
    if (job)
        m_jobs.push_back(std::move(job));
}

int cvDemoFolder3DLoader::Start()
{
    if (m_bStarted)
        return 1;
    m_bStarted = true;
    auto dialog = std::make_unique<CVDlgDemoFolderProgress>(nullptr);
    dialog->SetRange(m_nRange);
    // Cancelling also marks the loader ended, so GetDialog answers null, but m_dialog is kept:
    // this handler runs inside that dialog's own OnCancel.
    dialog->SetCancelHandler([this] {
        m_bCancelled = true;
        m_bEnded = true;
    });
    if (!dialog->CreateModeless())
        return 0;
    dialog->ShowWindow(SW_SHOW);
    dialog->UpdateWindow();
    m_dialog = std::move(dialog);
    return 1;
}

CVDlgDemoFolderProgress* cvDemoFolder3DLoader::GetDialog() const
{
    return m_bEnded ? nullptr : m_dialog.get();
}

void cvDemoFolder3DLoader::StartVolume(unsigned int volumeKey)
{
    // One job per call: with duplicate keys, each call starts the next one not yet started.
    for (auto& job : m_jobs)
        if (job->volumeKey == volumeKey && job->started == 0) {
            job->started = 1;
            job->progress = 200;
            return;
        }
}

int cvDemoFolder3DLoader::AreAllStarted() const
{
    if (m_jobs.empty())
        return 0;
    for (const auto& job : m_jobs)
        if (job->active != 0 && job->started == 0)
            return 0;
    return 1;
}

void cvDemoFolder3DLoader::SetVolumeProgress(unsigned int volumeKey, int value)
{
    CVDlgDemoFolderProgress* dialog = GetDialog();
    if (dialog == nullptr)
        return;
    long long sum = 0;
    int active = 0;
    for (auto& job : m_jobs) {
        if (job->volumeKey == volumeKey)
            job->progress = value;
        if (job->active != 0) {
            sum += job->progress;
            ++active;
        }
    }
    // Inactive jobs count in neither sum nor divisor: active jobs at 200 and 100 give 150, and
    // with none active nothing is divided.
    if (active > 0)
        dialog->UpdateProgress(static_cast<int>(sum / active));
}

void cvDemoFolder3DLoader::SetVolumeActive(unsigned int volumeKey, int active)
{
    for (auto& job : m_jobs)
        if (job->volumeKey == volumeKey)
            job->active = active;
    if (!m_jobs.empty() && m_jobs.back()->active == 0)
        EndIfNotCancelled();
}

void cvDemoFolder3DLoader::EndIfNotCancelled()
{
    if (m_bCancelled || m_dialog == nullptr || m_bEnded)
        return;
    m_bEnded = true;
    // The window goes now; the object with the loader, after its last call.
    if (m_dialog->GetSafeHwnd() != nullptr)
        m_dialog->DestroyWindow();
}
