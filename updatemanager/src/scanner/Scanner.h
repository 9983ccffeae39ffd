#pragma once

#include "updatemanager/src/ProductDefinition.h"
#include "updatemanager/src/ProductKey.h"
#include "updatemanager/src/scanner/VersionFinderSet.h"

#include <boost/property_tree/ptree.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Brevoni::UpdateManager
{
// Reads a JSON definition of the products that may be installed on this computer
// (identity, name, properties, uninstallers, and the rules that find the installed
// version) and tells which version of one of them is installed.
class Scanner
{
public:
    // inPlatform picks the per-platform keys of the definition ("rules_" + platform,
    // and platform children of the uninstaller values).
    explicit Scanner(std::string inPlatform);

    // Replaces everything with the file's content. False, leaving the scanner empty,
    // when the file is missing, is not JSON, or names a macro it does not define.
    bool Load(const std::filesystem::path& inPath);

    // A second try with another file: clears the loaded flag, then loads inPath when
    // it is not empty.
    bool LoadBackup(const std::filesystem::path& inPath);

    bool IsLoaded() const { return mLoaded; }
    bool KnowsProduct(const ProductKey& inKey) const { return mFinderSets.count(inKey) != 0; }

    // The product's definition with the version its finders find now; a product the
    // file does not describe comes back "not_installed" with an empty name.
    ProductDefinition ScanProduct(const ProductKey& inKey);

    const std::vector<ProductDefinition>& GetProducts() const { return mProducts; }
    const ProductKey& GetSelf() const { return mSelf; }
    const std::string& GetFileVersion() const { return mFileVersion; }

private:
    using Tree = boost::property_tree::ptree;

    void Clear();
    void ReadContent(const Tree& inRoot);
    void ParseProduct(const Tree& inEntry);
    ProductKey ParseProductIdentity(const Tree& inEntry, const Tree* inMacro) const;
    std::string GetProductValue(const Tree& inEntry, const Tree* inMacro, const std::string& inKey,
                                const ProductDefinition& inProduct) const;
    void ParseRules(const Tree& inRules, const ProductDefinition& inProduct, VersionFinderSet& ioFinders) const;
    void ParseRule(const Tree& inRule, const ProductDefinition& inProduct, VersionFinderSet& ioFinders) const;
    void SortProducts();

    std::string mPlatform;
    std::vector<ProductDefinition> mProducts;
    std::map<ProductKey, VersionFinderSet> mFinderSets;
    bool mLoaded = false;
    ProductKey mSelf;
    std::string mFileVersion;
    std::map<std::string, Tree> mMacros;
};
} // namespace Brevoni::UpdateManager
