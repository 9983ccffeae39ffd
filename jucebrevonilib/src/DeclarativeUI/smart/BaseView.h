#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <memory>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
class ADebugToolbar;
class SmartComponentMover;
class UIBuilder;
class ViewComp;

// Holds a built view on the editor's side; the view's OpenGL context attaches to it.
// The editor's view overrides the rebuild and may pause rendering.
class BaseView : public SmartComponent, public ISmartComponentListener
{
public:
    explicit BaseView(const std::string& inName);
    ~BaseView() override;

    virtual bool KeepRendering() const { return true; }
    virtual void Rebuild() {}
    // Height the debug buttons take above the view; 0 while they are hidden.
    virtual int GetDebugToolbarHeight() const;

    void SetViewRoot(ViewComp* inViewRoot) { mViewRoot = inViewRoot; }
    ViewComp* GetViewRoot() const { return mViewRoot; }

    // The builder of the view; it must outlive the view or be replaced by null first,
    // which takes the layout tools off its components.
    void SetBuilder(UIBuilder* inBuilder);
    UIBuilder* GetBuilder() const { return mBuilder; }
    // The debug toolbar: the layout tools, which listen to every named component of
    // the builder while shown, and the Save and Rebuild buttons.
    void ShowRebuildButtons(bool inShow);
    SmartComponentMover* GetComponentMover() const;
    ADebugToolbar* GetDebugToolbar() const { return mDebugToolbar.get(); }
    void UpdateChildrenBounds() override;
    // Writes the selected component's position into its description file. Failures
    // are logged and answer false: the save runs from a click in the message loop.
    bool SaveSelectedComponentBounds();

    void onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

private:
    // One shot: the rebuild runs after the click that asked for it has returned. A
    // rebuild that fails is logged and the view keeps the panel it has.
    class RebuildHelper : public GuardedTimer
    {
    public:
        explicit RebuildHelper(BaseView& inOwner) : GuardedTimer("Rebuild"), mOwner(inOwner) {}
        void OnTimer() override;

    protected:
        std::string GetTimerOwnerName() const override { return mOwner.getName().toStdString(); }

    private:
        BaseView& mOwner;
    };

    ViewComp* mViewRoot = nullptr;
    UIBuilder* mBuilder = nullptr;
    std::unique_ptr<ADebugToolbar> mDebugToolbar;
    RebuildHelper mRebuildHelper{*this};
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
