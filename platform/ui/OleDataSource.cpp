#include "ui/OleDataSource.h"

#include "ui/detail/Application.h"
#include "ui/detail/ClipboardMime.h"
#include "ui/detail/WindowState.h"

#include <QClipboard>
#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QWidget>

#include <cstring>

namespace ole_data_source {

QMimeData* MakeMime(const std::map<CLIPFORMAT, std::vector<BYTE>>& data)
{
    auto* mime = new QMimeData;
    for (const auto& [format, bytes] : data)
        mime->setData(ui::detail::MimeOfFormat(format),
                      QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    return mime;
}

DROPEFFECT EffectOf(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction: return DROPEFFECT_COPY;
    case Qt::MoveAction: return DROPEFFECT_MOVE;
    case Qt::LinkAction: return DROPEFFECT_LINK;
    default: return DROPEFFECT_NONE;
    }
}

} // namespace ole_data_source

COleDataSource::COleDataSource() = default;

COleDataSource::~COleDataSource() = default;

void COleDataSource::CacheGlobalData(CLIPFORMAT format, HGLOBAL block, FORMATETC*)
{
    if (!block) return;
    const SIZE_T size = GlobalSize(block);
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
    m_data[format].assign(bytes, bytes ? bytes + size : bytes);
    GlobalUnlock(block);
    GlobalFree(block);
}

void COleDataSource::Empty() { m_data.clear(); }

void COleDataSource::SetClipboard()
{
    ui::detail::EnsureApplication();
    QGuiApplication::clipboard()->setMimeData(ole_data_source::MakeMime(m_data));
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD effects, LPCRECT, COleDropSource*)
{
    using ui::detail::FindWindowObj;
    ui::detail::WindowObj* w = FindWindowObj(ui::detail::CurrentCapture());
    if (!w) w = FindWindowObj(::GetActiveWindow());
    if (!w || !w->widget) return DROPEFFECT_NONE;
    Qt::DropActions allowed;
    if (effects & DROPEFFECT_COPY) allowed |= Qt::CopyAction;
    if (effects & DROPEFFECT_MOVE) allowed |= Qt::MoveAction;
    if (effects & DROPEFFECT_LINK) allowed |= Qt::LinkAction;
    auto* drag = new QDrag(w->widget.data());
    drag->setMimeData(ole_data_source::MakeMime(m_data));
    return ole_data_source::EffectOf(drag->exec(allowed));
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT format) const
{
    if (m_drag != nullptr)
        return static_cast<const QMimeData*>(m_drag)->hasFormat(ui::detail::MimeOfFormat(format)) ? TRUE : FALSE;
    return m_clipboard && IsClipboardFormatAvailable(format);
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT format) const
{
    if (!m_clipboard || !OpenClipboard(nullptr)) return nullptr;
    HGLOBAL copy = nullptr;
    if (auto h = static_cast<HGLOBAL>(GetClipboardData(format))) {
        const SIZE_T size = GlobalSize(h);
        copy = GlobalAlloc(GMEM_MOVEABLE, size);
        void* to = GlobalLock(copy);
        const void* from = GlobalLock(h);
        if (to && from && size) std::memcpy(to, from, size);
        GlobalUnlock(h);
        GlobalUnlock(copy);
    }
    CloseClipboard();
    return copy;
}
