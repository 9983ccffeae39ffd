#include "widgets/help/MessageManagerControlled.h"

#include "DeclarativeUI/smart/IEngineTextKeeper.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
using DeclarativeUI::kNoParamId;

constexpr std::uint32_t kRequestEntry = 0;
constexpr std::uint32_t kAnswerEntry = 1;

bool EndsWith(const std::string& inText, char inMark)
{
    return !inText.empty() && inText.back() == inMark;
}

// The length of inText without a multi-byte UTF-8 sequence cut short at its end.
std::size_t CompleteUtf8Length(const char* inText, std::size_t inLength)
{
    std::size_t start = inLength;
    while (start > 0 && (static_cast<unsigned char>(inText[start - 1]) & 0xC0u) == 0x80u && inLength - start < 3)
        --start;
    if (start == 0)
        return inLength;
    const auto lead = static_cast<unsigned char>(inText[start - 1]);
    std::size_t expected = 1;
    if ((lead & 0xE0u) == 0xC0u)
        expected = 2;
    else if ((lead & 0xF0u) == 0xE0u)
        expected = 3;
    else if ((lead & 0xF8u) == 0xF0u)
        expected = 4;
    else if ((lead & 0x80u) == 0)
        return inLength;
    return inLength - (start - 1) >= expected ? inLength : start - 1;
}
} // namespace

MessageManagerControlled::MessageManagerControlled(const std::string& inName,
                                                   DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                                   const ParamIds& inIds)
    : MessageManager(inName), IViewControlled(inGenerator, inIds, this)
{
    if (inIds.size() < 2)
        BREVONI_THROW("The message manager " + inName + " needs a request and an answer parameter");
}

MessageManagerControlled::~MessageManagerControlled()
{
    stopTimer();
}

std::unique_ptr<MessageManager> MessageManagerControlled::Create(XMLNode& inNode, const std::string& inTitle,
                                                                 DeclarativeUI::UIBuilder& ioBuilder)
{
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(inNode, inTitle, ioBuilder.GetContext());
    ParamIds ids = parameters.mIds;
    if (ids.empty() && parameters.mId != kNoParamId)
        ids.push_back(parameters.mId);
    return std::make_unique<MessageManagerControlled>(inTitle, &ioBuilder, ids);
}

void MessageManagerControlled::ParamHovered(DeclarativeUI::IViewControlled* inBinding)
{
    if (inBinding != nullptr)
    {
        const std::uint32_t id = inBinding->GetCurrentParamId();
        if (id == mCurrentParamId)
            return;
        mCurrentParamId = id;
        mHovered = inBinding;
        mLastAnswer.clear();
        mCurrentText = kWaitingText;
        mCurrentName = inBinding->GetTooltipName(kNoParamId);
        // The processor reads the request as a raw index into its parameters, not as
        // a position in 0..1: the value is above 1 for most parameters.
        mRequestValue = static_cast<float>(inBinding->GetEngineParamIndex(kNoParamId));
        startTimer(kRequestPeriodMs);
        ShowTag();
        return;
    }
    mCurrentParamId = kNoParamId;
    mHovered = nullptr;
    mCurrentText.clear();
    stopTimer();
    if (!IsPopupActive() && !IsTextPopupActive())
        MessageManager::ShowNotification("");
    else
        HideMessages();
}

void MessageManagerControlled::OnTimer()
{
    if (mCurrentParamId == kNoParamId || mRequestValue < 0.0f)
        return;
    SetNormalizedValue(GetParamIdFromIdx(kRequestEntry), mRequestValue, false);
    // The tag comes on screen with the first showing after its delay: the processor
    // may have answered within it, and answers again only for another request.
    if (!GetPopup().isOnDesktop())
        ShowTag();
}

// The answer fills its whole block when the text is long: it is read within the
// block, and a character the block cuts in two is left out.
std::string MessageManagerControlled::ReadAnswer()
{
    std::string text = GetParameter(GetParamIdFromIdx(kAnswerEntry)).GetDataValueAsString();
    text.resize(CompleteUtf8Length(text.data(), text.size()));
    return text;
}

void MessageManagerControlled::ParamChanged(std::uint32_t inId)
{
    if (mCurrentParamId == kNoParamId || inId != GetParamIdFromIdx(kAnswerEntry))
        return;
    // An empty answer is the engine keeping no text for the parameter: the tag goes on
    // showing the panel's own.
    std::string answer = ShortNumber(ReadAnswer());
    if (answer.empty())
        return;
    mCurrentText = std::move(answer);
    if (IsContinued())
        return;
    KeepSettledAnswer();
    if (!IsPopupActive() && !IsTextPopupActive())
    {
        if (GetShowDescription() == 0)
            MessageManager::ShowNotification(mCurrentName + ": " + mCurrentText);
        return;
    }
    MessageManager::ShowPopup({{static_cast<std::int32_t>(mCurrentParamId), mCurrentName, mCurrentText}});
    if (GetShowDescription() == 0)
        MessageManager::ShowNotification(mCurrentName);
}

