// The start-up splash window: "StartLogo.jpg" from the program folder with the start-up
// progress bar in 40 pixels below it. Without the picture nothing is shown and start-up goes
// on.
#pragma once

#include "base/CString.h"
#include "ui/Bitmap.h"
#include "ui/Wnd.h"

#include <memory>

class CVCustomProgress;

class CSplashWnd : public CWnd {
public:
    static constexpr int kBarHeight = 40;
    static constexpr UINT kBarId = 1002;

    // The picture is looked for in the folder given, else in the program folder.
    explicit CSplashWnd(CString folder = CString());
    ~CSplashWnd() override;

    // Nonzero when the window was made; 0 without a readable picture.
    BOOL Create(CWnd* parent = nullptr);
    // Repaints the picture and steps the bar (wrapping past its end).
    void UpdateProgress(int step, const CString& text);
    BOOL CloseSplash();

    CVCustomProgress* GetProgressBar() const { return m_pProgress.get(); }
    int GetProgress() const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool LoadPicture(const CString& path);
    void DrawPicture(CDC& dc);
    int OnCreateSplash();

    CString m_strFolder;
    CBitmap m_bitmap;
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::unique_ptr<CVCustomProgress> m_pProgress;
};
