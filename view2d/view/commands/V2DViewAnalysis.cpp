// The analysis dialogs that the 2D view opens on a release with their tools.
#include "view2d/V2DView.h"

#include "api/render2d/VDlgImageFilter.h"
#include "api/render2d/VDlgPseudoColor.h"
#include "api/framework/VDib.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/ZeltoTrace.h"
#include "ui/WinUserConst.h"
#include "view2d/V2DParamSet.h"

#include <array>
#include <cstdlib>
#include <cstring>

void CV2DViewCommands::ShowPseudoColourDialog(CV2DParamSet* set)
{
    if (set == nullptr)
        return;
    // The ids built below carry this index, so the palette, its name and its switch are those of
    // one image, not of the whole set.
    const int index = View().Geometry().CellImageIndex(set);
    auto id = [&](UINT param) { return CVParamIDGen::GenID(L"2D", 0, param, index); };
    CString name;
    int present = 0;
    std::array<RGBQUAD, 256> saved{};
    set->GetParam(id(corbant::kImage2DColourTableName), &name, nullptr);
    set->GetParam(id(corbant::kImage2DColourTableOn), &present, nullptr);
    // The palette is read only while its switch is on; otherwise the zeroed array stays unused,
    // and a cancel restores just the name and the switch.
    if (present != 0)
        set->GetParam(id(corbant::kImage2DColourTable), saved.data(), nullptr);
    CVDlgPseudoColor dialog(&View(), name, nullptr);
    if (DOMODAL(&dialog) != IDOK) {
        // The view's palette before the dialog comes back, as does its switch.
        if (present != 0)
            set->SetParam(id(corbant::kImage2DColourTable), saved.data(), nullptr);
        set->SetParam(id(corbant::kImage2DColourTableName), &name, nullptr);
        set->SetParam(id(corbant::kImage2DColourTableOn), &present, nullptr);
    }
    // Sent after OK and after cancel alike, once the palette values are settled, and followed by
    // the redraw that shows them.
    set->SetParam(id(corbant::kImage2DAnnotationWriteBack), nullptr, nullptr);
    View().ReDrawView(-1);
}

void CV2DViewCommands::ShowImageFilterDialog(CV2DParamSet* set)
{
    ZeltoTraceEx(L"[CV2DView] image filter tool released\n");
    CVDib* shown = set != nullptr ? View().GetDib(-1) : nullptr;
    if (shown == nullptr || shown->GetBMPImage() == nullptr)
        return;
    // Only 8, 24 and 32 bits can be turned into the one or three channels that the copy holds.
    const int bits = shown->GetBitCount();
    if (bits != 8 && bits != 24 && bits != 32)
        return;
    // The dialog reads rows without fill bytes: the copy's width is cut to a multiple of 4, so
    // that 8-bit and 24-bit rows need none.
    const CSize size = shown->GetDimensions();
    // A width of 1023 becomes 1020, and one below 4 becomes 0 and ends the function. The height is
    // made positive, since a bitmap's height can be negative to mark its row order.
    const CSize cut(size.cx / 4 * 4, std::abs(size.cy));
    if (cut.cx <= 0 || cut.cy <= 0)
        return;
    const int channels = bits == 8 ? 1 : 3;
    // For 32 bits the source advances four bytes per pixel while three are copied, which drops the
    // fourth.
    const int sourceStep = bits / 8;
    CVDib copy(cut, channels == 1 ? 8 : 24);
    if (copy.GetBMPImage() == nullptr)
        return;
    for (int y = 0; y < cut.cy; ++y) {
        // Source and copy each use their own row length, because the uncut source row can be
        // longer than the copy's.
        const unsigned char* from = shown->GetBMPImage() + static_cast<size_t>(y) * shown->Bpl();
        unsigned char* to = copy.GetBMPImage() + static_cast<size_t>(y) * copy.Bpl();
        for (int x = 0; x < cut.cx; ++x)
            std::memcpy(to + x * channels, from + x * sourceStep, static_cast<size_t>(channels));
    }
    CVDlgImageFilter dialog(channels, copy, nullptr);
    DOMODAL(&dialog);
}
