// What the control tests share: a visible top-level host window that records what its
// children tell it, a registry with solid state images and fonts, and pixel reads of the screen.
#pragma once

#include "TestBitmaps.h"
#include "Wendril/EXResMngr.h"
#include "base/CString.h"
#include "ui/Rect.h"
#include "ui/Wnd.h"

#include <ostream>
#include <vector>

// Texts in failure messages.
inline void PrintTo(const CString& s, std::ostream* out)
{
    for (int i = 0; i < s.GetLength(); ++i) *out << static_cast<char>(s[i] < 128 ? s[i] : '?');
}

class CRFont;
class CRFontSet;
class CRGrip;
class CRImageMap;

void PumpMessages(int ms = 0);
// Real input through the window layer: the pointer to a client point of a window, a button.
void MouseTo(CWnd& wnd, CPoint client);
void LeftButton(bool down);
void Wheel(int delta);

// A top-level window at (40, 40), 400 x 300 client pixels by default, filled with its own colour.
class CTestHost : public CWnd {
public:
    static constexpr COLORREF kFill = RGB(12, 34, 56);
    explicit CTestHost(int width = 400, int height = 300);
    ~CTestHost() override;
    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Message> messages; // every WM_COMMAND and every message of `watched`
    std::vector<UINT> watched;
    int CountCommands(WPARAM wParam, LPARAM lParam) const;
    int Count(UINT message) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Elements of the faces bitmap and fonts in known colours, owned by a registry.
class CControlKit {
public:
    CControlKit();
    // A nine-grid element of row `row`: it fills any rectangle with FaceColor(state, row).
    CRImageMap* Face(int row);
    // An element of 10 x 10 cells placed unscaled (check marks, icons).
    IImage* Mark();
    // A font of the given colour; a set with one colour per state.
    CRFont* Font(COLORREF color, int size = 12);
    // A 10 x 10 grip of row 4 with its hit spot in the middle; column 1 is its current picture.
    CRGrip* Grip();
    CRFontSet* FontSet(COLORREF normal, COLORREF hover, COLORREF pressed, COLORREF disabled);
    CEXResMngr& Registry() { return m_mngr; }

private:
    CEXResMngr m_mngr;
    UINT m_next = 1000;
};

// The screen's pixels over a test host's client area, read back as COLORREF.
class CScreenShot {
public:
    explicit CScreenShot(CWnd& wnd);
    // Any part of the screen, in screen coordinates (a whole window with its frame).
    explicit CScreenShot(const CRect& screen);
    COLORREF At(int x, int y) const;
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Pixels of exactly this colour inside a client rectangle.
    int Count(const CRect& area, COLORREF color) const;
    CRect Box(const CRect& area, COLORREF color) const;
    // Writes the pixels as <name>.ppm into the folder PELIDOR_SHOT_DIR names, when it is set,
    // for a person to look at.
    void Save(const char* name) const;

private:
    void Grab(CWnd& wnd);
    void GrabScreen(const CRect& screen);
    int m_width = 0;
    int m_height = 0;
    std::vector<COLORREF> m_pixels;
};
