#include "widgets/files/FileDropTarget.h"

#include "look/AColour.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/description/UIBuilderUtils.h"

#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr std::regex::flag_type kPatternFlags = std::regex::ECMAScript | std::regex::icase;

std::regex Compile(const std::string& inPattern, const std::string& inKind, const std::string& inGiven)
{
    try
    {
        return std::regex(inPattern, kPatternFlags);
    }
    catch (const std::regex_error& inError)
    {
        BREVONI_THROW("Bad " + inKind + " in filedroptarget: \"" + inGiven + "\" : " + inError.what());
    }
}
} // namespace

FileDropTargetAttributes FileDropTargetAttributes::Read(const XMLNode& inElement, const UIBuildContext& inContext)
{
    const XMLNode* style = GetPredefinedStyleNode(inElement.first_attribute("predefined-style"),
                                                  inContext.mPredefinedStyles, inContext.mStringConstants);
    const auto flag = [&](const char* inName, bool inDefault) {
        return GetBoolAttributeOrDefault(inName, &inElement, style, inDefault, inContext);
    };
    const auto text = [&](const char* inName) {
        return GetStringAttributeOrDefault(inName, &inElement, style, "", inContext.mStringConstants);
    };
    FileDropTargetAttributes attributes;
    attributes.mAcceptFile = flag("accept-file", true);
    attributes.mAcceptFolder = flag("accept-folder", false);
    attributes.mAcceptMultiple = flag("accept-multiple", false);
    attributes.mUseBackgroundColour = flag("use-bg-color", false);
    const std::string wildcard = text("wildcard");
    const std::string regex = text("regex");
    if (!wildcard.empty() && !regex.empty())
        BREVONI_THROW("filedroptarget: pattern and regex are mutually exclusive.");
    if (!wildcard.empty())
        attributes.mPattern = Compile(WildcardToRegex(wildcard), "wildcard", wildcard);
    else if (!regex.empty())
        attributes.mPattern = Compile(regex, "regex", regex);
    attributes.mHasPattern = !wildcard.empty() || !regex.empty();
    attributes.mDragColour
        = GetColourAttributeOrDefault("fg-color-drag", &inElement, style, attributes.mDragColour, inContext);
    attributes.mDragText = text("drag-text");
    return attributes;
}

std::string FileDropTargetAttributes::WildcardToRegex(const std::string& inWildcard)
{
    constexpr std::string_view kSpecial = "\\^.$()[]*+?/;";
    std::string regex;
    for (const char character : inWildcard)
    {
        if (kSpecial.find(character) == std::string_view::npos)
            regex += character;
        else if (character == ';')
            regex += '|';
        else if (character == '*')
            regex += ".*";
        else if (character == '?')
            regex += '.';
        else
        {
            regex += '\\';
            regex += character;
        }
    }
    return regex;
}

FileDropTarget::FileDropTarget(const std::string& inName, FileDropTargetAttributes inAttributes)
    : SmartComponentOver(inName), FileDropTargetAttributes(std::move(inAttributes))
{
    RegisterSignal("FileDropped", &mFileDropped);
    RegisterSignal("FileDroppedCoords", &mFileDroppedCoords);
    RegisterSignal("FileDroppedVoid", &mFileDroppedVoid);
    RegisterSignal("MultipleFilesDropped", &mMultipleFilesDropped);
}

FileDropTarget::~FileDropTarget() = default;

void FileDropTarget::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("filedroptarget", [](DeclarativeUI::ComponentCreation& ioCreation) -> DeclarativeUI::SmartComponent* {
        return new FileDropTarget(ioCreation.mTitle,
                                  FileDropTargetAttributes::Read(ioCreation.mElement, ioCreation.mBuilder.GetContext()));
    });
}

void FileDropTarget::UpdateAfterChildrenLoading()
{
    SmartComponentOver::UpdateAfterChildrenLoading();
    mSavedColour = mUseBackgroundColour ? GetBackgroundColour() : GetForegroundColour();
    mSavedText = GetText();
}

bool FileDropTarget::Accepts(const std::string& inPath) const
{
    std::error_code error;
    const std::filesystem::file_type type = std::filesystem::status(inPath, error).type();
    if (error)
        return false;
    const bool isFile = type == std::filesystem::file_type::regular;
    const bool isFolder = type == std::filesystem::file_type::directory;
    if (!(isFile && mAcceptFile) && !(isFolder && mAcceptFolder))
        return false;
    return !isFile || !mHasPattern || std::regex_match(inPath, mPattern);
}

bool FileDropTarget::isInterestedInFileDrag(const juce::StringArray& inFiles)
{
    if (isCurrentlyBlockedByAnotherModalComponent() || (!mAcceptFile && !mAcceptFolder))
        return false;
    if (inFiles.size() > 1 && !mAcceptMultiple)
        return false;
    for (const juce::String& file : inFiles)
        if (!Accepts(file.toStdString()))
            return false;
    return true;
}

void FileDropTarget::ShowLook(juce::Colour inColour, const std::string& inText)
{
    if (mUseBackgroundColour)
        SetBackgroundColour(inColour);
    else
        SetForegroundColour(inColour);
    SetText(inText);
    repaint();
}

void FileDropTarget::fileDragEnter(const juce::StringArray& /*inFiles*/, int /*inX*/, int /*inY*/)
{
    ShowLook(mDragColour, mDragText);
}

void FileDropTarget::fileDragExit(const juce::StringArray& /*inFiles*/)
{
    ShowLook(mSavedColour, mSavedText);
}

void FileDropTarget::filesDropped(const juce::StringArray& inFiles, int inX, int inY)
{
    ShowLook(mSavedColour, mSavedText);
    std::string joined;
    for (int index = 0; index < inFiles.size(); ++index)
    {
        const std::string path = inFiles[index].toStdString();
        mFileDropped(path);
        mFileDroppedCoords(path, inX, inY);
        joined += (index == 0 ? "" : ";") + path;
    }
    mFileDroppedVoid();
    mMultipleFilesDropped(joined);
}
} // namespace Brevoni::JuceBrevoniLib
