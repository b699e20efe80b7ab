/*
 * Prepares a report with a known trace and turns what the window shows into a picture that can be
 * measured. FillLeadII has to come before WriteDesign, which hands that lead to the wave object it
 * saves. GrabClient repaints and pumps messages first, so that the picture is current.
 */
#include "CtrlTestKit.h"

#include "../DraskenTestKit.h"

#include "ecg/VyxREOBJ_Grid.h"
#include "ecg/VyxREOBJ_Wave.h"
#include "ecg/VyxREPage.h"
#include "ecg/VyxREWave.h"

#include "ui/ScreenGrab.h"
#include "ui/Wnd.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace ctrltest {

namespace fs = std::filesystem;
using draskentest::Wide;

void Pump()
{
    for (int i = 0; i < 4; ++i)
        AfxPumpPendingMessages();
}

// A failed assertion leaves only this function, not the calling test.
void FillLeadII(VyxREFile& file)
{
    file.m_WaveInfo.nSamplingRate = 500;
    VyxREWave* wave = file.GetWave(VYX_ECG_LEAD_II);
    ASSERT_TRUE(wave->AllocWaveEx(VYX_ECG_LEAD_II, 500, 5, 4));
    // 200 steps of 5 uV make 1 mV; sample 700 lies in second 1, which is odd, and gets 200.
    for (int i = 0; i < wave->GetSampleCount(); ++i)
        wave->pWave[i] = static_cast<short>((i / 500) % 2 ? 200 : 0);
}

fs::path WriteDesign(const fs::path& dir, VyxREFile& leads, float tracePixels)
{
    Tolvask_Document design;
    auto* page = new VyxREPage(1, Gdiplus::UnitMillimeter, 250, 175);
    page->AddObject(new VyxREOBJ_Grid(Gdiplus::UnitMillimeter, 10, 10, 230, 150, page));
    auto* wave = new VyxREOBJ_Wave(Gdiplus::UnitMillimeter, 20, 90, 0, 0, page);
    wave->SetValueID(VYX_RE_VALUE_LEAD_WAVE);
    wave->SetWave(leads.GetWave(VYX_ECG_LEAD_II), 0, 0, 0, 0);
    wave->ShowLabel(0);
    if (tracePixels > 0)
        wave->GetPen_Wave().SetPenWidth(Gdiplus::UnitPixel, tracePixels);
    page->AddObject(wave);
    design.AddPage(page);
    const fs::path path = dir / "design.xml";
    EXPECT_EQ(design.SaveAs(Wide(path)), 1);
    return path;
}

fs::path GrabClient(CWnd& window, const CRect& part, const fs::path& file)
{
    window.UpdateWindow();
    Pump();
    // ClientToScreen changes the rectangle in place, so it works on a copy.
    CRect screen = part;
    window.ClientToScreen(&screen);
    std::vector<unsigned char> bgra;
    int w = 0, h = 0;
    EXPECT_TRUE(GrabScreenArea(screen, bgra, w, h));
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << w << " " << h << "\n255\n";
    // The grab holds blue first and an alpha byte, while PPM wants red, green, blue.
    for (size_t i = 0; i + 3 < bgra.size(); i += 4)
        out << bgra[i + 2] << bgra[i + 1] << bgra[i];
    return file;
}

} // namespace ctrltest
