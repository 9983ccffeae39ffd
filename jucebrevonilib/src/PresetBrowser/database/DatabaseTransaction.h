#pragma once

namespace Brevoni::JuceBrevoniLib
{
class Database;

// BEGIN on construction; ROLLBACK on destruction unless Commit succeeded. Transactions
// do not nest on one connection.
class DatabaseTransaction
{
public:
    enum class Start
    {
        // Locks nothing until the first write.
        Deferred,
        // Waits for the write lock at once: a transaction that reads before it writes
        // then never works on a snapshot that another connection has moved past.
        Immediate
    };

    explicit DatabaseTransaction(Database& ioDatabase, Start inStart = Start::Deferred);
    ~DatabaseTransaction();
    DatabaseTransaction(const DatabaseTransaction&) = delete;
    DatabaseTransaction& operator=(const DatabaseTransaction&) = delete;

    // Answers COMMIT's result; without a BEGIN of its own, commits nothing and answers
    // whether the connection works. A failed COMMIT is rolled back at once, so the
    // connection is never left inside a transaction that later statements would join.
    int Commit();
    // SQLite's answer to the BEGIN: refused inside a transaction of the connection's
    // own, or busy while another connection holds the write lock.
    int GetBeginResult() const { return mBeginResult; }

private:
    Database& mDatabase;
    int mBeginResult = 0;
    bool mBegun = false;
    bool mCommitted = false;
};
} // namespace Brevoni::JuceBrevoniLib
