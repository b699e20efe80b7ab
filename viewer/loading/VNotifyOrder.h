// One queued notification: the notifier's own copy of the loader's record and payload,
// with how it is to be delivered.
#pragma once

#include "api/framework/XRefObject.h"
#include "viewer/loading/NotifyRecord.h"
#include "viewer/module/HalvexExport.h"

#include <atomic>
#include <memory>

class HALVEX_EXPORT CVNotifyOrder : public CXRefObject {
public:
    // Copies the payload of kinds 0, 1, 4, 5, 6 and 8; the copy of any other kind has none.
    CVNotifyOrder(const NOTIFY_RECORD& record, int post, int temporary);
    ~CVNotifyOrder() override;

    const NOTIFY_RECORD& GetRecord() const { return m_record; }
    int IsPost() const { return m_bPost; }
    int IsTemporary() const { return m_bTemporary; }

    // An instance notification is done with its frame: clears the frame's pending mark and
    // deletes the image store when its record has gone meanwhile. Once per order; nothing
    // for other kinds or without a store.
    void ReleaseFrame();

private:
    NOTIFY_RECORD m_record;
    std::unique_ptr<NOTIFY_INSTANCE_INFO> m_instance;
    std::unique_ptr<NOTIFY_VOLUME_INFO> m_volume;
    std::unique_ptr<NOTIFY_PROGRESS_INFO> m_progress;
    int m_bPost;
    int m_bTemporary;
    std::atomic<bool> m_frameReleased{false};
};
