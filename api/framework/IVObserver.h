// The receiving side of the observer pattern: views, renderers, windows and tools attach to
// the subjects they show and are told of every change by its packed parameter id.
#pragma once

#include "api/host/CorbantExport.h"

#include <cstdint>

class CVSubject;

class CORBANT_EXPORT IVObserver {
public:
    virtual ~IVObserver() = default;
    // The subject ignores the answer.
    virtual int Update(CVSubject* subject, std::uint64_t packedId) = 0;
    virtual void AddSubjectRef() { ++m_subjectCount; }
    virtual void ReleaseSubjectRef() { --m_subjectCount; }

    // The number of subjects this observer is attached to.
    int GetSubjectCount() const { return m_subjectCount; }

protected:
    IVObserver() = default;
    IVObserver(const IVObserver&) : m_subjectCount(0) {}
    IVObserver& operator=(const IVObserver&) { return *this; }

private:
    int m_subjectCount = 0;
};
