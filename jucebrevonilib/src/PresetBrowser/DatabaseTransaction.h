#pragma once

namespace Brevoni::JuceBrevoniLib
{
class Database;

// BEGIN on construction; ROLLBACK on destruction unless Commit succeeded. Transactions
// do not nest on one connection.
class DatabaseTransaction
{
public:
    explicit DatabaseTransaction(Database& ioDatabase);
    ~DatabaseTransaction();
    DatabaseTransaction(const DatabaseTransaction&) = delete;
    DatabaseTransaction& operator=(const DatabaseTransaction&) = delete;

    // Answers COMMIT's result. A failed COMMIT is rolled back at once, so the
    // connection is never left inside a transaction that later statements would join.
    int Commit();

private:
    Database& mDatabase;
    bool mCommitted = false;
};
} // namespace Brevoni::JuceBrevoniLib
