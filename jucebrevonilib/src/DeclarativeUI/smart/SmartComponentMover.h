#pragma once

#include "DeclarativeUI/builder/ComponentAttributeEditor.h"
#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
// The layout tools of a running panel: Alt-click selects a component, Alt-drag and
// the arrow keys move it inside its parent, and the panel's fields show its title
// and bounds and take typed bounds. Listens to every named component while the
// tools are on (UIBuilder::SetListenerForAllComponents). Message thread only.
class SmartComponentMover : public ISmartComponentListener,
                            public SmartComponent,
                            public juce::TextEditor::Listener
{
public:
    explicit SmartComponentMover(const std::string& inName);
    ~SmartComponentMover() override;

    // ISmartComponentListener
    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}
    void OnComponentMouseDown(SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentMouseDrag(SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentDeleted(SmartComponent* inComponent) override;

    // juce::Component
    bool keyPressed(const juce::KeyPress& inKey) override;
    // juce::TextEditor::Listener
    void textEditorReturnKeyPressed(juce::TextEditor& inEditor) override;

    SmartComponent* GetSelectedComponent() const { return mSelected.getComponent(); }
    ComponentAttributeEditor& GetEditor(std::size_t inIndex) { return *mEditors.at(inIndex); }

private:
    enum Field : std::size_t
    {
        kTitle,
        kX,
        kY,
        kWidth,
        kHeight,
        kFieldCount
    };

    void Select(SmartComponent* inComponent);
    void ClearSelection();
    void MoveSelection(int inX, int inY);
    void ApplyTypedBounds();
    void UpdateEditors();

    juce::Component::SafePointer<SmartComponent> mSelected;
    std::int32_t mSavedX = 0;
    std::int32_t mSavedY = 0;
    std::array<std::unique_ptr<ComponentAttributeEditor>, kFieldCount> mEditors;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
