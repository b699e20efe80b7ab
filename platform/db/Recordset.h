// The rows of one statement or table, read whole into keyed rows so that every cursor move
// works on them; changes go back to the source table as bound statements that find the stored
// row by its original values.
#pragma once

#include "db/Connection.h"

#include <memory>

namespace db {

enum CursorType { kForwardOnly = 0, kKeyset = 1, kDynamic = 2, kStatic = 3 };
enum LockType { kReadOnly = 1, kPessimistic = 2, kOptimistic = 3, kBatchOptimistic = 4 };

class PLATFORM_DB_EXPORT Recordset {
public:
    Recordset(std::shared_ptr<Connection> connection, Rows rows, std::wstring table, int cursor, int lock);
    // A forward-only reader over a stream: only the row at hand is kept. The first row is read
    // here; false with the error filled when that fails.
    bool Stream(std::unique_ptr<RowStream> stream, Error& error);

    bool IsOpen() const { return m_open; }
    void Close();
    bool AtBOF() const { return m_stream ? m_streamEmpty : m_position < 0 || m_rows.values.empty(); }
    // With a stream the row at hand is the only one kept; none past the end.
    bool AtEOF() const
    {
        return m_stream ? m_rows.values.empty() : m_position >= static_cast<long long>(m_rows.values.size());
    }
    bool MoveFirst(Error& error);
    bool MoveNext(Error& error);
    bool MovePrevious(Error& error);
    bool MoveLast(Error& error);
    // -1 for a forward-only cursor, which cannot tell.
    long long RecordCount() const;
    int FieldCount() const { return static_cast<int>(m_rows.columns.size()); }
    const Column& Field(int index) const { return m_rows.columns[static_cast<size_t>(index)]; }
    // The field a position (integer) or name (text) names, or -1.
    int FindField(const VARIANT& index) const;
    int FieldAt(long index) const { return index >= 0 && index < FieldCount() ? static_cast<int>(index) : -1; }
    int FieldNamed(const wchar_t* name) const;

    bool GetValue(int field, _variant_t& value, Error& error) const;
    // The value of the current row where the recordset keeps it; null with the error filled.
    const _variant_t* PeekValue(int field, Error& error) const
    {
        // A row at hand and no edit, as a reader moving row by row has it, needs no call.
        if (m_edit == Edit::None && m_open && !AtBOF() && !AtEOF())
            return &m_rows.values[m_stream ? 0 : static_cast<size_t>(m_position)][static_cast<size_t>(field)];
        return PeekEditedValue(field, error);
    }
    bool SetValue(int field, const VARIANT& value, Error& error);
    // Missing arguments stand for none; otherwise a field index or list and a value or list.
    bool AddNew(const VARIANT& fields, const VARIANT& values, Error& error);
    bool Update(const VARIANT& fields, const VARIANT& values, Error& error);
    bool Delete(Error& error);
    long ActualSize(int field) const;
    // The next bytes of a long field (empty array at its end), and bytes added to its edit.
    bool GetChunk(int field, long size, _variant_t& chunk, Error& error);
    bool AppendChunk(int field, const VARIANT& chunk, Error& error);

private:
    const _variant_t* PeekEditedValue(int field, Error& error) const;
    bool HasCurrent(Error& error) const;
    bool Updatable(Error& error) const;
    bool Assign(const VARIANT& fields, const VARIANT& values, Error& error);
    bool SaveEdit(Error& error);
    bool Move(long long to, Error& error);
    bool StreamTo(long long to, bool last, Error& error);
    const _variant_t& Current(int field) const;
    // A new edit buffer: no field changed, none appended to.
    void StartBuffer();

    std::shared_ptr<Connection> m_connection;
    Rows m_rows;
    std::wstring m_table;
    int m_cursor;
    int m_lock;
    bool m_open = true;
    long long m_position = 0;  // -1 before the first row, the row count after the last
    enum class Edit { None, Change, Add } m_edit = Edit::None;
    std::vector<_variant_t> m_buffer;
    std::vector<bool> m_changed;
    // For a field whose value is being appended to in chunks: the bytes its array holds room
    // for (it grows by doubling, so appending is amortised constant time a byte); 0 otherwise.
    std::vector<size_t> m_capacity;
    std::vector<long> m_chunkOffsets;
    // With a stream m_rows.values holds the current row alone (none past the end).
    std::unique_ptr<RowStream> m_stream;
    bool m_streamEmpty = false;
};

} // namespace db
