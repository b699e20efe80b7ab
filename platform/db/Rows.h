// What a statement hands back: its columns, every row it produced, and an error's details.
#pragma once

#include "base/Variant.h"

#include <string>
#include <vector>

namespace db {

struct Column {
    std::wstring name;
    std::wstring table;   // the table the column comes from, empty for an expression
    bool isLong = false;  // a long binary column (BLOB, bytea)
};

struct Rows {
    bool hasColumns = false;  // the statement produces a result set, even an empty one
    std::vector<Column> columns;
    std::vector<std::vector<_variant_t>> values;
};

struct Error {
    HRESULT code = S_OK;
    std::wstring text;
    bool connectionLost = false;
};

// Errors of a statement or of its values; E_FAIL is kept for a lost connection.
constexpr HRESULT kErrorsInCommand = static_cast<HRESULT>(0x80040E14u);
constexpr HRESULT kCannotFetchBackwards = static_cast<HRESULT>(0x80040E24u);
constexpr HRESULT kNotUpdatable = static_cast<HRESULT>(0x800A0CB3u);
constexpr HRESULT kNoCurrentRecord = static_cast<HRESULT>(0x800A0BCDu);
constexpr HRESULT kNotFound = static_cast<HRESULT>(0x800A0CC1u);
constexpr HRESULT kProviderNotFound = E_FAIL;

} // namespace db
