// The thumbnail container of a viewer frame (control id 1006): its position and show state,
// the strip it takes, and how many thumbnails it lays out.
#pragma once

#include "api/framework/IVObserver.h"
#include "viewer/module/VStripWnd.h"

class HALVEX_EXPORT CVThumbnailContainer : public CVStripWnd, public IVObserver {
public:
    static constexpr int kDesignSize = 128;

    CVThumbnailContainer() : CVStripWnd(kDesignSize, -1, RGB(52, 82, 62)) {}
    void SetOwnerFrame(CWnd* frame) { m_frame = frame; }
    CWnd* GetOwnerFrame() const { return m_frame; }
    // The study whose thumbnails show; null while none does.
    void* GetCurrentStudy() const { return nullptr; }
    // The rectangle the container takes of a frame client area at a zoom ratio.
    CRect CalcRect(CRect client, float ratio) const { return CutStrip(client, ratio); }
    void SetThumbnailCount(int count) { m_thumbnails = count; }
    int GetThumbnailCount() const { return m_thumbnails; }
    int Update(CVSubject* subject, std::uint64_t code) override;

private:
    CWnd* m_frame = nullptr;
    int m_thumbnails = 10;
};
