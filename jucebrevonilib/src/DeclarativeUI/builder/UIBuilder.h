#pragma once

#include "DeclarativeUI/smart/IParameterControllerGenerator.h"

#include "basictools/description/UIBuildContext.h"

#include "basictools/XMLTools.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
class IMidiLearnManager;
}

namespace Brevoni::JuceBrevoniLib
{
class ColorSelector;
class IPresetManager;
class ParamMidiAssignDialog;
} // namespace Brevoni::JuceBrevoniLib

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
class ISharedElements;
class ISmartComponentListener;
class Signals;
class Slots;
class SmartComponent;

// Turns one UI description file into a tree of smart components under a root its
// owner supplies, builds the file's shared components and actions, and gives every
// named component its after-loading calls. The build state (constants, named
// components and actions, resolutions) lives on for the builder's life, because
// widgets resolve names through it after the build. Message thread only.
// A deep copy of inSource named inName, appended to ioParent when there is one;
// attribute values get inConstants expanded (when there are any). Text is not copied.
XMLNode* CloneNodeWithAliases(XMLDocument& ioDocument, const std::string& inName, XMLNode* ioParent,
                              const XMLNode& inSource, const ConstantMap& inConstants);
// Appends the full path of every included description file ("xmlfile_component")
// under inElement that the resource search finds; one it cannot find is logged.
// Throws CException for an inclusion without a file name.
void CollectIncludedFiles(XMLNode* inElement, std::vector<std::string>& outPaths);

class UIBuilder : public IParameterControllerGenerator
{
public:
    // Throws CException when the MIDI assignment tables do not have the dimensions
    // the builder lays out.
    UIBuilder(IPresetManager* inPresetManager, WrapperLib::IMidiLearnManager* inMidiAssignmentManager,
              SmartComponent* inRootComponent, std::int32_t inSlotIndex);
    ~UIBuilder() override;
    UIBuilder(const UIBuilder&) = delete;
    UIBuilder& operator=(const UIBuilder&) = delete;

    // Never throws past the description parse: any failure while building gives
    // false and GetLastError.
    virtual bool BuildUI(const std::string& inPath, const std::string& inInstrumentName, bool inAddResourcePaths);
    virtual bool BuildCustomSharedComponent(XMLNode* inElement);
    virtual SmartComponent* CreateCustomComponent(XMLNode* inElement, const std::string& inTitle);
    virtual ISmartComponentListener* CreateCustomAction(XMLNode* inElement, const std::string& inTitle);
    virtual std::int32_t GetParamIdFromName(const std::string& inComponentTitle, const std::string& inParamName,
                                            bool& outIsInternal);
    virtual bool BuildLookAndFeelNode(XMLNode* inElement);
    // The base builder knows no parameters: its controllers are null, so a binding
    // that asks one a question throws.
    IParameterController* CreateParameterController(std::uint32_t inParamId, SmartComponent* inOwner,
                                                    IViewControlled* inBinding) override;
    void ChangeParameterId(IParameterController* ioController, std::uint32_t inNewId) override;

    SmartComponent* GetComponent(const std::string& inTitle) const;
    ISmartComponentListener* GetAction(const std::string& inTitle) const;
    // Where the interface's components hang; actions that switch panels search under it.
    SmartComponent* GetRootComponent() const { return mRootComponent; }

    void SetFlags(std::uint32_t inFlags);
    std::uint32_t GetFlags() const { return mFlags; }
    const std::string& GetLastError() const { return mLastError; }
    UIBuildContext& GetContext() { return mContext; }
    // Actions that must know whether a preset is loading get it from here; may be null.
    IPresetManager* GetPresetManager() const { return mPresetManager; }
    // Creators of the component factory hand it to the widgets that take part in MIDI learn.
    WrapperLib::IMidiLearnManager* GetMidiAssignmentManager() const { return mMidiAssignmentManager; }
    std::int32_t GetConstantsTime() const { return mConstantsTime; }
    ColorSelector* GetColorSelector() const { return mColorSelector; }
    // The shared MIDI assignment dialog of the description; null when it has none.
    ParamMidiAssignDialog* GetMidiAssignDialog() const { return mMidiAssignDialog; }
    // The shared elements that make them publish them here while they live.
    void SetColorSelector(ColorSelector* inSelector) { mColorSelector = inSelector; }
    void SetMidiAssignDialog(ParamMidiAssignDialog* inDialog) { mMidiAssignDialog = inDialog; }
    const std::map<std::string, std::int32_t>& GetComponentBuildTimes() const { return mComponentBuildTimes; }

