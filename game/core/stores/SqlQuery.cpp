/*
 * Takes one SQL statement from text to finalize on a connection that the caller owns. Both select
 * and run create a Prepared, go through prepareAndBind for the shared checks, then step until
 * SQLite reports something other than a row. select also copies column names and values into
 * SqlRows, which outlives the statement. Errors come back as SQLite result codes, some of them
 * produced by the checks made here.
 */
#include "game/core/stores/SqlQuery.h"

#include <cctype>
#include <utility>

namespace {

// Owns a prepared statement for the length of one call.
class Prepared {
public:
    // sqlite3_finalize accepts null, so a statement that was never prepared needs no special case.
    ~Prepared() { sqlite3_finalize(m_stmt); }
    int prepare(sqlite3* db, const std::string& sql) {
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &m_stmt, &tail);
        if (rc != SQLITE_OK) return rc;
        if (!m_stmt) return SQLITE_MISUSE;  // no statement in the text
        // SQLite compiles the first statement and points tail past it. What remains may hold just
        // spaces and semicolons: "select 1; " passes, while "select 1; select 2" is refused before
        // anything runs.
        for (const char* p = tail; p && p < sql.c_str() + sql.size(); ++p) {
            if (!std::isspace(static_cast<unsigned char>(*p)) && *p != ';') return SQLITE_MISUSE;
        }
        return SQLITE_OK;
    }
    int bind(const SqlQuery::Params& params) {
        // SQLite would treat an unbound parameter as NULL, so a missing value is reported here
        // instead.
        if (sqlite3_bind_parameter_count(m_stmt) != static_cast<int>(params.size())) return SQLITE_RANGE;
        for (size_t i = 0; i < params.size(); ++i) {
            const SqlQuery::Value& v = params[i];
            // SQLite numbers parameters from 1, so params[0] goes to index 1.
            const int index = static_cast<int>(i) + 1;
            int rc = SQLITE_OK;
            switch (v.kind()) {
            case SqlQuery::Value::Kind::Null: rc = sqlite3_bind_null(m_stmt, index); break;
            case SqlQuery::Value::Kind::Integer: rc = sqlite3_bind_int64(m_stmt, index, v.integer()); break;
            case SqlQuery::Value::Kind::Real: rc = sqlite3_bind_double(m_stmt, index, v.real()); break;
            case SqlQuery::Value::Kind::Text:
                // SQLITE_TRANSIENT makes SQLite copy the bytes, so the binding does not depend on
                // how long params lives.
                rc = sqlite3_bind_text(m_stmt, index, v.text().data(), static_cast<int>(v.text().size()),
                                       SQLITE_TRANSIENT);
                break;
            }
            if (rc != SQLITE_OK) return rc;
        }
        return SQLITE_OK;
    }
    sqlite3_stmt* get() const { return m_stmt; }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

int prepareAndBind(Prepared& stmt, sqlite3* db, const std::string& sql, const SqlQuery::Params& params) {
    if (!db) return SQLITE_MISUSE;
    const int rc = stmt.prepare(db, sql);
    return rc == SQLITE_OK ? stmt.bind(params) : rc;
}

}  // namespace

int SqlQuery::select(sqlite3* db, const std::string& sql, const Params& params, SqlRows& rows) {
    rows.clear();
    Prepared stmt;
    int rc = prepareAndBind(stmt, db, sql, params);
    if (rc != SQLITE_OK) return rc;

    const int columns = sqlite3_column_count(stmt.get());
    std::vector<std::string> names;
    for (int c = 0; c < columns; ++c) {
        const char* name = sqlite3_column_name(stmt.get(), c);
        names.emplace_back(name ? name : "");
    }
    rows.setColumns(std::move(names));

    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        std::vector<std::string> values;
        values.reserve(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            const unsigned char* text = sqlite3_column_text(stmt.get(), c);
            // Asked for after the text conversion, so the count matches the text form; it also
            // keeps a value with zero bytes inside whole.
            const int bytes = sqlite3_column_bytes(stmt.get(), c);
            values.emplace_back(text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes))
                                     : std::string());
        }
        rows.addRow(std::move(values));
    }
    if (rc != SQLITE_DONE) {
        rows.clear();
        return rc;
    }
    return SQLITE_OK;
}

int SqlQuery::run(sqlite3* db, const std::string& sql, const Params& params) {
    Prepared stmt;
    int rc = prepareAndBind(stmt, db, sql, params);
    if (rc != SQLITE_OK) return rc;
    // Rows are discarded, but stepping goes on so that a statement which returns rows still runs
    // to its end.
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {}
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}
