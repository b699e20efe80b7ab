// The decoded image store of one instance. Here it keeps the instance's header record; the
// decoded frames come with the pixel store.
#pragma once

#include "api/framework/CorbantExport.h"

#include <memory>

class CDcmObject;
class CLHeaderData;

class CORBANT_EXPORT CLImage {
public:
    CLImage();
    CLImage(const CLImage&) = delete;
    CLImage& operator=(const CLImage&) = delete;
    virtual ~CLImage();

    // The DICOM object of the header record; null when there is none.
    CDcmObject* GetDcmObject() const;
    // Takes the header record over, replacing any earlier one.
    void SetHeaderData(std::unique_ptr<CLHeaderData> header);
    CLHeaderData* GetHeaderData() const { return m_header.get(); }

private:
    std::unique_ptr<CLHeaderData> m_header;
};