    // Constants and macros.
    bool BuildConstantsAndMacrosNode(XMLNode* inElement, bool inWithMacros);
    void IncludeConstantsFile(XMLNode* inElement);
    // Resolutions and zoom. Reading throws CException for an ill-formed list; the
    // switches log what they cannot do and never throw for a name.
    bool BuildResolutionsNode(XMLNode* inElement);
    virtual void SetResolution(const std::string& inName);
    virtual void UpdateImageSizeFolder();
    virtual void UpdateRootCompSize();
    // One listed size up or down from the scale shown, never up to a size the room the
    // panel was last fitted to cannot hold; false when there is none to go to.
    bool ZoomIn();
    bool ZoomOut();
    // The sizes whose panel that room holds as listed, none when it holds no size: a
    // size larger would put the panel, and the menu that brings it back, off the
    // screen. All of them before the panel was first fitted.
    std::vector<Resolution> GetResolutionsThatFit() const;
    // Whether ZoomIn and ZoomOut have a size to go to.
    bool CanZoomIn() const;
    bool CanZoomOut() const;
    // The percentage the panel is drawn at: its size's, scaled down to its room; 0
    // while the current size is not in the list.
    float GetShownPercentage() const;
    // The editor's shortcuts: show the "AboutPanel", focus the "searchbar". A panel
    // without them logs and stays as it is.
    void OpenAboutBox();
    void FocusSearchBar();
    // Escape: closes what lies over the pages of the "Sound Store"; the page that stays
    // open, null without a store.
    SmartComponent* CloseSoundStoreOverlays();
    // The resolution an editor opens at on a display of that size (its frame taken
    // off), which becomes the panel's room: with inPreferSizeParameter the size
    // parameter's entry, else the largest entry that fits (the first when none does)
    // but never one below the size parameter's own. An entry the room cannot hold is
    // shown scaled down to it (see ShrinkToFit). An entry chosen for the display is
    // only shown: the size parameter keeps the user's choice.
    void SelectResolutionForDisplay(int inWidth, int inHeight, float inDisplayScale,
                                    bool inPreferSizeParameter = true);
    // Takes the resolution the description's size parameter stands on, unless that
    // item was taken already (shown, or chosen for the display); false when the
    // description names none.
    bool ApplySizeParameter();
    // The room the panel has is now inWidth x inHeight: the current size is shown as
    // listed where the room holds it, else scaled down, in its own proportions, to the
    // largest scale that fits. The current size and the size parameter stay as they
    // are, so that a room large enough gets the listed size back; the switches that
    // follow fit the same room.
    void ShrinkToFit(int inWidth, int inHeight);
    bool IsShrunk() const { return mShrink < 1.0f; }
    std::vector<Resolution> GetResolutions() const;
    // Saved bounds, used-name record and listener switch for the layout tools.
    // Saving throws CException for an unreadable or unwritable description file.
    bool SaveComponentBoundsInFile(SmartComponent* inComponent, const std::string& inPath);
    void RecordUsedComponents();
    void SetListenerForAllComponents(ISmartComponentListener* inListener);
    const std::string& GetDescriptionPath() const { return mDescriptionPath; }
    // Styles and included description files.
    bool BuildPredefinedStylesNode(XMLNode* inElement);
    void DefinePredefinedStyle(XMLNode* inElement);
    void IncludeStylesFile(XMLNode* inElement);
    void BuildStylesArray(XMLNode* inElement);
    void BuildStylesLoop(XMLNode* inElement);
    void RemoveIncludedStyles(XMLNode* inElement);
    bool BuildSharedComponentsNode(XMLNode* inElement);
    void BuildXMLFileComponentNode(SmartComponent* inParent, std::int32_t inDepth, XMLNode* inElement);
    // Component nodes.
    bool BuildComponentsNode(XMLNode* inElement, SmartComponent* inParent, std::int32_t inDepth);
    void BuildComponentNode(XMLNode* inElement, SmartComponent* inParent, std::int32_t inDepth);
    void AddComponentToParent(SmartComponent* inParent, SmartComponent* inChild, XMLNode* inElement);
    void ResetLayoutMacros();
    // Actions and connections.
    virtual bool BuildActionsNode(XMLNode* inElement);
    bool Connect(XMLNode* inElement);
    bool MultiConnect(XMLNode* inElement);
    // The named component an attribute names; null for an absent optional attribute.
    // Throws CException for a missing required attribute or an unknown name.
    SmartComponent* GetWidgetFromAttribute(const XMLAttribute* inAttribute, const std::string& inAttributeName,
                                           const std::string& inElementName, bool inRequired) const;
    // A source or destination of a connection: the named component, else the named
    // action when it has signals (or slots).
    Signals* FindSignals(const std::string& inName) const;
    Slots* FindSlots(const std::string& inName) const;
    // The instrument that a slot view builds with the older forms of a few elements;
    // empty for none.
    void SetSiblingProductName(const std::string& inName) { mSiblingProductName = inName; }
    // Whether this build is a slot view of that instrument, whose few elements take
    // their older forms.
    bool BuildsSiblingSlotView() const { return mContext.mSlotIndex != 0 && IsSiblingProduct(); }
    const std::map<std::string, std::int32_t>& GetActionBuildTimes() const { return mActionBuildTimes; }

protected:
    // The component factory: selects the creator by the hash of the element name,
    // then asks CreateCustomComponent; null for a name nobody knows. Clears
    // ioBuildChildren for widgets that read their own children.
    virtual SmartComponent* CreateComponent(XMLNode* inElement, const std::string& inElementName,
                                            const std::string& inTitle, bool& ioBuildChildren);
    // The action factory: selects the creator by the hash of the element name, then
    // asks CreateCustomAction; null for a name nobody knows.
    virtual ISmartComponentListener* CreateAction(XMLNode* inElement, const std::string& inElementName,
                                                  const std::string& inTitle);

