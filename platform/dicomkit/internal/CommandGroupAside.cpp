#include "dicomkit/internal/CommandGroupAside.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcelem.h>
#include <dcmtk/dcmdata/dcmetinf.h>

namespace dicomkit {

namespace {

// The meta value is taken from the command only where neither the data set nor the
// meta already says it: a file read from disk keeps what it had.
void supplyMetaFromCommand(DcmDataset& data, DcmMetaInfo& meta, const DcmTagKey& dataTag,
                           const DcmTagKey& metaTag, const DcmTagKey& affected, const DcmTagKey& requested)
{
    OFString value;
    if (data.findAndGetOFString(dataTag, value).good() && !value.empty())
        return;
    if (meta.findAndGetOFString(metaTag, value).good() && !value.empty())
        return;
    if ((data.findAndGetOFString(affected, value).good() && !value.empty())
        || (data.findAndGetOFString(requested, value).good() && !value.empty()))
        meta.putAndInsertString(metaTag, value.c_str());
}

} // namespace

CommandGroupAside::CommandGroupAside(DcmDataset& data, DcmMetaInfo* meta) : m_data(data)
{
    if (meta) {
        supplyMetaFromCommand(data, *meta, DCM_SOPClassUID, DCM_MediaStorageSOPClassUID, DCM_AffectedSOPClassUID,
                              DCM_RequestedSOPClassUID);
        supplyMetaFromCommand(data, *meta, DCM_SOPInstanceUID, DCM_MediaStorageSOPInstanceUID,
                              DCM_AffectedSOPInstanceUID, DCM_RequestedSOPInstanceUID);
    }
    // Elements are kept in tag order, so group 0000 leads the data set.
    while (data.card() > 0 && data.getElement(0)->getTag().getGroup() == 0x0000)
        m_elements.push_back(data.remove(static_cast<unsigned long>(0)));
}

CommandGroupAside::~CommandGroupAside()
{
    for (DcmElement* element : m_elements)
        m_data.insert(element, OFTrue);
}

} // namespace dicomkit
