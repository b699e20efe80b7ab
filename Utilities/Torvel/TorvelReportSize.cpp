/*
 * Walks a data set and the items of its sequences through one callback, counting elements in a
 * Count that every level shares. Once the count passes the limit the callback fails, and the walk
 * ends there.
 */
#include "Torvel/TorvelReportSize.h"

#include "Ambrel/DcmItem.h"
#include "Ambrel/DcmObjectCommon.h"

namespace torvel_report_size {

struct Count {
    unsigned long seen = 0;
    unsigned long limit = 0;
};

// The toolkit refuses data nested deeper than its readers follow, so the items recurse only
// that far.
DCMRESULT OnElement(CDcmObjectCommon* object, unsigned long tag, MC_VR vr, int, void* user)
{
    auto& count = *static_cast<Count*>(user);
    // With a limit of 2 the third element makes seen 3 and fails.
    if (++count.seen > count.limit)
        return DCM_FAILURE;
    if (vr != SQ)
        return DCM_SUCCESS;
    CDcmItem item(1);
    // The item's own result is dropped, so the loop tests the shared count to stop.
    for (DCMRESULT more = object->GetValue(tag, &item); more == DCM_SUCCESS && count.seen <= count.limit;
         more = object->GetNextValue(tag, &item))
        item.GetAttribute(&count, OnElement);
    return count.seen > count.limit ? DCM_FAILURE : DCM_SUCCESS;
}

} // namespace torvel_report_size

unsigned long CTorvelReportSize::CountElements(CDcmObjectCommon& object, unsigned long limit)
{
    torvel_report_size::Count count{0, limit};
    object.GetAttribute(&count, torvel_report_size::OnElement);
    return count.seen;
}
