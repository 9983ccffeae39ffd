#pragma once

#include "look/ADrawable.h"
#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"

#include "basictools/description/UIBuildContext.h"

#include "basictools/XMLTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
class IRegisterSignalSlotListener;
class ViewCompImageCache;

// How a parent re-places a child when it is resized.
enum PositionMode : std::int32_t
{
    kPositionFixed = 0,
    kPositionProportional = 1,
    // Absolute bounds times the view cache's scale.
    kPositionScaled = 2,
    // Half the absolute bounds times the view cache's view scale.
    kPositionViewScale = 3
};

// The base of every component a UI description builds: a drawn look with extra
// drawables, named smart children re-placed on resize, named images, built-in signals
// and slots that descriptions wire without code, and observers of its events.
class SmartComponent : public juce::Component, public ADrawable, public Slots, public Signals
{
public:
    struct ChildEntry
    {
        std::string mName;
        std::unique_ptr<SmartComponent> mChild;
        std::array<double, 4> mProportional{};
        std::array<double, 4> mAbsolute{};
    };

    struct NamedImage
    {
        std::string mKey;
        std::string mPath;
    };

    explicit SmartComponent(const std::string& inName);
    ~SmartComponent() override;

    // juce::Component
    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    void setVisible(bool inVisible) override;
    void enablementChanged() override;
    void paint(juce::Graphics& inGraphics) override;
    void paintOverChildren(juce::Graphics& inGraphics) override;
    void resized() override;
    void moved() override;
    // Called before the frame that shows the view is painted: takes the snapshots that
    // animations asked for.
    virtual void RefreshSnapshotBeforeOpenGLPaint();

    virtual void UpdateAfterChildrenLoading() {}
    virtual void InitAfterAllGUILoaded(SmartComponent* /*inRoot*/) {}
    virtual void InitAsynchronouslyAtTheEnd() {}
    virtual void PaintComponent(juce::Graphics& inGraphics);
    virtual void DrawOverlay(juce::Graphics& inGraphics);
    virtual void RenderOpenGL() {}
    // The view's OpenGL pass over this subtree; the offset is this component's
    // position from the view root, in pixels.
    virtual void RenderOpenGLChildren(int inOffsetX, int inOffsetY);
    virtual void NewOpenGLContextCreated();
    virtual void OpenGLContextClosing();
    virtual bool IsOpenGLRendered() const { return mOpenGLRendered; }
    virtual void InheritViewImageCache();
    virtual void RegisterWithViewImageCache();
    virtual void ResizeDrawables();
    virtual void UpdateChildrenBounds();
    virtual void UpdateChildrenAfterResolution();
    virtual void SetSkin(const std::string& inSkin) override;
    virtual void ReloadSkin();
    virtual void SetSize(int inWidth, int inHeight);
    virtual void SetHeight(int inHeight);
    virtual void SetWidth(int inWidth);
    virtual int GetSpaceBelowOnScreen() const;
    virtual double GetScale() const;
    virtual juce::Rectangle<int> GetScaledBounds() const;
    virtual void UpdateOnColorChanged() {}
    virtual void SwitchToVisible(const std::string& inText);
    virtual void SwitchToNotVisible(const std::string& inText);
    virtual void SetVisibleFromValue(int inValue);
    virtual void SetNotVisibleFromValue(int inValue);
    virtual juce::Colour GetHoverColour() const { return mHoverColour; }
    virtual void SetUrl(const std::string& inUrl);
    virtual bool GetShouldSaveBounds() const { return mShouldSaveBounds; }
    virtual void SetShouldSaveBounds(bool inSave) { mShouldSaveBounds = inSave; }
    virtual void NotifyShowingChanged(bool inShowing);
    virtual void SetAlpha(float inAlpha, bool inRecursive);
    virtual bool IsHovered() const;
    virtual bool HasOpenGLRenderedChild() const;
    virtual void SetImage(const std::string& inKey);

    // Signals and Slots
    bool RegisterSignalByName(const std::string& inName) override;
    bool RegisterSlotByName(const std::string& inName) override;
    // ADrawable
    void SetText(const std::string& inText) override;
    void SetTextColour(juce::Colour inColour) override;

