#pragma once

#include "records/SqliteDatabase.h"

// The statements run on a database while it lives form one transaction,
// written to disk together when it goes.
class SqliteBatch {
public:
    explicit SqliteBatch(SqliteDatabase &database) : m_database(database)
    {
        m_database.beginBatch();
    }
    ~SqliteBatch() { m_database.endBatch(); }
    SqliteBatch(const SqliteBatch &) = delete;
    SqliteBatch &operator=(const SqliteBatch &) = delete;

private:
    SqliteDatabase &m_database;
};
