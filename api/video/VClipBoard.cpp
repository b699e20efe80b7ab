#include "api/video/VClipBoard.h"

#include "api/render2d/VDib.h"
#include "ui/Clipboard.h"
#include "ui/Gdi.h"

namespace vclipboard {

// A device bitmap of the picture; null when the layer cannot make one.
HBITMAP DeviceCopyOfDib(CVDib& dib)
{
    BITMAPINFOHEADER* header = dib.GetBMPHeader();
    // Without a device context the bitmap is compatible with the screen.
    return ::CreateDIBitmap(nullptr, header, CBM_INIT, dib.GetBMPImage(), reinterpret_cast<const BITMAPINFO*>(header),
                            DIB_RGB_COLORS);
}

} // namespace vclipboard

CVClipBoard::~CVClipBoard() = default;

int CVClipBoard::CanClipBoardCopy()
{
    return 1;
}

int CVClipBoard::AddDIB(CVDib* dib)
{
    if (dib == nullptr || dib->GetBMPHeader() == nullptr || dib->IsCompressed() != 0)
        return 0;
    const CSize size = dib->GetDimensions();
    if (size.cx == 0 || size.cy == 0)
        return 0;
    HBITMAP bitmap = vclipboard::DeviceCopyOfDib(*dib);
    if (bitmap == nullptr)
        return 0;
    if (!::OpenClipboard(nullptr)) {
        ::DeleteObject(bitmap);
        return 0;
    }
    ::EmptyClipboard();
    // The clipboard owns the bitmap once it takes it.
    const bool taken = ::SetClipboardData(CF_BITMAP, bitmap) != nullptr;
    ::CloseClipboard();
    if (!taken)
        ::DeleteObject(bitmap);
    return taken ? 1 : 0;
}
