#include "updatemanager/src/scanner/Scanner.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/StringTools.h"
#include "updatemanager/src/Installer.h"
#include "updatemanager/src/scanner/FileVersionFinder.h"
#include "updatemanager/src/scanner/JsonVersionFinder.h"
#include "updatemanager/src/scanner/Placeholders.h"
#include "updatemanager/src/scanner/RegKeyVersionFinder.h"

#include <boost/property_tree/json_parser.hpp>

#include <algorithm>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

namespace Brevoni::UpdateManager
{
namespace
{
using Tree = boost::property_tree::ptree;

const char* const kChannel = "update_manager";

// The direct child of that name (keys are never read as dotted paths here).
const Tree* FindChild(const Tree& inTree, const std::string& inKey)
{
    const auto child = inTree.find(inKey);
    return child == inTree.not_found() ? nullptr : &child->second;
}

// The entry's child, else the macro's.
const Tree* FindInEntryOrMacro(const Tree& inEntry, const Tree* inMacro, const std::string& inKey)
{
    if (const Tree* child = FindChild(inEntry, inKey))
        return child;
    return inMacro != nullptr ? FindChild(*inMacro, inKey) : nullptr;
}

bool IsEmptyNode(const Tree& inNode)
{
    return inNode.data().empty() && inNode.empty();
}

// A whole number; anything else counts as absent.
std::optional<long long> ReadProductId(const Tree& inTree)
{
    const Tree* node = FindChild(inTree, "product_id");
    if (node == nullptr)
        return std::nullopt;
    const boost::optional<long long> id = node->get_value_optional<long long>();
    return id ? std::optional<long long>(*id) : std::nullopt;
}

std::optional<bool> ReadBoolean(const Tree* inNode)
{
    if (inNode == nullptr)
        return std::nullopt;
    const std::string& text = inNode->data();
    if (text == "true" || text == "1")
        return true;
    if (text == "false" || text == "0")
        return false;
    return std::nullopt;
}

bool ReadGetResources(const Tree& inEntry, const Tree* inMacro)
{
    if (const std::optional<bool> value = ReadBoolean(FindChild(inEntry, "get_resources")))
        return *value;
    if (inMacro != nullptr)
        if (const std::optional<bool> value = ReadBoolean(FindChild(*inMacro, "get_resources")))
            return *value;
    return true;
}

// The macro's properties with the entry's put over them.
Tree MergeProperties(const Tree& inEntry, const Tree* inMacro)
{
    Tree properties;
    if (inMacro != nullptr)
        if (const Tree* macroProperties = FindChild(*inMacro, "properties"))
            properties = *macroProperties;
    if (const Tree* entryProperties = FindChild(inEntry, "properties"))
        for (const auto& [key, value] : *entryProperties)
        {
            const auto existing = properties.find(key);
            if (existing == properties.not_found())
                properties.push_back({key, value});
            else
                properties.to_iterator(existing)->second = value;
        }
    return properties;
}
} // namespace

Scanner::Scanner(std::string inPlatform)
    : mPlatform(std::move(inPlatform))
{
}

bool Scanner::Load(const std::filesystem::path& inPath)
{
    mLoaded = false;
    if (!inPath.empty())
    {
        std::error_code error;
        const bool exists = std::filesystem::exists(inPath, error);
        if (error)
            return false;
        if (!exists)
        {
            BREVONI_LOG(kChannel, ::Brevoni::CLog::kWarning,
                        "Could not find scanner definition file: " << inPath.string());
            return false;
        }
    }
    Clear();

    Tree root;
    try
    {
        boost::property_tree::read_json(inPath.string(), root);
    }
    catch (const boost::property_tree::json_parser_error& error)
    {
        BREVONI_LOG(kChannel, ::Brevoni::CLog::kError,
                    " Caught exception while parsing json file " << inPath.string() << ": " << error.message());
        return false;
    }

    // A definition naming a macro it lacks is refused as a whole; its error line is
    // already written, and the owner only sees a load that failed.
    try
    {
        ReadContent(root);
    }
    catch (const CException&)
    {
        Clear();
        return false;
    }
    SortProducts();
    mLoaded = true;
    return true;
}

bool Scanner::LoadBackup(const std::filesystem::path& inPath)
{
    mLoaded = false;
    if (!inPath.empty())
        mLoaded = Load(inPath);
    return mLoaded;
}

ProductDefinition Scanner::ScanProduct(const ProductKey& inKey)
{
    BREVONI_LOG(kChannel, ::Brevoni::CLog::kInfo, "Searching for (" << inKey.sku << ", " << inKey.type << ")");
    const auto product =
        std::lower_bound(mProducts.begin(), mProducts.end(), inKey,
                         [](const ProductDefinition& inProduct, const ProductKey& inWanted)
                         { return inProduct.mKey < inWanted; });
    if (product == mProducts.end() || !(product->mKey == inKey))
        return ProductDefinition(inKey, "", kNotInstalledVersion, "");

    product->mLocalVersion = kNotInstalledVersion;
    if (const auto finders = mFinderSets.find(inKey); finders != mFinderSets.end())
    {
        bool found = false;
        finders->second.FindVersion(product->mLocalVersion, found);
        BREVONI_LOG(kChannel, ::Brevoni::CLog::kInfo,
                    "Searching for " << inKey.sku << ", Found " << product->mName << "/" << product->mLocalVersion);
    }
    UpdateUninstallerState(*product);
    return *product;
}

void Scanner::Clear()
{
    mProducts.clear();
    mFinderSets.clear();
    mSelf = ProductKey{};
    mFileVersion.clear();
    mMacros.clear();
}

void Scanner::ReadContent(const Tree& inRoot)
{
    try
    {
        mFileVersion = inRoot.get<std::string>("version", "");
        if (const Tree* self = FindChild(inRoot, "self"))
            mSelf = ParseProductIdentity(*self, nullptr);
        if (const Tree* macros = FindChild(inRoot, "macros"))
            for (const auto& [name, macro] : *macros)
                mMacros[name] = macro;

        for (const auto& [unused, entry] : inRoot.get_child("scanner"))
        {
            try
            {
                ParseProduct(entry);
            }
            catch (const boost::property_tree::ptree_error& error)
            {
                BREVONI_LOG(kChannel, ::Brevoni::CLog::kWarning,
                            "Bad scanner definition for product '" << entry.get<std::string>("name", "")
                                                                    << "': " << error.what());
            }
        }
    }
    catch (const boost::property_tree::ptree_error& error)
    {
        BREVONI_LOG(kChannel, ::Brevoni::CLog::kError,
                    "'scanner' node not found in scanner definition file: " << error.what());
    }
}

void Scanner::ParseProduct(const Tree& inEntry)
{
    const std::string macroName = inEntry.get<std::string>("macro", "");
    const Tree* macro = nullptr;
    if (!macroName.empty())
    {
        const auto found = mMacros.find(macroName);
        if (found == mMacros.end())
        {
            BREVONI_LOG(kChannel, ::Brevoni::CLog::kError, "Scanner definition file: Unknown macro " << macroName);
            BREVONI_THROW("Scanner definition file: Unknown macro " + macroName);
        }
        macro = &found->second;
    }

    ProductDefinition product(ParseProductIdentity(inEntry, macro), "", "", "");
    const Tree* name = FindInEntryOrMacro(inEntry, macro, "name");
    if (name == nullptr)
        throw boost::property_tree::ptree_bad_path("No such node", Tree::path_type("name"));
    product.mName = name->data();
    product.mGetResources = ReadGetResources(inEntry, macro);
    product.mLocalVersion = kNotInstalledVersion;
    product.mProperties = MergeProperties(inEntry, macro);
    product.mUninstallers = SplitString(GetProductValue(inEntry, macro, "uninstaller", product), ";", false);
    product.mUninstallerMinVersion = GetProductValue(inEntry, macro, "uninstaller_min_version", product);
    UpdateUninstallerState(product);
    mProducts.push_back(product);

    VersionFinderSet& finders = mFinderSets[product.mKey];
    if (!mPlatform.empty())
        if (const Tree* rules = FindInEntryOrMacro(inEntry, macro, "rules_" + mPlatform))
            ParseRules(*rules, product, finders);
    if (const Tree* rules = FindInEntryOrMacro(inEntry, macro, "rules"))
        ParseRules(*rules, product, finders);
    BREVONI_LOG(kChannel, ::Brevoni::CLog::kInfo,
                finders.Size() << " scan rules to find (" << product.mKey.sku << "," << product.mKey.type << ")");
}

ProductKey Scanner::ParseProductIdentity(const Tree& inEntry, const Tree* inMacro) const
{
    std::optional<long long> id = ReadProductId(inEntry);
    if (!id && inMacro != nullptr)
        id = ReadProductId(*inMacro);
    const Tree* sku = FindInEntryOrMacro(inEntry, inMacro, "sku");
    if (id.has_value() == (sku != nullptr))
        throw boost::property_tree::ptree_error("product requires product_id (int) OR sku (string).");

    ProductKey key;
    key.sku = id ? std::to_string(*id) : sku->data();
    const Tree* type = FindInEntryOrMacro(inEntry, inMacro, "type");
    key.type = type != nullptr ? type->data() : "soft";
    return key;
}

std::string Scanner::GetProductValue(const Tree& inEntry, const Tree* inMacro, const std::string& inKey,
                                     const ProductDefinition& inProduct) const
{
    const Tree* node = FindInEntryOrMacro(inEntry, inMacro, inKey);
    if (node == nullptr || IsEmptyNode(*node))
        return {};
    if (!mPlatform.empty())
        if (const Tree* platformValue = FindChild(*node, mPlatform);
            platformValue != nullptr && !IsEmptyNode(*platformValue))
            node = platformValue;
    return ExpandProductMacros(ExpandPathMacros(node->data()), inProduct);
}

void Scanner::ParseRules(const Tree& inRules, const ProductDefinition& inProduct, VersionFinderSet& ioFinders) const
{
    for (const auto& [unused, rule] : inRules)
        ParseRule(rule, inProduct, ioFinders);
}

void Scanner::ParseRule(const Tree& inRule, const ProductDefinition& inProduct, VersionFinderSet& ioFinders) const
{
    if (inRule.empty())
        return;
    const auto& [key, value] = inRule.front();
    if (key == "file" || key == "json")
    {
        const std::filesystem::path path = ExpandPathMacros(ExpandProductMacros(value.data(), inProduct));
        if (key == "file")
            ioFinders.Add(std::make_unique<FileVersionFinder>(path));
        else
            ioFinders.Add(std::make_unique<JsonVersionFinder>(path));
    }
    else if (key == "regkey")
    {
        std::vector<std::string> items;
        for (const auto& [unused, item] : value)
            items.push_back(item.data());
        if (items.size() != 2 && items.size() != 3)
        {
            BREVONI_LOG(kChannel, ::Brevoni::CLog::kWarning,
                        "Missing a string in RegkeyVersionFinder definition in json '" << key << "'");
            return;
        }
        ioFinders.Add(std::make_unique<RegKeyVersionFinder>(items[0], items[1], items.size() == 3 ? items[2] : ""));
    }
    else
        BREVONI_LOG(kChannel, ::Brevoni::CLog::kWarning, "Could not add Unknown Rule '" << key << "'");
}

void Scanner::SortProducts()
{
    std::stable_sort(mProducts.begin(), mProducts.end(),
                     [](const ProductDefinition& inLeft, const ProductDefinition& inRight)
                     { return inLeft.mKey < inRight.mKey; });
    const auto duplicate =
        std::adjacent_find(mProducts.begin(), mProducts.end(),
                           [](const ProductDefinition& inLeft, const ProductDefinition& inRight)
                           { return inLeft.mKey == inRight.mKey; });
    if (duplicate != mProducts.end())
        BREVONI_LOG(kChannel, ::Brevoni::CLog::kError,
                    "Duplicate product in scanner file! "
                        << "sku: " << duplicate->mKey.sku << " type: " << duplicate->mKey.type);
}
} // namespace Brevoni::UpdateManager
