#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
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
    virtual int GetDebugToolbarHeight() const { return 0; }

    void SetViewRoot(ViewComp* inViewRoot) { mViewRoot = inViewRoot; }
    ViewComp* GetViewRoot() const { return mViewRoot; }

    void onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

private:
    // One shot: the rebuild runs after the click that asked for it has returned.
    class RebuildHelper : public juce::Timer
    {
    public:
        explicit RebuildHelper(BaseView& inOwner) : mOwner(inOwner) {}
        void timerCallback() override;

    private:
        BaseView& mOwner;
    };

    ViewComp* mViewRoot = nullptr;
    RebuildHelper mRebuildHelper{*this};
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