    // Records a child the caller has already added as a JUCE child; takes ownership.
    void AddChild(SmartComponent* inChild);
    // Ownership passes to the caller; the JUCE child relation is left to it.
    SmartComponent* RemoveChild(const std::string& inName);
    SmartComponent* GetChild(const std::string& inName, bool inRecursive) const;
    void SetChildRelativeBounds(SmartComponent* inChild, int inX, int inY, int inWidth, int inHeight);
    SmartComponent* GetParentSmartComponent() const;
    const std::vector<ChildEntry>& GetChildren() const { return mChildren; }
    const std::string& GetLastChildName() const { return mLastChildName; }

    void AddListener(ISmartComponentListener* inListener);
    void RemoveListener(ISmartComponentListener* inListener);
    void AddDrawable(std::unique_ptr<IDrawable> inDrawable);
    const std::vector<std::unique_ptr<IDrawable>>& GetExtraDrawables() const { return mExtraDrawables; }
    void SetBoundsAndRemember(juce::Rectangle<int> inBounds);
    juce::Rectangle<int> GetDescribedBounds() const { return mDescribedBounds; }
    void SetExcludedRegion(float inX, float inY, float inWidth, float inHeight);
    juce::Rectangle<float> GetExcludedRegion() const { return mExcludedRegion; }
    void SetHoverColour(juce::Colour inColour);
    juce::Colour GetForegroundColour() const { return mForegroundColour; }
    void SetForegroundColour(juce::Colour inColour) { mForegroundColour = inColour; }
    void SetForegroundGradient(bool inGradient) { mForegroundGradient = inGradient; }
    std::string DescribePosition(int inX, int inY) const;

    std::int32_t GetPositionMode() const { return mPositionMode; }
    void SetPositionMode(std::int32_t inMode) { mPositionMode = inMode; }
    void SetViewImageCache(ViewCompImageCache* inCache) { mViewImageCache = inCache; }
    ViewCompImageCache* GetViewImageCache() const { return mViewImageCache; }
    void SetSignalSlotDelegate(IRegisterSignalSlotListener* inDelegate) { mViewControlled = inDelegate; }
    void SetHighlighted(bool inHighlighted) { mHighlighted = inHighlighted; }
    bool IsHighlighted() const { return mHighlighted; }
    void SetDebugFlags(std::uint32_t inFlags) { mDebugFlags = inFlags; }
    bool GetRequestedVisible() const { return mRequestedVisible; }
    juce::Point<int> GetPopupPosition() const { return mPopupPosition; }
    bool IsAlphaHitTestOff() const { return mAlphaHitTestOff; }
    float GetAlphaHitTestThreshold() const { return mAlphaHitTestThreshold; }
    bool GetCheckBounds() const { return mCheckBounds; }
    bool IsEnabledWithAncestors() const;
    void SetForcedHover(bool inForced) { mForcedHover = inForced; }

    // Named images.
    bool AddImage(const std::string& inKey, const std::string& inPath, bool inWarnIfMissing);
    bool AddImageStrip(const std::string& inKey, const std::string& inPath);
    bool HasNamedImages(const std::string& inKey) const;
    juce::Image* GetImage(const std::string& inKey);
    bool LoadImageSize(const std::string& inKey, std::int32_t& outWidth, std::int32_t& outHeight);
    bool LoadIndexedImageSize(const std::string& inKey, int inIndex, std::int32_t& outWidth, std::int32_t& outHeight);
    juce::Image GetImageStripFrame(const std::string& inKey, int inFrame);
    std::string GetBackgroundImagePath() const;
    // Forgets the image registered under the key; nothing when there is none.
    void RemoveImage(const std::string& inKey);
    void SetComponentImage(const juce::Image& inImage) { mComponentImage = inImage; }

    // Snapshots: animations move a whole subtree as one picture, with what its
    // OpenGL-rendered children draw when taken inside a frame of the view's context.
    juce::Image GetCreateSnapshot();
    // The area (local coordinates) drawn into the same area of inTarget, scaled by
    // the display's scale; the rest of inTarget is left alone.
    void CreateSnapshotImage(juce::Image& ioTarget, juce::Rectangle<int> inArea);
    void SetUseSnapshot(bool inUse, bool inRefresh);
    bool IsUsingSnapshot() const { return mUseSnapshot; }

    // The height the text needs, remembered by the parent for later re-layouts.
    void FitHeightToText();

