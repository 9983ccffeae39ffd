#pragma once

#include <stdexcept>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// A database failure with the SQLite result code behind it.
class DatabaseError : public std::runtime_error
{
public:
    DatabaseError(const std::string& inMessage, int inCode) : std::runtime_error(inMessage), mCode(inCode) {}

    int GetCode() const { return mCode; }

private:
    int mCode;
};
} // namespace Brevoni::JuceBrevoniLib