    // The scale of the display that shows the root component's top-left corner.
    virtual float GetRootDisplayScale() const;

private:
    // A file read for the build, kept until the build ends because styles and
    // copies point into it.
    struct IncludedDocument
    {
        std::string mText;
        XMLDocument mDocument;
    };

    bool BuildRootNode(XMLNode* inRootNode);
    void BuildActionChild(XMLNode* inChild);
    bool IsSiblingProduct() const { return !mSiblingProductName.empty() && mInstrumentName == mSiblingProductName; }
    void SetMacros();
    void AddResourcePaths(const std::string& inPath, const std::string& inInstrumentName);
    void RunAfterLoadingCalls();
    void ReportTimes() const;
    void EndBuild();
    IncludedDocument& ReadIncludedFile(const std::string& inPath);
    // The full path of a description file found in the resources; empty when none is.
    static std::string FindDescriptionFile(const std::string& inFileName);
    // Marks a file as being read while it lives; refuses a file already being read
    // further up, whose inclusion would recurse until the stack overflows.
    class FileBeingRead
    {
    public:
        FileBeingRead(UIBuilder& ioBuilder, const std::string& inPath);
        ~FileBeingRead();
        FileBeingRead(const FileBeingRead&) = delete;
        FileBeingRead& operator=(const FileBeingRead&) = delete;

