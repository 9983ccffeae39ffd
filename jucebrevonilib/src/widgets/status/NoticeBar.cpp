#include "widgets/status/NoticeBar.h"

#include "look/AFont.h"

#include "basictools/CLog.h"

#include <algorithm>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kFontName = "RobotoCondensed-Regular.ttf";
constexpr float kFontHeight = 15.0f;
constexpr float kMargin = 8.0f;

juce::Font NoticeFont(float inScale)
{
    try
    {
        return AFont::GetInstance()->GetFont(kFontName).withHeight(kFontHeight * inScale);
    }
    catch (const std::exception& inError)
    {
        // The text still tells what is wrong, in whatever font JUCE has.
        BREVONI_LOG("gui", CLog::kError, "The notice font cannot be loaded: " << inError.what());
        return juce::Font(kFontHeight * inScale);
    }
}
} // namespace

NoticeBar::NoticeBar()
{
    setName("NoticeBar");
    setInterceptsMouseClicks(true, false);
    // Made here, on the message thread: the listener only copies it, from any thread.
    juce::Component::SafePointer<NoticeBar> self(this);
    mListenerToken = UserNotices::GetInstance()->AddListener(
        [self]
        {
            juce::MessageManager::callAsync(
                [self]
                {
                    if (self != nullptr)
                        self->Refresh();
                });
        });
    Refresh();
}

NoticeBar::~NoticeBar()
{
    UserNotices::GetInstance()->RemoveListener(mListenerToken);
}

void NoticeBar::Refresh()
{
    mShown = UserNotices::GetInstance()->GetNotices();
    setVisible(!mShown.empty());
    PlaceInParent();
    if (!mShown.empty())
        toFront(false);
    repaint();
}

float NoticeBar::Scale() const
{
    const juce::Component* parent = getParentComponent();
    const int width = parent != nullptr ? parent->getWidth() : getWidth();
    return width > 0 ? std::max(0.5f, float(width) / float(kReferenceWidth)) : 1.0f;
}

int NoticeBar::LineHeight() const
{
    return juce::roundToInt(float(kLineHeight) * Scale());
}

void NoticeBar::PlaceInParent()
{
    const juce::Component* parent = getParentComponent();
    if (parent == nullptr)
        return;
    const int height = std::min(parent->getHeight(), LineHeight() * static_cast<int>(mShown.size()));
    setBounds(0, parent->getHeight() - height, parent->getWidth(), height);
}

juce::Rectangle<int> NoticeBar::CrossArea(int inLine) const
{
    const int line = LineHeight();
    return {getWidth() - line, inLine * line, line, line};
}

void NoticeBar::paint(juce::Graphics& inGraphics)
{
    inGraphics.fillAll(juce::Colour(kBackgroundColour));
    const float scale = Scale();
    inGraphics.setFont(NoticeFont(scale));
    inGraphics.setColour(juce::Colour(kTextColour));
    const int line = LineHeight();
    for (size_t index = 0; index < mShown.size(); ++index)
    {
        const int top = static_cast<int>(index) * line;
        const juce::Rectangle<int> text(juce::roundToInt(kMargin * scale), top,
                                        getWidth() - line - juce::roundToInt(kMargin * scale), line);
        inGraphics.drawText(mShown[index].mText, text, juce::Justification::centredLeft, true);
        const juce::Rectangle<float> cross = CrossArea(static_cast<int>(index)).toFloat().reduced(float(line) * 0.3f);
        inGraphics.drawLine({cross.getTopLeft(), cross.getBottomRight()}, 1.5f * scale);
        inGraphics.drawLine({cross.getTopRight(), cross.getBottomLeft()}, 1.5f * scale);
    }
}

void NoticeBar::mouseUp(const juce::MouseEvent& inEvent)
{
    for (size_t index = 0; index < mShown.size(); ++index)
        if (CrossArea(static_cast<int>(index)).contains(inEvent.getPosition()))
        {
            UserNotices::GetInstance()->Dismiss(mShown[index].mId);
            return;
        }
}
} // namespace Brevoni::JuceBrevoniLib
