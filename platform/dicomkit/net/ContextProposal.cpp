#include "dicomkit/net/ContextProposal.h"

#include <cstring>

namespace dicomkit {

namespace {

bool used(const ServiceDef& service, int code, const MC_Proposed_Use* uses, int useCount)
{
    for (int i = 0; i < useCount; ++i)
        if (uses[i].Syntax == code && service.sopClassUid == uses[i].SOPClassUID)
            return true;
    return false;
}

bool named(const ServiceDef& service, const MC_Proposed_Use* uses, int useCount)
{
    for (int i = 0; i < useCount; ++i)
        if (service.sopClassUid == uses[i].SOPClassUID)
            return true;
    return false;
}

// Each service: its plain syntaxes together, then its other syntaxes one a context (apart:
// false puts those together in one context).
std::vector<ProposedContext> contexts(const std::vector<ServiceDef>& services, bool apart, const MC_Proposed_Use* uses,
                                      int useCount, bool namedOnly)
{
    std::vector<ProposedContext> out;
    for (size_t s = 0; s < services.size(); ++s) {
        if (namedOnly && uses != nullptr && !named(services[s], uses, useCount))
            continue;
        ProposedContext plain{s, {}};
        ProposedContext others{s, {}};
        std::vector<ProposedContext> single;
        for (int code : services[s].syntaxes) {
            if (isPlainSyntax(code))
                plain.syntaxes.push_back(code);
            else if (uses != nullptr && !used(services[s], code, uses, useCount))
                continue;
            else if (apart)
                single.push_back({s, {code}});
            else
                others.syntaxes.push_back(code);
        }
        if (!plain.syntaxes.empty())
            out.push_back(std::move(plain));
        for (ProposedContext& one : single)
            out.push_back(std::move(one));
        if (!others.syntaxes.empty())
            out.push_back(std::move(others));
    }
    return out;
}

} // namespace

bool isPlainSyntax(int code)
{
    return code == IMPLICIT_LITTLE_ENDIAN || code == EXPLICIT_LITTLE_ENDIAN || code == EXPLICIT_BIG_ENDIAN;
}

std::vector<ProposedContext> proposeContexts(const std::vector<ServiceDef>& services, const MC_Proposed_Use* uses,
                                             int useCount, bool namedOnly, size_t& needed)
{
    std::vector<ProposedContext> out = contexts(services, true, uses, useCount, namedOnly);
    if (out.size() > kMaxProposedContexts)
        out = contexts(services, false, uses, useCount, namedOnly);
    needed = out.size();
    if (out.size() > kMaxProposedContexts)
        out.clear();
    return out;
}

} // namespace dicomkit
