// Copies of a parameter set: the page and its first image, with the images of the page.
#include "view2d/V2DParamSet.h"

#include "view2d/V2DParam.h"
#include "view2d/V2DParamLock.h"

#include <algorithm>
#include <memory>
#include <vector>

int CV2DParamSet::CopyParam(CVParameter* source)
{
    auto* other = dynamic_cast<CV2DParamSet*>(source);
    if (other == nullptr || other == this)
        return 1;
    const CV2DParamLock lock(*this);
    m_pageA = other->m_pageA;
    m_pageB = other->m_pageB;
    m_startIndex = other->m_startIndex;
    m_pairA = other->m_pairA;
    m_pairB = other->m_pairB;
    // The other set's page lands on this set's images from its start on.
    for (int p = 0; p < GetPageSize(); ++p) {
        CV2DParam* target = GetImage(m_startIndex + p);
        CV2DParam* from = other->GetImage(p);
        if (target != nullptr && from != nullptr)
            target->CopyParam(from);
    }
    return 1;
}

CVParameter& CV2DParamSet::operator=(const CVParameter& source)
{
    auto* other = dynamic_cast<CV2DParamSet*>(const_cast<CVParameter*>(&source));
    if (other == nullptr || other == this)
        return *this;
    std::vector<std::unique_ptr<CVComposite>> old;
    {
        const CV2DParamLock lock(*this);
        m_pageA = other->m_pageA;
        m_pageB = other->m_pageB;
        m_startIndex = other->m_startIndex;
        m_pairA = other->m_pairA;
        m_pairB = other->m_pairB;
        while (GetComponentCount() > 0)
            old.emplace_back(GetNRemoveAtComponent(0));
        for (int p = 0; p < GetPageSize(); ++p)
            AppendImage(new CV2DParam(p));
        // The base assignment image by image; a source of fewer images leaves the rest new
        // rather than giving up half way.
        const int count = std::min(GetImageCount(), other->GetImageCount());
        for (int i = 0; i < count; ++i)
            GetImage(i)->operator=(static_cast<const CVParameter&>(*other->GetImage(i)));
    }
    DiscardImages(std::move(old));
    return *this;
}

IVParameter* CV2DParamSet::Duplicate()
{
    auto copy = std::make_unique<CV2DParamSet>(0);
    const CV2DParamLock lock(*this);
    copy->m_pageA = m_pageA;
    copy->m_pageB = m_pageB;
    copy->m_startIndex = m_startIndex;
    copy->m_autoGSPSApply = m_autoGSPSApply;
    for (int i = 0; i < GetPageSize(); ++i) {
        CV2DParam* image = GetImage(i);
        if (image == nullptr)
            continue;
        std::unique_ptr<IVParameter> twin(image->Duplicate());
        if (auto* param = dynamic_cast<CV2DParam*>(twin.get())) {
            twin.release();
            copy->AppendImage(param);
        }
    }
    return copy.release();
}
