#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace Brevoni::Updater
{
// What the updater is told on its command line: the product's SKU, the resource
// server (empty for the default one) and, after "--", the command that starts the
// product again once it is updated.
class CommandLine
{
public:
    // Scans the arguments that follow the program name once, left to right. An
    // option's value is taken whatever it looks like; after "--" everything belongs to
    // the relaunch command; anything else is ignored.
    static CommandLine Parse(const std::vector<std::string>& inArguments);

    // The two usage lines, each flushed.
    static void PrintUsage(std::ostream& outStream);

    // False when there is no SKU to update: none given, an empty one, or a
    // "--product-sku" that ended the command line.
    bool IsUsable() const { return !mSkuValueMissing && !mSku.empty(); }

    const std::string& GetSku() const { return mSku; }
    const std::string& GetServer() const { return mServer; }
    const std::vector<std::string>& GetRelaunchArguments() const { return mRelaunchArguments; }

private:
    std::string mSku;
    std::string mServer;
    std::vector<std::string> mRelaunchArguments;
    bool mSkuValueMissing = false;
};
} // namespace Brevoni::Updater
