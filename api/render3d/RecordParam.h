// A parameter that is one record read and written whole (a light, a material): the record's
// copies between parameters of one kind, and its stored stream (the start tag, the record under
// its element tag, the end tag). `Param` is the parameter itself.
#pragma once

#include "api/framework/VParameter.h"
#include "api/render3d/LightXmlForm.h"
#include "api/render3d/ParamStreamElement.h"

template <class Param, class Record>
class CVRecordParam : public CVParameter {
public:
    int Reset(int flag) override { return 0; }
    int Refresh() override { return 0; }
    int SaveParam(CVPresentationStateAgent* agent) override
    {
        if (agent == nullptr)
            return 0;
        const render3dparam::ParamLockScope lock(*this);
        lightxmlform::SaveRecordStream(agent, m_tags.start, m_tags.element, m_tags.end, &m_record, sizeof m_record);
        return 2;
    }
    int LoadParam(CVPresentationStateAgent* agent) override
    {
        if (agent == nullptr)
            return -1;
        const render3dparam::ParamLockScope lock(*this);
        return lightxmlform::LoadRecordStream(agent, m_tags.element, m_tags.end, &m_record, sizeof m_record);
    }
    // Copies this record into the target (the copy goes to the argument).
    int CopyParam(CVParameter* target) override
    {
        auto* other = dynamic_cast<Param*>(target);
        if (other == nullptr)
            return 0;
        if (other == this)
            return 2;
        Record record;
        {
            const render3dparam::ParamLockScope lock(*this);
            record = m_record;
        }
        const render3dparam::ParamLockScope lock(*other);
        other->m_record = record;
        return 2;
    }
    CVParameter& operator=(const CVParameter& source) override
    {
        if (const auto* other = dynamic_cast<const Param*>(&source))
            m_record = other->m_record;
        return *this;
    }

protected:
    struct Tags {
        unsigned short start;
        unsigned short end;
        unsigned short element;
    };
    explicit CVRecordParam(Tags tags) : m_tags(tags) {}
    CVRecordParam(const CVRecordParam& source) = default;
    CVRecordParam& operator=(const CVRecordParam& source) = default;
    ~CVRecordParam() override = default;

    Tags m_tags;
    Record m_record{};
};
