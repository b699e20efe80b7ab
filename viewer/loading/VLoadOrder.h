// One load order: what the loader is to bring into memory (a frame, an instance's header or
// a volume), for which callers, and in which progressive steps. Orders are shared between
// the user-interface thread, the loader's worker and the notifier through CXPointer; the
// kind, the caller ids and the matching test are guarded by the order's own lock, always
// taken after a queue's lock.
#pragma once

#include "api/framework/XPointer.h"
#include "api/framework/XRefObject.h"
#include "base/CString.h"
#include "base/CriticalSection.h"
#include "base/StringArray.h"
#include "base/Types.h"
#include "viewer/module/HalvexExport.h"

#include <memory>

class CVDataFrameInfo;
class CVDataInstanceInfo;
class CVDataSeriesInfo;
class VOLUME_ORDER_PARAM;

class HALVEX_EXPORT CVLoadOrder : public CXRefObject {
public:
    // Progressive steps an order holds at most; the table ends with kStepEnd.
    static constexpr int kMaxSteps = 5;
    static constexpr double kStepEnd = -1.0;
    // Frames below this many bytes load in one step.
    static constexpr DWORD kMinStepBytes = 4096;

    CVLoadOrder();
    ~CVLoadOrder() override;
    // A new order held by its first reference.
    static CXPointer<CVLoadOrder> Make();

    void SetKind(int kind);
    int GetKind();

    // Appends the id unless an equal one is listed; 1.
    int AddCallerID(const CString& id);
    // Removes every id that the other order lists as well; the number of ids left.
    int RemoveCallerIDs(CVLoadOrder* other);
    // The ids with the order's lock held: copy them, then call Unlock.
    const CStringArray& GetCallerIDs();
    void Lock() { m_lock.Lock(); }
    void Unlock() { m_lock.Unlock(); }

    // This order is the queued one: the probe matches when its target is null or this
    // order's (or this is a volume order), its series is null or this order's, and its kind
    // equals this order's (a kind 3 probe takes kinds 1, 2 and 18).
    BOOL IsSameOrder(CVLoadOrder* probe);

    // Fills the step table from the modality's progress table (fractions ending with a
    // negative value): the fractions that make at least 4096 bytes of the frame, at most
    // five, else the one step of 4096 bytes; a single whole step when progressive is 0 or
    // the frame is smaller than 4096 bytes.
    void SetStepTable(DWORD frameSize, const double* progressTable, int progressive);
    double GetStep(int index) const;
    const double* GetStepTable() const { return m_steps; }
    // Bytes of a step: the fraction of the frame size, cut towards zero.
    static DWORD StepBytes(DWORD frameSize, double fraction);

    CString GetImageType() const { return m_strImageType; }
    void SetImageType(const CString& type) { m_strImageType = type; }
    WORD GetStepIndex() const { return m_nStepIndex; }
    void SetStepIndex(WORD index) { m_nStepIndex = index; }
    WORD GetLastProgress() const { return m_nLastProgress; }
    void SetLastProgress(WORD progress) { m_nLastProgress = progress; }
    int IsHeaderRetryDone() const { return m_bHeaderRetryDone; }
    void SetHeaderRetryDone(int done) { m_bHeaderRetryDone = done; }
    // Set once the frame was repaired from its whole file: a frame that still does not
    // decode then fails for good.
    int IsWholeFileRepairDone() const { return m_bWholeFileRepairDone; }
    void SetWholeFileRepairDone(int done) { m_bWholeFileRepairDone = done; }

    // A frame for image orders, an instance for header orders. A probe of kind 5 may name
    // a frame: only parameters handed over by SetVolumeParam are the order's to delete.
    void* GetTarget() const { return m_pTarget; }
    void SetTarget(void* target);
    // The volume order's parameters, owned from then on.
    void SetVolumeParam(std::unique_ptr<VOLUME_ORDER_PARAM> param);
    CVDataFrameInfo* GetFrame() const { return static_cast<CVDataFrameInfo*>(m_pTarget); }
    CVDataInstanceInfo* GetInstance() const { return static_cast<CVDataInstanceInfo*>(m_pTarget); }
    VOLUME_ORDER_PARAM* GetVolumeParam() const { return static_cast<VOLUME_ORDER_PARAM*>(m_pTarget); }
    CVDataSeriesInfo* GetSeries() const { return m_pSeries; }
    void SetSeries(CVDataSeriesInfo* series) { m_pSeries = series; }

private:
    int m_nKind = 0;
    CStringArray m_arrCallerIDs;
    CCriticalSection m_lock;
    CString m_strImageType;  // the volume id for volume orders
    WORD m_nStepIndex = 0;
    // 100, so that a first report of 0 % differs from it.
    WORD m_nLastProgress = 100;
    double m_steps[kMaxSteps + 1] = {};
    int m_bHeaderRetryDone = 0;
    void* m_pTarget = nullptr;
    std::unique_ptr<VOLUME_ORDER_PARAM> m_pOwnedParam;
    CVDataSeriesInfo* m_pSeries = nullptr;
    int m_bWholeFileRepairDone = 0;
};
