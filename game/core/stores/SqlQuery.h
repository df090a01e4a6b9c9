#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "game/core/stores/SqlRows.h"

// One SQL statement run on an open database with its values bound as "?"
// parameters (prepare, bind, step, finalize), so no value ever becomes SQL.
class SqlQuery {
public:
    // A value bound to one parameter.
    class Value {
    public:
        enum class Kind { Null, Integer, Real, Text };

        Value() = default;
        Value(std::nullptr_t) {}
        Value(int v) : m_kind(Kind::Integer), m_integer(v) {}
        Value(long v) : m_kind(Kind::Integer), m_integer(v) {}
        Value(long long v) : m_kind(Kind::Integer), m_integer(v) {}
        Value(unsigned v) : m_kind(Kind::Integer), m_integer(v) {}
        Value(double v) : m_kind(Kind::Real), m_real(v) {}
        Value(const char* v) : m_kind(v ? Kind::Text : Kind::Null), m_text(v ? v : "") {}
        Value(std::string v) : m_kind(Kind::Text), m_text(std::move(v)) {}

        Kind kind() const { return m_kind; }
        long long integer() const { return m_integer; }
        double real() const { return m_real; }
        const std::string& text() const { return m_text; }

    private:
        Kind m_kind = Kind::Null;
        long long m_integer = 0;
        double m_real = 0.0;
        std::string m_text;
    };
    using Params = std::vector<Value>;

    // Runs a query and collects all its rows. Returns SQLITE_OK, or the error
    // code with `rows` left empty. The number of values must match the "?"s,
    // and the text must hold one statement.
    static int select(sqlite3* db, const std::string& sql, const Params& params, SqlRows& rows);
    // Runs a statement whose rows, if any, are not wanted. SQLITE_OK or the error code.
    static int run(sqlite3* db, const std::string& sql, const Params& params = Params());
};