    private:
        std::set<std::string>& mFiles;
        std::string mPath;
    };
    void InsertDoubleConstant(XMLNode* inElement, const std::string& inName);
    void InsertColourConstant(XMLNode* inElement, const std::string& inName);
    void InsertStringConstant(XMLNode* inElement, const std::string& inName);
    // Constants taken from a parameter, read once through a temporary controller.
    std::unique_ptr<IParameterController> CreateConstantController(XMLNode* inElement, const std::string& inName);
    XMLNode* SelectDiscreteValueNode(XMLNode* inElement, const std::string& inName);
    double GetDiscreteConstantValue(XMLNode* inElement, const std::string& inName);
    std::string GetDiscreteConstantText(XMLNode* inElement, const std::string& inName);
    std::string GetParameterValueText(XMLNode* inElement, const std::string& inName);
    void SetSizeParameter(XMLNode* inElement, const std::string& inName);
    // Whether one of the rooms' parts knows the shared element, which is then built.
    bool BuildPartSharedElement(XMLNode& inElement);
    void CheckSizeParameterItems();
    // Created on first need, kept for the builder's life. Throws CException when the
    // builder cannot read the parameter.
    IParameterController& GetSizeController();
    // The list size when the current resolution is not in the list.
    std::size_t CurrentResolutionPosition() const;
    // The root at the entry's size times mShrink, and the scale that goes with it.
    void SizeRoot(const Resolution& inEntry, std::int32_t inPercentage);
    // Below 1 where the room is smaller than the entry; 1 while no room is known.
    float ShrinkForRoom(const Resolution& inEntry) const;
    bool FitsRoom(const Resolution& inEntry) const;
    // The entry a zoom in or out goes to; the list size when there is none.
    std::size_t ZoomTarget(bool inLarger) const;
    std::size_t SizeParameterItem();
    bool SaveBoundsInFile(SmartComponent* inComponent, const std::string& inPath, std::set<std::string>& ioVisited);

    std::uint32_t mFlags = 0;
    std::string mDescriptionPath;
    std::string mInstrumentName;
    std::string mSiblingProductName;
    std::string mLastError;
    SmartComponent* mRootComponent;
    UIBuildContext mContext;
    std::map<std::string, std::int32_t> mComponentBuildTimes;
    std::map<std::string, std::int32_t> mActionBuildTimes;
    std::int32_t mConstantsTime = 0;
    std::vector<std::unique_ptr<IncludedDocument>> mIncludedDocuments;
    // The copies that repeated styles are built from. They live in a document of
    // their own until the build ends, so that a repetition inside a copy has a
    // document to copy into as well.
    XMLDocument mStyleCopies;
    std::set<std::string> mFilesBeingRead;
    IPresetManager* mPresetManager;
    WrapperLib::IMidiLearnManager* mMidiAssignmentManager;
    std::unique_ptr<IParameterController> mSizeController;
    bool mSwitchingResolution = false;
    // While set, a switch leaves the size parameter as it is: the size fitted to a
    // display is not the user's choice.
    bool mFittingToDisplay = false;
    // The shown size was fitted to a display rather than taken from the parameter.
    bool mShowsFittedSize = false;
    // The size parameter's item the shown resolution answers; none yet at the start.
    std::size_t mSizeItemTaken = static_cast<std::size_t>(-1);
    // Below 1 while the shown size is the current one scaled down to its room.
    float mShrink = 1.0f;
    // The space the panel was last fitted to; 0 until the first fit.
    int mRoomWidth = 0;
    int mRoomHeight = 0;
    ColorSelector* mColorSelector = nullptr;
    // A hidden child of the root while it lives.
    ParamMidiAssignDialog* mMidiAssignDialog = nullptr;
    // The rooms' parts for the shared elements, the help displays among them; they
    // outlive no component they watch.
    std::vector<std::unique_ptr<ISharedElements>> mSharedElements;
    ISmartComponentListener* mGlobalListener = nullptr;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
