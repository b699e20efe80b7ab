// What the report control's screen tests share: message pumping, a small design with lead II
// over a grid, and the client's pixels as the screen shows them.
#pragma once

#include <filesystem>

class CRect;
class CWnd;
class VyxREFile;

namespace ctrltest {

void Pump();
// Lead II of four seconds whose level steps between 0 and 1 mV every second.
void FillLeadII(VyxREFile& file);
// A design of one report page 250 x 175 mm (1000 x 700 pixels at 4 pixels per millimetre)
// with a grid and lead II over it, written into the folder.
// A trace pen width in pixels above 0 replaces the wave object's own.
std::filesystem::path WriteDesign(const std::filesystem::path& dir, VyxREFile& leads, float tracePixels = 0);
// The pixels of a client rectangle as the screen shows them, written as a PPM picture.
std::filesystem::path GrabClient(CWnd& window, const CRect& part, const std::filesystem::path& file);

} // namespace ctrltest
