#include "Corveth/PaintBuffer.h"

CPaintBuffer::CPaintBuffer(CDC& target, const CRect& client) : m_target(target), m_client(client)
{
    if (client.IsRectEmpty() || !m_memory.CreateCompatibleDC(&target)
        || !m_canvas.CreateCompatibleBitmap(&target, client.Width(), client.Height()))
        return;
    m_previous = m_memory.SelectObject(&m_canvas);
    m_ready = true;
}

CPaintBuffer::~CPaintBuffer()
{
    if (!IsReady())
        return;
    m_target.BitBlt(m_client.left, m_client.top, m_client.Width(), m_client.Height(), &m_memory, 0, 0, SRCCOPY);
    m_memory.SelectObject(m_previous);
}
