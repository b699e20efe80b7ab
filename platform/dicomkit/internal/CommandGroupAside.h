// A message keeps its command elements (group 0000) among its attributes, so that callers
// read them like any value. A Part 10 file must not hold them: while a file is written they
// are set aside, and the file meta takes the message's SOP class and instance from them
// where the data set names none. Internal to the layer.
#pragma once

#include <memory>
#include <vector>

class DcmDataset;
class DcmElement;
class DcmMetaInfo;

namespace dicomkit {

class CommandGroupAside {
public:
    CommandGroupAside(DcmDataset& data, DcmMetaInfo* meta);
    ~CommandGroupAside();
    CommandGroupAside(const CommandGroupAside&) = delete;
    CommandGroupAside& operator=(const CommandGroupAside&) = delete;

private:
    DcmDataset& m_data;
    std::vector<DcmElement*> m_elements; // owned while set aside
};

} // namespace dicomkit
