#include "Shell/XSavedOptionsMerge.h"

#include "api/host/XmlHelpers.h"

#include <vector>

namespace saved_options_merge {

std::vector<IXMLDOMNodePtr> ChildElementsNamed(const IXMLDOMNodePtr& parent, const CString& name)
{
    std::vector<IXMLDOMNodePtr> found;
    for (const auto& child : parent->GetchildElements())
        if (child.second->GetnodeName() == name)
            found.push_back(child.second);
    return found;
}

bool IsGroup(const IXMLDOMNodePtr& element) { return !element->GetchildElements().empty(); }

// The saved element's names once each, in their order.
std::vector<CString> ChildNamesOf(const IXMLDOMNodePtr& element)
{
    std::vector<CString> names;
    for (const auto& child : element->GetchildElements()) {
        const CString name = child.second->GetnodeName();
        bool seen = false;
        for (const CString& known : names)
            seen = seen || known == name;
        if (!seen)
            names.push_back(name);
    }
    return names;
}

std::vector<IXMLDOMNodePtr> ChildElementsOf(const IXMLDOMNodePtr& parent, const CString& name)
{
    return parent ? ChildElementsNamed(parent, name) : std::vector<IXMLDOMNodePtr>();
}

CString TextOfAll(const std::vector<IXMLDOMNodePtr>& elements)
{
    CString text;
    for (const IXMLDOMNodePtr& element : elements)
        text += element->Getxml();
    return text;
}

void CopyAttributes(IXMLDOMElementPtr target, const IXMLDOMNodePtr& saved, const IXMLDOMNodePtr& baseline)
{
    const IXMLDOMNodeListPtr attributes = saved->selectNodes(L"@*");
    for (long i = 0; i < attributes->Getlength(); ++i) {
        const IXMLDOMNodePtr attribute = attributes->Getitem(i);
        const CString name = attribute->GetnodeName();
        if (baseline && SelectSingleNode(baseline, L"@" + name) &&
            IXMLDOMElementPtr(baseline)->getAttribute(name) == attribute->GetnodeValue())
            continue;
        target->setAttribute(name, attribute->GetnodeValue());
    }
}

// A group the profile lacks: the user's options count it as a whole against the baseline; a
// start's baseline takes in only what the start changed in it, entry by entry, since a start-up
// that hands one entry of such a group back must not make the user's others its own.
enum class Lacking { AsAWhole, EntryByEntry };

void LaySavedOver(IXMLDOMDocumentPtr document, IXMLDOMNodePtr target, const IXMLDOMNodePtr& saved,
                  const IXMLDOMNodePtr& baseline, Lacking lacking);

// A group of the saved side the profile lacks, laid over an empty one of its name; the group
// stays out when nothing in it changed.
void LayGroupOfChanges(IXMLDOMDocumentPtr document, IXMLDOMNodePtr target, const IXMLDOMNodePtr& saved,
                       const IXMLDOMNodePtr& baseline)
{
    IXMLDOMNodePtr group = document->createElement(saved->GetnodeName());
    LaySavedOver(document, group, saved, baseline, Lacking::EntryByEntry);
    if (!group->GetchildElements().empty() || group->selectNodes(L"@*")->Getlength() > 0)
        target->appendChild(group);
}

// The handles are taken by value: the DOM calls that change a tree need non-const ones.
void LaySavedOver(IXMLDOMDocumentPtr document, IXMLDOMNodePtr target, const IXMLDOMNodePtr& saved,
                  const IXMLDOMNodePtr& baseline, Lacking lacking)
{
    CopyAttributes(target, saved, baseline);
    for (const CString& name : ChildNamesOf(saved)) {
        const std::vector<IXMLDOMNodePtr> savedOnes = ChildElementsNamed(saved, name);
        const std::vector<IXMLDOMNodePtr> targetOnes = ChildElementsNamed(target, name);
        const std::vector<IXMLDOMNodePtr> baselineOnes = ChildElementsOf(baseline, name);
        if (savedOnes.size() == 1 && targetOnes.size() == 1 && IsGroup(savedOnes[0]) && IsGroup(targetOnes[0])) {
            LaySavedOver(document, targetOnes[0], savedOnes[0],
                         baselineOnes.size() == 1 ? baselineOnes[0] : IXMLDOMNodePtr(), lacking);
            continue;
        }
        if (lacking == Lacking::EntryByEntry && targetOnes.empty() && savedOnes.size() == 1 &&
            baselineOnes.size() == 1 && IsGroup(savedOnes[0]) && IsGroup(baselineOnes[0])) {
            LayGroupOfChanges(document, target, savedOnes[0], baselineOnes[0]);
            continue;
        }
        if (baseline && TextOfAll(savedOnes) == TextOfAll(baselineOnes))
            continue;  // as the start left it: the profile's stands
        // Entries of a list belong together: the saved list stands where the profile's stood.
        const IXMLDOMNodePtr place = targetOnes.empty() ? IXMLDOMNodePtr() : targetOnes.front();
        for (const IXMLDOMNodePtr& one : savedOnes) {
            const IXMLDOMNodePtr copy = document->importNode(one, VARIANT_TRUE);
            if (place)
                target->insertBefore(copy, place);
            else
                target->appendChild(copy);
        }
        for (const IXMLDOMNodePtr& old : targetOnes)
            target->removeChild(old);
    }
}

} // namespace saved_options_merge

namespace {

IXMLDOMDocumentPtr Merge(const IXMLDOMNodePtr& profileConfig, const IXMLDOMDocumentPtr& saved,
                         const IXMLDOMDocumentPtr& baseline, saved_options_merge::Lacking lacking)
{
    if (!profileConfig)
        return IXMLDOMDocumentPtr();
    IXMLDOMDocumentPtr merged = CreateEmptyXMLDocument(TRUE);
    try {
        if (!merged || !merged->loadXML(profileConfig->Getxml()) || !merged->GetdocumentElement())
            return IXMLDOMDocumentPtr();
        const IXMLDOMNodePtr savedRoot = saved ? IXMLDOMNodePtr(saved->GetdocumentElement()) : IXMLDOMNodePtr();
        const CString rootName = merged->GetdocumentElement()->GetnodeName();
        IXMLDOMNodePtr baseRoot = baseline ? IXMLDOMNodePtr(baseline->GetdocumentElement()) : IXMLDOMNodePtr();
        if (baseRoot && baseRoot->GetnodeName() != rootName)
            baseRoot.Release();
        if (savedRoot && savedRoot->GetnodeName() == rootName)
            saved_options_merge::LaySavedOver(merged, merged->GetdocumentElement(), savedRoot, baseRoot, lacking);
    } catch (const _com_error& error) {
        DumpComError(error);
        return IXMLDOMDocumentPtr();
    }
    return merged;
}

} // namespace

IXMLDOMDocumentPtr MergeSavedOptions(const IXMLDOMNodePtr& profileConfig, const IXMLDOMDocumentPtr& saved,
                                     const IXMLDOMDocumentPtr& baseline)
{
    return Merge(profileConfig, saved, baseline, saved_options_merge::Lacking::AsAWhole);
}

IXMLDOMDocumentPtr BaselineOfStart(const IXMLDOMNodePtr& profileConfig, const IXMLDOMDocumentPtr& current,
                                   const IXMLDOMDocumentPtr& asMerged)
{
    return Merge(profileConfig, current, asMerged, saved_options_merge::Lacking::EntryByEntry);
}
