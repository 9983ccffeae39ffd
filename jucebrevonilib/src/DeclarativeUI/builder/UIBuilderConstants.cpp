#include "DeclarativeUI/builder/UIBuilder.h"

#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"

#include "look/AColour.h"
#include "look/BrevoniImageManager.h"
#include "Preset/IPresetManager.h"

#include "basictools/description/UIBuilderUtils.h"
#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/Resources.h"
#include "basictools/StringTools.h"

#include <algorithm>
#include <chrono>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
namespace
{
constexpr const char* kReservedBlockMacro = "BLOCK_IDX";

bool IgnoreIfExists(const XMLNode* inElement)
{
    const XMLAttribute* ignore = inElement->first_attribute("ignore-if-exists");
    return ignore != nullptr && std::string(ignore->value()) == "1";
}

std::string RequiredValue(const XMLNode* inElement)
{
    const XMLAttribute* value = inElement->first_attribute("value");
    ThrowIfAttributeMissing(value, __FILE__, __LINE__, "value", "");
    return value->value();
}

template <typename Table>
void ThrowOnConflict(const std::string& inName, const Table& inTable, const std::string& inWhat)
{
    std::string conflict;
    if (FindSubstringConflict(inName, inTable, conflict))
        BREVONI_THROW("Conflict in " + inWhat + " names (one is a substring of the other): " + inName + " vs "
                      + conflict + " ");
}

// Inserted only when absent: a value the description set already is kept.
void InsertMacro(ArithmeticExpression::Constants& ioConstants, const std::string& inName, double inValue)
{
    ioConstants.emplace(inName, inValue);
}
} // namespace

void UIBuilder::ResetLayoutMacros()
{
    for (const char* name : {"PW", "PH", "PXB", "PXE", "PYB", "PYE", "FILL"})
        mContext.mNumericConstants[name] = 0.0;
}

void UIBuilder::SetMacros()
{
    ResetLayoutMacros();
    ArithmeticExpression::Constants& constants = mContext.mNumericConstants;
    const IPresetBrowserController* browser = mPresetManager != nullptr && mPresetManager->HasPresetBrowserController()
                                                  ? &mPresetManager->GetPresetBrowserController()
                                                  : nullptr;
    if (mContext.mSlotIndex == 0 && browser != nullptr)
    {
        const std::vector<std::string>& instruments = browser->GetInstrumentList();
        InsertMacro(constants, "INSTRUMENTS_NB", double(instruments.size() + 1));
        InsertMacro(constants, "VARIATIONS_NB", browser->GetNumberOfVariations(instruments));
    }
    InsertMacro(constants, "__HOSTED__", mContext.mHosted ? 1.0 : 0.0);
    InsertMacro(constants, "SOUND_DESIGN_MODE",
                mPresetManager != nullptr && mPresetManager->IsSoundDesignMode() ? 1.0 : 0.0);
}

