#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "widgets/help/MessageManager.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// The help display whose texts come from the processor: while a control is hovered,
// the index of its engine parameter is written into a request parameter, and the
// processor answers with the value's display text in a data parameter. An answer
// ending with "@" is continued by the next one; one that is a plain number is shown
// with at most four significant digits. An answer that stays the same while the value
// does is kept by the parameter, for what the host reads of that value. Message
// thread only.
class MessageManagerControlled : public MessageManager,
                                 public DeclarativeUI::IViewControlled,
                                 private DeclarativeUI::GuardedTimer
{
public:
    static constexpr int kRequestPeriodMs = 20;
    static constexpr char kContinuationMark = '@';
    static constexpr const char* kWaitingText = "waitingforengine";

    // Entry 0 is the request parameter, entry 1 the answer. Throws CException.
    MessageManagerControlled(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                             const ParamIds& inIds);
    ~MessageManagerControlled() override;

    // Throws CException for an element without the two parameters.
    static std::unique_ptr<MessageManager> Create(XMLNode& inNode, const std::string& inTitle,
                                                  DeclarativeUI::UIBuilder& ioBuilder);

    // The binding under the mouse, or null when the mouse left it.
    void ParamHovered(DeclarativeUI::IViewControlled* inBinding);
    // The hovered binding's value moved: before the processor's first answer, the tag
    // follows it as the panel knows it.
    void HoveredValueChanged();
    // Whether the processor has a text for the binding's parameter: a control without
    // an engine parameter, and a list whose items name its values, show their own.
    static bool AsksTheProcessor(DeclarativeUI::IViewControlled& inBinding);
    // A text that is a number, with at most four significant digits; any other as it is.
    static std::string ShortNumber(const std::string& inText);
    void ParamChanged(std::uint32_t inId) override;
    void ShowNotification(const std::string& inText) override;
    void ShowPopup(const DeclarativeUI::ParamDisplayInfos& inRecords) override;

    const std::string& GetCurrentText() const { return mCurrentText; }
    // Whether a hovered control's text is asked for.
    bool IsAsking() const { return mCurrentParamId != DeclarativeUI::kNoParamId; }
    // Owners and tests tick it by hand too, through the guard.
    using DeclarativeUI::GuardedTimer::timerCallback;
    // Writes the request once, as the timer does.
    void OnTimer() override;

private:
    bool IsContinued() const;
    std::string ReadAnswer();
    void KeepSettledAnswer();
    void ShowTag();

    DeclarativeUI::IViewControlled* mHovered = nullptr;
    std::string mLastAnswer;
    float mLastAnswerValue = 0.0f;
    std::uint32_t mCurrentParamId = DeclarativeUI::kNoParamId;
    float mRequestValue = 0.0f;
    std::string mCurrentName;
    std::string mCurrentText;
};
} // namespace Brevoni::JuceBrevoniLib
