#pragma once

#include "DeclarativeUI/smart/SmartComponentOver.h"

#include "basictools/description/UIBuildContext.h"

#include <boost/signals2/signal.hpp>
#include <juce_gui_basics/juce_gui_basics.h>

#include <regex>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}

// What a drop area accepts and how it looks while an accepted drag is over it.
struct FileDropTargetAttributes
{
    bool mAcceptFile = true;
    bool mAcceptFolder = false;
    bool mAcceptMultiple = false;
    // The drag colour replaces the background instead of the foreground.
    bool mUseBackgroundColour = false;
    // Matched, case-blind, against a file's whole path.
    std::regex mPattern;
    bool mHasPattern = false;
    juce::Colour mDragColour{0x00000000u};
    std::string mDragText;

    // Element first, then its predefined style. Throws CException when both a
    // wildcard and a regular expression are given, or when the pattern does not compile.
    static FileDropTargetAttributes Read(const XMLNode& inElement, const UIBuildContext& inContext);
    // "*.wav;*.aif" reads ".*\.wav|.*\.aif": ';' separates alternatives, '*' and '?'
    // are wildcards and every other special character is taken literally.
    static std::string WildcardToRegex(const std::string& inWildcard);
};

// An area of the panel that takes files or folders dragged from the desktop (element
// "filedroptarget"). While an accepted drag is over it, it shows the drag colour and
// text; a drop announces every path ("FileDropped", "FileDroppedCoords"), then the drop
// itself ("FileDroppedVoid") and all paths joined by ';' ("MultipleFilesDropped").
// Devices, pipes and sockets are never accepted. Message thread only.
class FileDropTarget : public DeclarativeUI::SmartComponentOver,
                       public FileDropTargetAttributes,
                       public juce::FileDragAndDropTarget
{
public:
    FileDropTarget(const std::string& inName, FileDropTargetAttributes inAttributes);
    ~FileDropTarget() override;

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    void UpdateAfterChildrenLoading() override;
    bool isInterestedInFileDrag(const juce::StringArray& inFiles) override;
    void fileDragEnter(const juce::StringArray& inFiles, int inX, int inY) override;
    void fileDragMove(const juce::StringArray& /*inFiles*/, int /*inX*/, int /*inY*/) override {}
    void fileDragExit(const juce::StringArray& inFiles) override;
    void filesDropped(const juce::StringArray& inFiles, int inX, int inY) override;

    // Whether one dragged item may be dropped here.
    bool Accepts(const std::string& inPath) const;

private:
    void ShowLook(juce::Colour inColour, const std::string& inText);

    juce::Colour mSavedColour{0x00000000u};
    std::string mSavedText;
    boost::signals2::signal<void(const std::string&)> mFileDropped;
    boost::signals2::signal<void(const std::string&, int, int)> mFileDroppedCoords;
    boost::signals2::signal<void()> mFileDroppedVoid;
    boost::signals2::signal<void(const std::string&)> mMultipleFilesDropped;
};
} // namespace Brevoni::JuceBrevoniLib
