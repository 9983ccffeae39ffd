#include "PresetBrowser/DatabaseTransaction.h"

#include "PresetBrowser/Database.h"

namespace Brevoni::JuceBrevoniLib
{
DatabaseTransaction::DatabaseTransaction(Database& ioDatabase, Start inStart) : mDatabase(ioDatabase)
{
    mDatabase.execute(inStart == Start::Immediate ? "BEGIN IMMEDIATE" : "BEGIN");
}

DatabaseTransaction::~DatabaseTransaction()
{
    if (!mCommitted)
        mDatabase.execute("ROLLBACK");
}

int DatabaseTransaction::Commit()
{
    const int result = mDatabase.execute("COMMIT");
    if (result != 0)
        mDatabase.execute("ROLLBACK");
    mCommitted = true;
    return result;
}
} // namespace Brevoni::JuceBrevoniLib
