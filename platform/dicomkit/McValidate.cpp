#include "dicomkit/McValidate.h"
#include "dicomkit/internal/Guard.h"

#include "dicomkit/internal/ObjectExtras.h"
#include "dicomkit/internal/ValueCalls.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcdict.h>
#include <dcmtk/dcmdata/dcdicent.h>

#include <string>

using namespace dicomkit;

namespace {

struct Findings {
    ObjectExtras& extras;
    VAL_LEVEL level;
    int errors = 0;

    void add(uint32_t tag, MC_VAL_KIND kind, MC_STATUS status, const std::string& text)
    {
        if ((kind == MC_VAL_WARNING && level < Validation_Level2) || (kind == MC_VAL_INFO && level < Validation_Level3))
            return;
        extras.validateTexts.push_back(std::make_unique<std::string>(text));
        extras.validateErrors.push_back(ValErr_struct{tag, 0, kind, status, extras.validateTexts.back()->c_str()});
        if (kind == MC_VAL_ERROR)
            ++errors;
    }
};

uint32_t tagOf(const DcmTag& tag)
{
    return (static_cast<uint32_t>(tag.getGroup()) << 16) | tag.getElement();
}

// The dictionary's value multiplicity as DCMTK's check wants it ("1", "1-3", "1-n").
std::string multiplicityOf(const DcmTag& tag)
{
    const DcmDataDictionary& dictionary = dcmDataDict.rdlock();
    const DcmDictEntry* entry = dictionary.findEntry(tag, tag.getPrivateCreator());
    std::string vm = "1-n";
    if (entry != nullptr) {
        const int low = entry->getVMMin();
        const int high = entry->getVMMax();
        if (high == DcmVariableVM)
            vm = std::to_string(low) + "-n";
        else if (low == high)
            vm = std::to_string(low);
        else
            vm = std::to_string(low) + "-" + std::to_string(high);
    }
    dcmDataDict.rdunlock();
    return vm;
}

void checkElement(DcmElement* element, Findings& findings)
{
    DcmTag tag = element->getTag();
    if (element->getLength() == 0 || element->ident() == EVR_SQ)
        return;
    if (tag.getGroup() & 1) {
        if (tag.getElement() >= 0x1000 && tag.getPrivateCreator() == nullptr)
            findings.add(tagOf(tag), MC_VAL_WARNING, MC_NO_PRIVATE_BLOCK, "private attribute without private creator");
        return;
    }
    const OFCondition cond = element->checkValue(multiplicityOf(tag).c_str());
    if (cond.bad())
        findings.add(tagOf(tag), MC_VAL_ERROR, MC_INVALID_VALUE_FOR_VR,
                     std::string(tag.getTagName()) + ": " + cond.text());
}

void checkTree(DcmItem& item, Findings& findings)
{
    DcmStack stack;
    while (item.nextObject(stack, OFTrue).good()) {
        if (auto* element = dynamic_cast<DcmElement*>(stack.top()))
            checkElement(element, findings);
    }
}

void checkComposite(const ObjectEntry& entry, Findings& findings)
{
    // Every composite instance (PS3.3 C.12.1) names its class and instance.
    for (const DcmTagKey& key : {DCM_SOPClassUID, DCM_SOPInstanceUID}) {
        OFString value;
        if (entry.data->findAndGetOFString(key, value).bad() || value.empty())
            findings.add((static_cast<uint32_t>(key.getGroup()) << 16) | key.getElement(), MC_VAL_ERROR,
                         MC_EMPTY_VALUE, std::string(DcmTag(key).getTagName()) + " is missing or empty");
    }
}

MC_STATUS finish(ObjectExtras& extras, const Findings& findings, ValErr_struct** error)
{
    extras.validateNext = extras.validateErrors.empty() ? 0 : 1;
    if (error != nullptr)
        *error = extras.validateErrors.empty() ? nullptr : &extras.validateErrors.front();
    return findings.errors == 0 ? MC_MESSAGE_VALIDATES : MC_DOES_NOT_VALIDATE;
}

ObjectExtras& reset(ObjectEntry& entry)
{
    ObjectExtras& extras = extrasFor(entry);
    extras.validateErrors.clear();
    extras.validateTexts.clear();
    extras.validateNext = 0;
    return extras;
}

MC_STATUS validate(int id, bool file, ValErr_struct** error, VAL_LEVEL level)
{
    auto lock = Registry::lock();
    if (!KitConfig::instance().isInitialized())
        return MC_LIBRARY_NOT_INITIALIZED;
    ObjectEntry* entry = nullptr;
    MC_STATUS status = file ? Registry::instance().lookupFile(id, entry) : Registry::instance().lookupMessage(id, entry);
    if (status != MC_NORMAL_COMPLETION)
        return status;
    ObjectExtras& extras = reset(*entry);
    Findings findings{extras, level};
    // The directory of a file set is no composite instance.
    if (entry->serviceName != "DICOMDIR" && !entry->data->tagExists(DCM_DirectoryRecordSequence))
        checkComposite(*entry, findings);
    if (entry->meta != nullptr)
        checkTree(*entry->meta, findings);
    checkTree(*entry->data, findings);
    return finish(extras, findings, error);
}

} // namespace

MC_STATUS MC_Validate_Message(int msgId, ValErr_struct** error, VAL_LEVEL level)
{
    return guarded([&]() -> MC_STATUS {
        return validate(msgId, false, error, level);
    });
}

MC_STATUS MC_Validate_File(int fileId, ValErr_struct** error, VAL_LEVEL level)
{
    return guarded([&]() -> MC_STATUS {
        return validate(fileId, true, error, level);
    });
}

MC_STATUS MC_Validate_Attribute(int msgId, unsigned long tagIn, ValErr_struct** error, VAL_LEVEL level)
{
    return guarded([&]() -> MC_STATUS {
        auto lock = Registry::lock();
        ObjectEntry* entry = nullptr;
        uint32_t tag = 0;
        DcmElement* element = nullptr;
        const MC_STATUS status = locate(msgId, tagIn, nullptr, entry, tag, element);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        ObjectExtras& extras = reset(*entry);
        Findings findings{extras, level};
        if (auto* sequence = dynamic_cast<DcmSequenceOfItems*>(element)) {
            for (DcmObject* item = sequence->nextInContainer(nullptr); item != nullptr;
                 item = sequence->nextInContainer(item))
                checkTree(*static_cast<DcmItem*>(item), findings);
        } else {
            checkElement(element, findings);
        }
        return finish(extras, findings, error);
    });
}

MC_STATUS MC_Get_Next_Validate_Error(int msgId, ValErr_struct** error)
{
    return guarded([&]() -> MC_STATUS {
        if (error == nullptr)
            return MC_NULL_POINTER_PARM;
        auto lock = Registry::lock();
        ObjectEntry* entry = nullptr;
        const MC_STATUS status = Registry::instance().lookup(msgId, entry);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        ObjectExtras& extras = extrasFor(*entry);
        if (extras.validateNext >= extras.validateErrors.size())
            return MC_NO_MORE_ERRORS;
        *error = &extras.validateErrors[extras.validateNext++];
        return MC_NORMAL_COMPLETION;
    });
}