    // Reads the attributes every element of a description may carry. Throws CException.
    void GetSmartComponentAttribute(const XMLNode* inNode, Brevoni::UIBuildContext& ioContext);
    static std::unique_ptr<IDrawable> CopyDrawable(const IDrawable* inDrawable);
    // "0", "1", or a numeric constant (or text naming one) read as a flag.
    static bool GetBoolOrConstantAttribute(const XMLAttribute* inAttribute, const std::string& inNodeName,
                                           const Brevoni::UIBuildContext& inContext);

protected:
    // The built-in text signals, for widgets that store their text before telling it.
    void FireTextChanged(const std::string& inText);
    // One child's OpenGL pass inside its own viewport of the view; the position is the
    // child's from the view root, in pixels.
    void RenderOpenGLChild(SmartComponent& ioChild, int inX, int inY);

    template <typename Signature, typename... Args>
    void Fire(std::size_t inIndex, Args&&... inArgs)
    {
        if (auto* signal = static_cast<boost::signals2::signal<Signature>*>(mSignals[inIndex].get()))
            (*signal)(std::forward<Args>(inArgs)...);
    }

    bool mHighlighted = false;
    juce::Rectangle<float> mExcludedRegion;
    juce::Rectangle<int> mDescribedBounds;
    bool mUseSnapshot = false;
    bool mRefreshSnapshot = false;
    bool mAncestorUsesSnapshot = false;
    juce::Image mSnapshotImage;
    juce::Image mComponentImage;
    juce::Colour mDisabledVeilColour{0xD4555555u};
    juce::Colour mDisabledBackgroundColour{kUnsetColour};
    juce::Colour mForegroundColour{kUnsetColour};
    juce::Colour mHoverColour;
    juce::Colour mDisabledTextColour{kUnsetColour};
    juce::Colour mEnabledTextColour{kUnsetColour};
    bool mBackgroundGradient = false;
    bool mForegroundGradient = false;
    std::string mUrl;
    bool mCheckBounds = true;
    bool mShouldSaveBounds = true;
    bool mOpenGLRendered = false;
    bool mForcedHover = false;
    bool mRequestedVisible = true;
    bool mAlphaHitTestOff = false;
    float mAlphaHitTestThreshold = 64.0f / 255.0f;
    std::unique_ptr<juce::DropShadowEffect> mDropShadow;
    bool mEllipsize = false;
    bool mRoundedImageCorners = false;
    bool mFitHeightToText = false;
    juce::Point<int> mPopupPosition{INT_MAX, INT_MAX};
    std::vector<NamedImage> mNamedImages;
    std::vector<std::unique_ptr<IDrawable>> mExtraDrawables;
    bool mClickOnMouseDown = false;
    std::set<ISmartComponentListener*> mListeners;
    IRegisterSignalSlotListener* mViewControlled = nullptr;
    std::vector<ChildEntry> mChildren;
    ViewCompImageCache* mViewImageCache = nullptr;
    std::int32_t mPositionMode = kPositionProportional;
    std::string mLastChildName;
    std::array<std::shared_ptr<void>, 16> mSignals;
    std::uint32_t mDebugFlags = 0;

private:
    class AttributeReader;

    // Walks a copy, so that a listener may remove itself (or another) in its own call;
    // one removed meanwhile is not called.
    template <typename Callback>
    void ForEachListener(Callback&& inCallback)
    {
        if (mListeners.empty())
            return;
        const std::vector<ISmartComponentListener*> listeners(mListeners.begin(), mListeners.end());
        for (ISmartComponentListener* listener : listeners)
            if (mListeners.count(listener) > 0)
                inCallback(*listener);
    }
    SmartComponent* FindChild(const std::string& inName, bool inRecursive) const;
    void ApplyTextColourForEnablement();
    void UpdateAncestorUsesSnapshot();
    float GetDisplayScale() const;
    // ioGraphics has its origin at inArea's top left (local coordinates).
    void RenderOpenGLIntoSnapshot(juce::Graphics& ioGraphics, juce::Rectangle<int> inArea);
    void PaintBackgroundImage(juce::Graphics& inGraphics, bool inHovered);
    void LogMouse(const char* inWhat, const juce::MouseEvent& inEvent, int inLevel) const;
    void RegisterBuiltInSlot(const std::string& inName, int inIndex);
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