// The processor answers from the audio thread, and not at all while the host does not
// render: until it does, the tag shows what the panel knows of the value, the engine's
// text kept for it or the parameter's own. Once an answer came, the tag shows the last
// one until the next.
void MessageManagerControlled::ShowTag()
{
    if (mHovered == nullptr || !IsPopupActive() || !mHovered->GetTooltipPopup() || IsContinued())
        return;
    DeclarativeUI::ParamDisplayInfos records;
    if (mCurrentText == kWaitingText)
        mHovered->AppendParamDisplayInfo(records);
    else
        records.push_back({static_cast<std::int32_t>(mCurrentParamId), mCurrentName, mCurrentText});
    MessageManager::ShowPopup(records);
    // The help line names the control beside its tag, as it does once the processor
    // answered: a host that does not render would otherwise leave it empty.
    if (GetShowDescription() == 0)
        MessageManager::ShowNotification(mCurrentName);
}

void MessageManagerControlled::HoveredValueChanged()
{
    if (mCurrentText == kWaitingText)
        ShowTag();
}

bool MessageManagerControlled::AsksTheProcessor(DeclarativeUI::IViewControlled& inBinding)
{
    return inBinding.GetEngineParamIndex(kNoParamId) >= 0 && !inBinding.IsDiscrete(kNoParamId);
}

std::string MessageManagerControlled::ShortNumber(const std::string& inText)
{
    double number = 0.0;
    const char* end = inText.data() + inText.size();
    const auto [stop, error] = std::from_chars(inText.data(), end, number);
    if (inText.empty() || error != std::errc() || stop != end || !std::isfinite(number))
        return inText;
    // Beyond four digits before the point a number is shown whole, and one too small
    // for four decimals as nothing: neither reads well in exponent form.
    constexpr double kWhole = 10000.0;
    constexpr double kNothing = 0.00005;
    if (std::abs(number) < kNothing)
        return "0";
    char text[32] = {};
    const auto written = std::abs(number) >= kWhole
                             ? std::to_chars(text, text + sizeof(text), number, std::chars_format::fixed, 0)
                             : std::to_chars(text, text + sizeof(text), number, std::chars_format::general, 4);
    return std::string(text, written.ptr);
}

// The processor answers for the value of the moment the request reached it: an
// answer is the value's own once the next one, for an unchanged value, agrees.
void MessageManagerControlled::KeepSettledAnswer()
{
    if (mHovered == nullptr)
        return;
    const float value = mHovered->GetNormalizedValue(mCurrentParamId);
    auto* keeper = dynamic_cast<DeclarativeUI::IEngineTextKeeper*>(&mHovered->GetParameter(mCurrentParamId));
    if (keeper != nullptr && mCurrentText == mLastAnswer && value == mLastAnswerValue)
        keeper->KeepEngineText(mCurrentText);
    mLastAnswer = mCurrentText;
    mLastAnswerValue = value;
}

bool MessageManagerControlled::IsContinued() const
{
    return EndsWith(mCurrentText, kContinuationMark);
}

void MessageManagerControlled::ShowNotification(const std::string& inText)
{
    const std::int32_t mode = GetShowDescription();
    if (mode == 0 && IsContinued())
    {
        mCurrentText.back() = inText.empty() ? ' ' : ',';
        mCurrentText += " " + inText;
        MessageManager::ShowNotification(mCurrentText);
        return;
    }
    if (mode == 2)
    {
        if (!mCurrentText.empty() && mCurrentText != kWaitingText)
            MessageManager::ShowNotification(mCurrentName + ": " + mCurrentText
                                             + (inText.empty() ? "" : " [" + inText + "]"));
        return;
    }
    if (mCurrentParamId != kNoParamId && !mCurrentText.empty() && mode != 1)
        return;
    MessageManager::ShowNotification(inText);
}

void MessageManagerControlled::ShowPopup(const DeclarativeUI::ParamDisplayInfos& inRecords)
{
    if (IsContinued())
    {
        DeclarativeUI::ParamDisplayInfos records;
        records.push_back({static_cast<std::int32_t>(mCurrentParamId), mCurrentName,
                           mCurrentText.substr(0, mCurrentText.size() - 1)});
        records.insert(records.end(), inRecords.begin(), inRecords.end());
        MessageManager::ShowPopup(records);
        return;
    }
    if (mCurrentParamId == kNoParamId || mCurrentText.empty())
        MessageManager::ShowPopup(inRecords);
}
} // namespace Brevoni::JuceBrevoniLib
