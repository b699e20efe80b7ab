// One entry of the key map: a key code bound to one action of a module.
#pragma once

#include "api/host/ActionInfo.h"
#include "base/CString.h"
#include "base/Types.h"

#include <memory>

// The action half of an entry; no handler for an entry made from a user binding of an
// action that nobody declared.
struct _IDMODULEPAIR {
    _IDMODULEPAIR() = default;
    _IDMODULEPAIR(int id, _ACTIONHANDLER handler_, CString module, CString caption_)
        : actionId(id), handler(handler_), moduleName(module), caption(caption_)
    {
    }
    _IDMODULEPAIR(const _IDMODULEPAIR&) = default;
    _IDMODULEPAIR& operator=(const _IDMODULEPAIR&) = default;
    virtual ~_IDMODULEPAIR() = default;

    int actionId = 0;
    _ACTIONHANDLER handler;
    CString moduleName;
    CString caption;
};

struct _KEYIDMAP {
    _KEYIDMAP(UINT code, UINT sum, const _IDMODULEPAIR& pair)
        : keyCode(code), modifierSum(sum), pairs(std::make_unique<_IDMODULEPAIR[]>(1)), pairCount(1)
    {
        pairs[0] = pair;
    }
    _KEYIDMAP(const _KEYIDMAP&) = delete;
    _KEYIDMAP& operator=(const _KEYIDMAP&) = delete;
    virtual ~_KEYIDMAP() = default;

    const _IDMODULEPAIR& Pair() const { return pairs[0]; }

    UINT keyCode = 0;
    // Only the dedicated lists set and read it.
    UINT modifierSum = 0;
    std::unique_ptr<_IDMODULEPAIR[]> pairs;
    UINT pairCount = 0;
};
