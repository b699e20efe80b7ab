/*
 * Copies the finished canvas to the target on destruction, so the target DC must outlive the
 * buffer.
 */
#include "Corveth/PaintBuffer.h"

CPaintBuffer::CPaintBuffer(CDC& target, const CRect& client)
    : m_target(target), m_client(client), m_canvas(target, client.Width(), client.Height())
{
}

CPaintBuffer::~CPaintBuffer()
{
    if (IsReady())
        m_target.BitBlt(m_client.left, m_client.top, m_client.Width(), m_client.Height(), &m_canvas.dc(), 0, 0,
                        SRCCOPY);
}
