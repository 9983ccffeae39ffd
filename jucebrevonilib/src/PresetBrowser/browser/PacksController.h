#pragma once

#include "PresetBrowser/browser/SmartFilledController.h"

namespace Brevoni::JuceBrevoniLib
{
// The list of banks, which can also delete a user bank with its presets.
class PacksController : public SmartFilledController
{
public:
    // Factory and user banks may share a name: only the user bank of that name goes,
    // and "Factory" never does. The instrument argument is not used: the bank goes for
    // the running instrument.
    virtual void DeleteBank(const std::string& inName, int32_t inIgnored);
    virtual bool IsUserBank(const std::string& inName);
};
} // namespace Brevoni::JuceBrevoniLib
