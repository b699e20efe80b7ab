/*
 * Collects a desktop rectangle from each screen it touches onto one black canvas, then copies the
 * canvas into the caller's buffer. The outputs are written only after at least one screen has
 * delivered a picture.
 */
#include "ui/ScreenGrab.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include <cstring>

bool GrabScreenArea(const RECT& area, std::vector<unsigned char>& pixels, int& width, int& height)
{
    // RECT excludes its right and bottom edges while QRect's corners are inclusive, hence the -1:
    // left 0 and right 100 give a width of 100.
    const QRect wanted(QPoint(area.left, area.top), QPoint(area.right - 1, area.bottom - 1));
    if (wanted.isEmpty() || qGuiApp == nullptr)
        return false;
    QImage canvas(wanted.size(), QImage::Format_RGB32);
    canvas.fill(Qt::black);
    bool read = false;
    {
        // The block ends the painter before the canvas is read.
        QPainter painter(&canvas);
        for (QScreen* screen : QGuiApplication::screens()) {
            const QRect part = screen->geometry().intersected(wanted);
            if (part.isEmpty())
                continue;
            // The offscreen platform reads desktop grabs in desktop coordinates, the window
            // systems relative to the screen.
            const bool desktop = QGuiApplication::platformName() == QLatin1String("offscreen");
            const QPoint local = desktop ? part.topLeft() : part.topLeft() - screen->geometry().topLeft();
            const QPixmap grab = screen->grabWindow(0, local.x(), local.y(), part.width(), part.height());
            if (grab.isNull())
                continue;
            // Moves the part from desktop to canvas coordinates.
            painter.drawPixmap(part.topLeft() - wanted.topLeft(), grab);
            read = true;
        }
    }
    if (!read)
        return false;
    width = canvas.width();
    height = canvas.height();
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4, canvas.constScanLine(y),
                    static_cast<size_t>(width) * 4);
    return true;
}