bool UIBuilder::BuildConstantsAndMacrosNode(XMLNode* inElement, bool inWithMacros)
{
    const auto start = std::chrono::steady_clock::now();
    if (inWithMacros)
        SetMacros();
    for (XMLNode* child = inElement != nullptr ? inElement->first_node() : nullptr; child != nullptr;
         child = child->next_sibling())
    {
        const std::string element = child->name();
        if (element == "xmlfile")
        {
            IncludeConstantsFile(child);
            continue;
        }
        const XMLAttribute* nameAttribute = child->first_attribute("name");
        ThrowIfAttributeMissing(nameAttribute, __FILE__, __LINE__, "name", "");
        const std::string name = nameAttribute->value();
        if (name.empty() || name[0] == '-' || (name[0] >= '0' && name[0] <= '9'))
            BREVONI_THROW("Constants can't begin with a '-' or a number: " + name);
        if (element == "double")
            InsertDoubleConstant(child, name);
        else if (element == "color")
            InsertColourConstant(child, name);
        else if (element == "string")
            InsertStringConstant(child, name);
        else
        {
            BREVONI_LOG("gui", CLog::kError, "[XML] Constants Node not existing " << element << " title = " << name);
            return false;
        }
    }
    mConstantsTime += std::int32_t(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
    return true;
}

void UIBuilder::InsertDoubleConstant(XMLNode* inElement, const std::string& inName)
{
    ArithmeticExpression::Constants& constants = mContext.mNumericConstants;
    if (constants.count(inName) != 0 && IgnoreIfExists(inElement))
        return;
    const double value = inElement->first_attribute("param") != nullptr
                             ? GetDiscreteConstantValue(inElement, inName)
                             : ArithmeticExpression::evaluate(RequiredValue(inElement), constants);
    ThrowOnConflict(inName, constants, "constant");
    constants[inName] = value;
}

void UIBuilder::InsertColourConstant(XMLNode* inElement, const std::string& inName)
{
    ColourConstants& colours = mContext.mColourConstants;
    if (colours.count(inName) != 0 && IgnoreIfExists(inElement))
        return;
    ThrowOnConflict(inName, colours, "color constant");
    colours[inName] = GetColourFromConstantOrValue(mContext, RequiredValue(inElement)).getARGB();
}

void UIBuilder::InsertStringConstant(XMLNode* inElement, const std::string& inName)
{
    ConstantMap& strings = mContext.mStringConstants;
    if (strings.count(inName) != 0 && IgnoreIfExists(inElement))
        return;
    ThrowOnConflict(inName, strings, "constant");
    if (inName.find(kReservedBlockMacro) != std::string::npos
        || std::string(kReservedBlockMacro).find(inName) != std::string::npos)
        BREVONI_THROW("Constant " + inName + " conflicts with macro " + kReservedBlockMacro
                      + " reserved by ParamBlockSelector.");
    if (inName == "__SIZE__")
    {
        SetSizeParameter(inElement, inName);
        return;
    }
    if (inName == "__SKIN__")
    {
        const XMLAttribute* written = inElement->first_attribute("value");
        const std::string value
            = written != nullptr ? std::string(written->value(), written->value_size()) : GetParameterValueText(inElement, inName);
        mContext.mCurrentSkin = value;
        BrevoniImageManager::GetInstance()->SetSkin(value);
        BREVONI_LOG("gui", CLog::kNotice, "[XML] Set Current skin to " << value);
        return;
    }
    const std::string value
        = inElement->first_attribute("param") != nullptr ? GetDiscreteConstantText(inElement, inName) : RequiredValue(inElement);
    strings[inName] = ExpandConstants(value, strings);
}

std::unique_ptr<IParameterController> UIBuilder::CreateConstantController(XMLNode* inElement, const std::string& inName)
{
    const ParametersAttributes record = GetParametersAttributes(*inElement, inName, mContext);
    std::unique_ptr<IParameterController> controller(CreateParameterController(record.mId, nullptr, nullptr));
    if (controller == nullptr)
        BREVONI_THROW("Constant " + inName + " takes its value from a parameter, which this builder cannot read");
    return controller;
}

XMLNode* UIBuilder::SelectDiscreteValueNode(XMLNode* inElement, const std::string& inName)
{
    const std::unique_ptr<IParameterController> controller = CreateConstantController(inElement, inName);
    const std::int32_t count = controller->GetItemCount();
    // The item the current value falls in, as the parameter's own display shows it.
    const std::int32_t index = std::clamp(static_cast<std::int32_t>(controller->GetNormalizedValue() * float(count)), 0,
                                          std::max(count - 1, 0));
    XMLNode* selected = nullptr;
    std::int32_t children = 0;
    for (XMLNode* child = inElement->first_node(); child != nullptr; child = child->next_sibling(), ++children)
    {
        ThrowIfAttributeMissing(GetAttributeNode("val", child, nullptr), __FILE__, __LINE__, "val", "");
        if (children == index)
            selected = child;
    }
    if (children != count || selected == nullptr)
        BREVONI_THROW("Number of values node of constant " + inName + " doesn't match with nb of discrete values of param "
                      + controller->GetParamName() + " : " + std::to_string(children) + " vs " + std::to_string(count)
                      + " ");
    return selected;
}

double UIBuilder::GetDiscreteConstantValue(XMLNode* inElement, const std::string& inName)
{
    const XMLAttribute* value = SelectDiscreteValueNode(inElement, inName)->first_attribute("val");
    return ArithmeticExpression::evaluate(std::string(value->value(), value->value_size()), mContext.mNumericConstants);
}

std::string UIBuilder::GetDiscreteConstantText(XMLNode* inElement, const std::string& inName)
{
    const XMLAttribute* value = SelectDiscreteValueNode(inElement, inName)->first_attribute("val");
    return std::string(value->value(), value->value_size());
}

std::string UIBuilder::GetParameterValueText(XMLNode* inElement, const std::string& inName)
{
    return CreateConstantController(inElement, inName)->GetValueText();
}

void UIBuilder::SetSizeParameter(XMLNode* inElement, const std::string& inName)
{
    const ParametersAttributes record = GetParametersAttributes(*inElement, inName, mContext);
    mContext.mSizeParameter = static_cast<std::int32_t>(record.mId);
    if (mSizeController == nullptr)
        mSizeController.reset(CreateParameterController(record.mId, nullptr, nullptr));
    if (mSizeController == nullptr)
        BREVONI_THROW("Constant " + inName + " takes its value from a parameter, which this builder cannot read");
    mContext.mSizeText = mSizeController->GetValueText();
}

void UIBuilder::IncludeConstantsFile(XMLNode* inElement)
{
    const XMLAttribute* fileName = inElement->first_attribute("filename");
    ThrowIfAttributeMissing(fileName, __FILE__, __LINE__, "filename", "");
    const std::string path = FindDescriptionFile(fileName->value());
    if (path.empty())
        return;
    const FileBeingRead reading(*this, path);
    XMLDocument document;
    std::string text;
    XMLNode* rootNode = ParseXMLFileAndGetRootNode(path, document, text, false);
    CheckRequiredNode(rootNode, __FILE__, __LINE__, "rootnode in file " + path, "");
    if (XMLNode* constants = rootNode->first_node("constants"))
        BuildConstantsAndMacrosNode(constants, false);
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
