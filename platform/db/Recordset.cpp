/*
 * Keeps a cursor over fetched rows, or over a stream with one row at hand, and buffers the edit of
 * one row until it is saved. Reads go through Current, which puts the buffer in front of the
 * stored row. SetValue, AddNew and AppendChunk fill the buffer; Update, or a Move away from the
 * row, sends it to the connection through SaveEdit. The stored row changes after the database has
 * accepted the edit, since the connection finds the row by its old values. Positions run from -1,
 * before the first row, to one past the last.
 */
#include "db/Recordset.h"

#include "db/ValueText.h"

#include <algorithm>
#include <cstring>

namespace db {
namespace {

// Lets callers pass one field or a list: an array of variants gives its elements, and another
// value becomes a list of one.
std::vector<_variant_t> ElementsOf(const VARIANT& value)
{
    std::vector<_variant_t> items;
    if (value.vt == (VT_ARRAY | VT_VARIANT) && value.parray) {
        for (ULONG i = 0; i < value.parray->cElements; ++i)
            items.emplace_back(static_cast<const VARIANT*>(value.parray->pvData)[i]);
    } else {
        items.emplace_back(value);
    }
    return items;
}

bool IsMissingArgument(const VARIANT& value)
{
    // Automation passes an omitted optional argument as this error value.
    return value.vt == VT_ERROR && value.scode == DISP_E_PARAMNOTFOUND;
}

} // namespace

Recordset::Recordset(std::shared_ptr<Connection> connection, Rows rows, std::wstring table, int cursor, int lock)
    : m_connection(std::move(connection)), m_rows(std::move(rows)), m_table(std::move(table)), m_cursor(cursor),
      m_lock(lock), m_chunkOffsets(m_rows.columns.size(), 0)
{
    // Without a given table, the columns decide. When they all come from one table, that table
    // receives the edits; a join leaves the name empty, and Updatable then refuses changes.
    if (m_table.empty() && !m_rows.columns.empty()) {
        const std::wstring& first = m_rows.columns.front().table;
        const bool oneTable = std::all_of(m_rows.columns.begin(), m_rows.columns.end(),
                                          [&](const Column& c) { return c.table == first; });
        if (oneTable)
            m_table = first;
    }
}

bool Recordset::Stream(std::unique_ptr<RowStream> stream, Error& error)
{
    m_stream = std::move(stream);
    // A stream keeps a single slot in the row list; m_position counts the rows passed and does not
    // index the list.
    m_rows.values.assign(1, std::vector<_variant_t>());
    if (m_stream->Next(m_rows.values[0], error)) {
        m_position = 0;
        return true;
    }
    m_rows.values.clear();
    m_streamEmpty = true;
    m_position = 0;
    // No first row is either an empty result, which is a success, or a read error.
    return error.code == S_OK;
}

bool Recordset::StreamTo(long long to, bool last, Error& error)
{
    // An emptied row list marks the end, after which the stream is not read again. From position 4
    // towards 7 with 5 as the last row, one read succeeds, the next finds the end, and the
    // position stops at 6.
    while ((last || m_position < to) && !m_rows.values.empty()) {
        // The row at hand is overwritten in place; the stream leaves it as it is at the end.
        if (m_stream->Next(m_rows.values[0], error)) {
            ++m_position;
            continue;
        }
        if (error.code != S_OK)
            return false;
        if (last)
            return true;  // the row at hand was the last
        m_rows.values.clear();
        ++m_position;
    }
    return true;
}

void Recordset::Close()
{
    // An edit still pending is dropped here, not saved.
    m_open = false;
    m_stream.reset();
    m_rows = Rows();
    m_edit = Edit::None;
}

long long Recordset::RecordCount() const
{
    // A forward-only cursor reports -1, for a count that is not known.
    return m_cursor == kForwardOnly ? -1 : static_cast<long long>(m_rows.values.size());
}

bool Recordset::Move(long long to, Error& error)
{
    if (!m_open) {
        error = {kNotUpdatable, L"Operation is not allowed when the object is closed.", false};
        return false;
    }
    // Staying on the same position is allowed, so MoveFirst still works while the cursor is on the
    // first row.
    if (m_cursor == kForwardOnly && to < m_position) {
        error = {kCannotFetchBackwards, L"Rowset does not support fetching backward.", false};
        return false;
    }
    // Leaving a row saves its edit. If that fails, the cursor stays and the edit remains pending.
    if (m_edit != Edit::None && !SaveEdit(error))
        return false;
    if (m_stream) {
        // Chunk offsets belong to the row being left, so reading starts over on the new one.
        std::fill(m_chunkOffsets.begin(), m_chunkOffsets.end(), 0);
        return StreamTo(to, false, error);
    }
    // With 3 rows, a move to 10 ends at 3 and a move to -5 ends at -1.
    m_position = std::clamp<long long>(to, -1, static_cast<long long>(m_rows.values.size()));
    std::fill(m_chunkOffsets.begin(), m_chunkOffsets.end(), 0);
    return true;
}

bool Recordset::MoveFirst(Error& error) { return Move(0, error); }
bool Recordset::MoveNext(Error& error) { return Move(m_position + 1, error); }
bool Recordset::MovePrevious(Error& error) { return Move(m_position - 1, error); }
bool Recordset::MoveLast(Error& error)
{
    // A stream's length is unknown until its end, so the last row is reached by reading all the
    // others.
    if (m_stream && m_open) {
        std::fill(m_chunkOffsets.begin(), m_chunkOffsets.end(), 0);
        return StreamTo(m_position, true, error);
    }
    return Move(static_cast<long long>(m_rows.values.size()) - 1, error);
}

int Recordset::FindField(const VARIANT& index) const
{
    // Text is looked up as a name even when it looks like a number: "2" finds a column called 2,
    // not the third one.
    if (index.vt == VT_BSTR)
        return index.bstrVal ? FieldNamed(index.bstrVal) : -1;
    if (index.vt == VT_I4)
        return FieldAt(index.lVal);
    VARIANT number;
    VariantInit(&number);
    if (FAILED(VariantChangeType(&number, &index, 0, VT_I4)) || number.lVal < 0 || number.lVal >= FieldCount())
        return -1;
    return number.lVal;
}

int Recordset::FieldNamed(const wchar_t* name) const
{
    // When two columns share a name, the first one is found.
    for (size_t i = 0; i < m_rows.columns.size(); ++i)
        if (m_rows.columns[i].name == name)
            return static_cast<int>(i);
    return -1;
}

bool Recordset::HasCurrent(Error& error) const
{
    // A new row counts as current wherever the cursor stands, so one can be filled in an empty
    // recordset.
    if (m_edit == Edit::Add)
        return true;
    if (!m_open || AtBOF() || AtEOF()) {
        error = {kNoCurrentRecord, L"Either BOF or EOF is True, or the current record has been deleted.", false};
        return false;
    }
    return true;
}

void Recordset::StartBuffer()
{
    // Three lists with one entry per column: the new value, whether it was set, and the room
    // reserved for appending. A capacity of 0 means the value was set whole and has no spare room.
    m_buffer.assign(m_rows.columns.size(), _variant_t());
    m_changed.assign(m_rows.columns.size(), false);
    m_capacity.assign(m_rows.columns.size(), 0);
}

const _variant_t& Recordset::Current(int field) const
{
    // The caller must have checked HasCurrent. For a new row, fields not yet set come from the
    // buffer as empty variants, as there is no stored row behind them.
    if (m_edit != Edit::None && m_changed[static_cast<size_t>(field)])
        return m_buffer[static_cast<size_t>(field)];
    if (m_edit == Edit::Add)
        return m_buffer[static_cast<size_t>(field)];
    return m_rows.values[m_stream ? 0 : static_cast<size_t>(m_position)][static_cast<size_t>(field)];
}

bool Recordset::GetValue(int field, _variant_t& value, Error& error) const
{
    if (!HasCurrent(error))
        return false;
    value = Current(field);
    return true;
}

const _variant_t* Recordset::PeekEditedValue(int field, Error& error) const
{
    // The pointer refers to the recordset's own storage, so a later move or edit can make it
    // invalid.
    return HasCurrent(error) ? &Current(field) : nullptr;
}

bool Recordset::Updatable(Error& error) const
{
    if (m_lock == kReadOnly || m_table.empty() || m_cursor == kForwardOnly) {
        error = {kNotUpdatable, L"Current Recordset does not support updating.", false};
        return false;
    }
    return true;
}

bool Recordset::SetValue(int field, const VARIANT& value, Error& error)
{
    if (!Updatable(error) || !HasCurrent(error))
        return false;
    // The first value set on a row opens the edit; later ones join the same buffer.
    if (m_edit == Edit::None) {
        m_edit = Edit::Change;
        StartBuffer();
    }
    m_buffer[static_cast<size_t>(field)] = value;
    m_changed[static_cast<size_t>(field)] = true;
    // The new array has no spare room, so AppendChunk must not go on growing it in place.
    m_capacity[static_cast<size_t>(field)] = 0;
    return true;
}

bool Recordset::Assign(const VARIANT& fields, const VARIANT& values, Error& error)
{
    if (IsMissingArgument(fields) || IsMissingArgument(values))
        return true;
    // Names and values pair up by position. A name that is not found ends the loop with the
    // earlier fields already in the edit buffer.
    const std::vector<_variant_t> names = ElementsOf(fields), items = ElementsOf(values);
    if (names.size() != items.size()) {
        error = {kErrorsInCommand, L"The field list and the value list differ in length.", false};
        return false;
    }
    for (size_t i = 0; i < names.size(); ++i) {
        const int field = FindField(names[i]);
        if (field < 0) {
            error = {kNotFound, L"Item cannot be found in the collection corresponding to the requested name or ordinal.",
                     false};
            return false;
        }
        if (!SetValue(field, items[i], error))
            return false;
    }
    return true;
}

bool Recordset::AddNew(const VARIANT& fields, const VARIANT& values, Error& error)
{
    if (!Updatable(error))
        return false;
    // The buffer holds one row, so a pending edit is saved before it is reused.
    if (m_edit != Edit::None && !SaveEdit(error))
        return false;
    m_edit = Edit::Add;
    StartBuffer();
    if (!Assign(fields, values, error)) {
        // A bad field list abandons the new row as a whole.
        m_edit = Edit::None;
        return false;
    }
    // With both lists given the row is saved at once; otherwise it stays pending until Update or a
    // move.
    if (!IsMissingArgument(fields) && !IsMissingArgument(values))
        return SaveEdit(error);
    return true;
}

bool Recordset::Update(const VARIANT& fields, const VARIANT& values, Error& error)
{
    if (!Assign(fields, values, error))
        return false;
    return m_edit == Edit::None || SaveEdit(error);
}

bool Recordset::SaveEdit(Error& error)
{
    const bool added = m_edit == Edit::Add;
    const size_t index = added ? m_rows.values.size() : static_cast<size_t>(m_position);
    // An appended value gives back the room it kept for growing.
    for (size_t i = 0; i < m_capacity.size(); ++i)
        if (SAFEARRAY* array = m_capacity[i] ? m_buffer[i].parray : nullptr) {
            // The exact count is read before cElements is raised to the real allocation, so that
            // the resize starts from the true size. With 10 bytes used of 16, the count becomes 16
            // and the array is then cut to 10.
            const SAFEARRAYBOUND exact{array->cElements, 0};
            array->cElements = static_cast<ULONG>(m_capacity[i]);
            SafeArrayRedim(array, &exact);
            m_capacity[i] = 0;
        }
    // Runs before the stored row is touched, because its old values identify it in the table. On
    // failure the edit stays open and can be corrected or saved again.
    if (!m_connection->StoreRow(m_table, m_rows, index, added, m_buffer, m_changed, error))
        return false;
    if (added) {
        m_rows.values.push_back(std::move(m_buffer));
        // Fields left unset are empty in the buffer and become null, the form in which nulls are
        // held in a row.
        for (auto& value : m_rows.values.back())
            if (value.vt == VT_EMPTY)
                value.vt = VT_NULL;
        m_position = static_cast<long long>(m_rows.values.size()) - 1;
    } else {
        auto& row = m_rows.values[index];
        for (size_t i = 0; i < row.size(); ++i)
            if (m_changed[i])
                row[i] = std::move(m_buffer[i]);
    }
    m_edit = Edit::None;
    return true;
}

bool Recordset::Delete(Error& error)
{
    // A new row is not in the database yet, so deleting it just discards the buffer.
    if (m_edit == Edit::Add) {
        m_edit = Edit::None;
        return true;
    }
    if (!Updatable(error) || !HasCurrent(error))
        return false;
    m_edit = Edit::None;
    if (!m_connection->DeleteRow(m_table, m_rows, static_cast<size_t>(m_position), error))
        return false;
    // The position now denotes the row that followed: deleting index 2 of 5 leaves the cursor on
    // the former index 3, and deleting the last row leaves it past the end.
    m_rows.values.erase(m_rows.values.begin() + m_position);
    return true;
}

long Recordset::ActualSize(int field) const
{
    Error ignored;
    if (!HasCurrent(ignored))
        return 0;
    const _variant_t& value = Current(field);
    if (value.vt == (VT_ARRAY | VT_UI1))
        return value.parray ? static_cast<long>(value.parray->cElements) : 0;
    // The size is in bytes, not characters; where wchar_t takes four bytes, "abc" gives 12.
    if (value.vt == VT_BSTR)
        return static_cast<long>(SysStringLen(value.bstrVal) * sizeof(wchar_t));
    return 0;
}

bool Recordset::GetChunk(int field, long size, _variant_t& chunk, Error& error)
{
    if (!HasCurrent(error))
        return false;
    // The chunk is taken from the value where it lies: a copy of the whole value for each
    // chunk made reading a long value quadratic.
    const _variant_t& value = Current(field);
    if (value.vt != (VT_ARRAY | VT_UI1)) {
        chunk.Clear();
        chunk.vt = VT_NULL;
        return true;
    }
    const long length = value.parray ? static_cast<long>(value.parray->cElements) : 0;
    long& offset = m_chunkOffsets[static_cast<size_t>(field)];
    // Successive calls go on where the last one ended. A value of 10 bytes read by 4 gives 4, 4
    // and 2 bytes, then empty arrays; a negative size also gives an empty one.
    const long count = std::max(0L, std::min<long>(size, length - offset));
    const auto* data = count > 0 ? static_cast<const unsigned char*>(value.parray->pvData) + offset : nullptr;
    chunk = ByteArray(data, static_cast<size_t>(count));
    offset += count;
    return true;
}

bool Recordset::AppendChunk(int field, const VARIANT& chunk, Error& error)
{
    if (chunk.vt != (VT_ARRAY | VT_UI1)) {
        error = {DISP_E_TYPEMISMATCH, L"A chunk must be an array of bytes.", false};
        return false;
    }
    if (!Updatable(error) || !HasCurrent(error))
        return false;
    const size_t f = static_cast<size_t>(field);
    const size_t added = chunk.parray ? chunk.parray->cElements : 0;
    const auto* data = added ? static_cast<const unsigned char*>(chunk.parray->pvData) : nullptr;
    // Growing in place needs a value this edit built from chunks. m_edit is tested first because
    // the lists have no entries before the first edit.
    SAFEARRAY* array = m_edit != Edit::None && m_changed[f] && m_capacity[f] ? m_buffer[f].parray : nullptr;
    if (array == nullptr) {
        // The first chunk, or one after a value set whole: the value so far and the chunk.
        std::vector<unsigned char> bytes;
        // A field not yet set in this edit starts from nothing, so its first chunk replaces the
        // stored value and does not extend it.
        if (m_edit != Edit::None && m_changed[f])
            BytesOf(m_buffer[f], bytes);
        if (added)
            bytes.insert(bytes.end(), data, data + added);
        if (!SetValue(field, ByteArray(bytes.data(), bytes.size()), error))
            return false;
        m_capacity[f] = std::max<size_t>(bytes.size(), 1);
        return true;
    }
    const size_t size = array->cElements, needed = size + added;
    if (needed > 0xFFFFFFFFu) {
        error = {E_OUTOFMEMORY, L"A long value cannot grow past 4 GiB.", false};
        return false;
    }
    if (needed > m_capacity[f]) {
        // Doubling keeps many small chunks from copying the whole value each time. With 100 bytes
        // in a room of 100, adding 30 makes room for 200, and the next 60 bytes fit without a
        // resize.
        const size_t room = std::min<size_t>(std::max(needed, m_capacity[f] * 2), 0xFFFFFFFFu);
        const SAFEARRAYBOUND bound{static_cast<ULONG>(room), 0};
        if (FAILED(SafeArrayRedim(array, &bound))) {
            error = {E_OUTOFMEMORY, L"Out of memory.", false};
            return false;
        }
        array->cElements = static_cast<ULONG>(size);  // the room past the value is not yet its own
        m_capacity[f] = room;
    }
    if (added)
        std::memcpy(static_cast<unsigned char*>(array->pvData) + size, data, added);
    // The count marks the end of the value for readers such as GetChunk and ActualSize, so it
    // grows once the bytes are in place.
    array->cElements = static_cast<ULONG>(needed);
    return true;
}

} // namespace db
