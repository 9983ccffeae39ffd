#pragma once

#include <string>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
class SmartComponent;

// Lets a smart component hand the signal and slot names it does not know itself to
// whatever it delegates them to (its parameter binding).
class IRegisterSignalSlotListener
{
public:
    virtual ~IRegisterSignalSlotListener() = default;
    virtual bool RegisterSignalByName(SmartComponent& inOwner, const std::string& inName) = 0;
    virtual bool RegisterSlotByName(SmartComponent& inOwner, const std::string& inName) = 0;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
