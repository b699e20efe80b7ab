#include "viewer/loading/VNotifyOrder.h"

#include "Ostrel/LData.h"
#include "api/instance/LImage.h"
#include "base/Exception.h"

namespace {

template <typename T>
std::unique_ptr<T> CopyNotifyPayload(const void* payload)
{
    return payload != nullptr ? std::make_unique<T>(*static_cast<const T*>(payload)) : nullptr;
}

} // namespace

CVNotifyOrder::CVNotifyOrder(const NOTIFY_RECORD& record, int post, int temporary)
    : m_bPost(post), m_bTemporary(temporary)
{
    m_record.nKind = record.nKind;
    switch (record.nKind) {
    case NMT_ORD_INSTANCE_LOAD_INFO:
    case NMT_ORD_INSTANCE_ERROR_INFO:
        m_instance = CopyNotifyPayload<NOTIFY_INSTANCE_INFO>(record.pPayload);
        m_record.pPayload = m_instance.get();
        break;
    case NMT_ORD_VOLUME_LOAD_INFO:
    case NMT_ORD_VOLUME_ERROR_INFO:
        m_volume = CopyNotifyPayload<NOTIFY_VOLUME_INFO>(record.pPayload);
        m_record.pPayload = m_volume.get();
        break;
    case NMT_ORD_VOLUME_PROGRESS_INFO:
    case NMT_ORD_VOLUME_PROGRESS_INFO2:
        m_progress = CopyNotifyPayload<NOTIFY_PROGRESS_INFO>(record.pPayload);
        m_record.pPayload = m_progress.get();
        break;
    default:
        break;
    }
}

CVNotifyOrder::~CVNotifyOrder() = default;

void CVNotifyOrder::ReleaseFrame()
{
    if (m_instance == nullptr || m_instance->pImage == nullptr || m_frameReleased.exchange(true))
        return;
    CLImage* image = m_instance->pImage;
    try {
        CLData* data = image->LockFrameData(m_instance->nFrameIndex);
        if (data != nullptr)
            data->m_nRequestMark = 0;
        image->UnlockFrameData(m_instance->nFrameIndex);
    } catch (const CInvalidArgException&) {
        // A frame the store does not hold carries no mark.
    }
    // The store's last share may go here, its record having closed meanwhile. A store held by
    // no share belongs to whoever marked it for deletion.
    if (m_instance->share != nullptr)
        m_instance->share.reset();
    else if (image->GetKeepMark() != 0)
        delete image;
}
