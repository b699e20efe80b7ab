// A bitmap its owner hands over with its placement, drawn 1:1 centred in the view and moved by
// the owner's offsets. The viewer's image, fusion and thumbnail views show their pictures so.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/framework/VDib.h"
#include "api/render2d/VUIComponent.h"

#include <mutex>

struct _DISPLAY_INFO;

class GORVANE_EXPORT CVUIDisplayImage2 : public CVUIComponent {
public:
    explicit CVUIDisplayImage2(int fuIndex = -1);
    ~CVUIDisplayImage2() override;

    int Draw(CDC* dc) override;
    int Update(CVSubject*, std::uint64_t) override { return 0; }
    // Copies the record's bitmap (a null one keeps the picture) and takes its placement; 2.
    int SetDibInfo(const _DISPLAY_INFO& info);
    CVDib* GetDib() { return &m_dib; }
    int GetFUIndex() const { return m_fuIndex; }
    // Where the bitmap's top-left corner lands in the view.
    CPoint GetImageOrigin();

private:
    CPoint Origin() const;

    int m_fuIndex;
    CVDib m_dib;
    int m_offsetX = 0;
    int m_offsetY = 0;
    int m_width = 0;
    int m_height = 0;
    std::mutex m_lock;
};
