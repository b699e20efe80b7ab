/*
 * Runs print jobs on a thread of its own. The caller first sets the document slot, the device
 * context and, if wanted, page, copies and printer settings; RunInstance then picks the page range
 * and calls PrintJob once per copy. PrintJob ends early on a stop request or a failed step, and
 * Fail logs the step and raises the flag that IsFailed reports. At the end the document copy is
 * freed and the device context forgotten, so each run needs both set anew.
 */
#include "gdi/Tolvask_PrintThread.h"

#include "gdi/Tolvask_Document.h"

#include "ui/Gdi.h"
#include "ui/GdiPlus.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(Tolvask_PrintThread, VyxThread)

Tolvask_PrintThread::Tolvask_PrintThread(VyxLog* parent, int inheritPrefix, const wchar_t* name)
    : VyxThread(parent, inheritPrefix, name)
{
}

// Waits here because the running job uses members of this class. They are already destroyed when
// the base destructor runs, so waiting there would be too late.
Tolvask_PrintThread::~Tolvask_PrintThread() { WaitForEnd(INFINITE); }

void Tolvask_PrintThread::SetDevMode(const DEVMODEW* settings)
{
    m_DevMode.clear();
    if (settings)
        m_DevMode.push_back(*settings);
}

const DEVMODEW* Tolvask_PrintThread::GetDevMode() const { return m_DevMode.empty() ? nullptr : &m_DevMode[0]; }

// Pages count from 0 inside and from 1 in the log. The result is always 0, so a caller can return
// it directly as its own failure.
int Tolvask_PrintThread::Fail(const wchar_t* step, int page)
{
    CString detail;
    detail.Format(L"%s (page %d)", step, page + 1);
    SetLog(Vyx_LOG_ERROR, Vyx_LOGCAT_WINAPI, SP_ERROR, L"Printing failed", detail, CString(__FILE__),
           L"Tolvask_PrintThread::RunInstance", __LINE__, 1);
    m_bFailed = 1;
    return 0;
}

int Tolvask_PrintThread::PrintJob(Tolvask_Document& copy, int first, int last)
{
    // A failed start leaves no job open, so nothing has to be aborted here, unlike in the later
    // steps.
    if (StartDocW(m_hDC, &m_DocInfo) <= 0)
        return Fail(L"StartDocW", first);
    for (int index = first; index <= last; ++index) {
        if (IsStopRequested()) {
            AbortDoc(m_hDC);
            return 0;
        }
        const Gdiplus::SizeF size = copy.GetPageSize(index, Gdiplus::UnitMillimeter, 100);
        if (!m_DevMode.empty()) {
            DEVMODEW& mode = m_DevMode[0];
            // A square page prints as portrait.
            const short orientation = size.Height < size.Width ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
            if (mode.dmOrientation != orientation) {
                mode.dmOrientation = orientation;
                mode.dmFields |= DM_ORIENTATION;
                // Windows allows ResetDC only between pages, so this has to come before StartPage.
                ResetDCW(m_hDC, &mode);
            }
        }
        // Read anew for each page, since a change of orientation swaps the printable width and
        // height.
        const float horz = static_cast<float>(GetDeviceCaps(m_hDC, HORZSIZE));
        const float vert = static_cast<float>(GetDeviceCaps(m_hDC, VERTSIZE));
        // The smaller ratio wins so that the whole page fits. A page of 297 by 210 mm on a
        // printable area of 287 by 200 mm gives 0.966 and 0.952, so the zoom is 95. An empty page
        // size gets 100, which avoids dividing by zero.
        const int zoom = size.Width > 0 && size.Height > 0
                             ? static_cast<int>(std::min(horz / size.Width, vert / size.Height) * 100 + 0.5f)
                             : 100;
        if (StartPage(m_hDC) <= 0) {
            AbortDoc(m_hDC);
            return Fail(L"StartPage", index);
        }
        {
            // The inner block destroys the Graphics before EndPage, so that its output has reached
            // the device context when the page closes.
            Gdiplus::Graphics graphics(m_hDC);
            graphics.SetPageUnit(Gdiplus::UnitMillimeter);
            const Gdiplus::RectF area(0, 0, static_cast<float>(GetDeviceCaps(m_hDC, PHYSICALWIDTH)),
                                      static_cast<float>(GetDeviceCaps(m_hDC, PHYSICALHEIGHT)));
            copy.DrawPage(index, &graphics, area, area, zoom);
        }
        if (EndPage(m_hDC) <= 0) {
            AbortDoc(m_hDC);
            return Fail(L"EndPage", index);
        }
    }
    if (IsStopRequested()) {
        AbortDoc(m_hDC);  // a cancelled job leaves no file, even after its last page
        return 0;
    }
    if (EndDoc(m_hDC) <= 0)
        return Fail(L"EndDoc", last);
    return 1;
}

int Tolvask_PrintThread::RunInstance()
{
    m_bFailed = 0;
    Tolvask_Document* copy = m_ppDocument ? m_ppDocument->get() : nullptr;
    if (copy && m_hDC) {
        int first = m_nPageIndex;
        int last = first;
        const int count = static_cast<int>(copy->GetPageCount(0));
        // A negative index selects all pages. With no pages the last index becomes -1, and the
        // loop below does not run.
        if (first < 0) {
            first = 0;
            last = count - 1;
        } else if (first >= count) {
            last = first - 1;  // no such page: no job
        }
        // Every copy is a complete job of its own. A count of 0 or less still prints once, and a
        // stopped or failed job cancels the remaining copies.
        for (int c = 0; c < std::max(1, m_nCopies) && last >= first; ++c)
            if (!PrintJob(*copy, first, last))
                break;
    }
    // The copy is freed even when there was no device context and so no job.
    if (copy)
        m_ppDocument->reset();
    if (m_bDeleteDC && m_hDC)
        DeleteDC(m_hDC);
    m_hDC = nullptr;
    return 0;
}
