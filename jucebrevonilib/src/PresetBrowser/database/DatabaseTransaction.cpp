#include "PresetBrowser/database/DatabaseTransaction.h"

#include "PresetBrowser/database/Database.h"

namespace Brevoni::JuceBrevoniLib
{
DatabaseTransaction::DatabaseTransaction(Database& ioDatabase, Start inStart) : mDatabase(ioDatabase)
{
    // A BEGIN refused because this connection is already inside a transaction must
    // not end with a ROLLBACK of that outer one.
    mBeginResult = mDatabase.execute(inStart == Start::Immediate ? "BEGIN IMMEDIATE" : "BEGIN");
    mBegun = mBeginResult == 0;
}

DatabaseTransaction::~DatabaseTransaction()
{
    if (mBegun && !mCommitted)
        mDatabase.execute("ROLLBACK");
}

int DatabaseTransaction::Commit()
{
    if (!mBegun)
    {
        mCommitted = true;
        return mDatabase.execute("SELECT 1");
    }
    const int result = mDatabase.execute("COMMIT");
    if (result != 0)
        mDatabase.execute("ROLLBACK");
    mCommitted = true;
    return result;
}
} // namespace Brevoni::JuceBrevoniLib
