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
constexpr juce::uint32 kDetailsColour = 0xffd9c7a6;
constexpr const char* kDetailsHint = "  (click for details)";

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
    std::set<uint64_t> expanded;
    for (const UserNotices::Notice& notice : mShown)
        if (mExpanded.count(notice.mId) != 0)
            expanded.insert(notice.mId);
    mExpanded = std::move(expanded);
    setVisible(!mShown.empty());
    PlaceInParent();
    if (!mShown.empty())
        toFront(false);
    repaint();
}

// Never below the 100% size: at 75% the text would be too small to read.
float NoticeBar::Scale() const
{
    const juce::Component* parent = getParentComponent();
    const int width = parent != nullptr ? parent->getWidth() : getWidth();
    return width > 0 ? std::max(1.0f, float(width) / float(kReferenceWidth)) : 1.0f;
}

int NoticeBar::LineHeight() const
{
    return juce::roundToInt(float(kLineHeight) * Scale());
}

int NoticeBar::TextWidth(int inBarWidth) const
{
    return std::max(1, inBarWidth - LineHeight() - juce::roundToInt(kMargin * Scale()));
}

juce::String NoticeBar::BlockText(const UserNotices::Notice& inNotice) const
{
    juce::String text = juce::String::fromUTF8(inNotice.mText.c_str());
    if (inNotice.mDetails.empty())
        return text;
    if (mExpanded.count(inNotice.mId) == 0)
        return text + kDetailsHint;
    return text + "\n" + juce::String::fromUTF8(inNotice.mDetails.c_str());
}

// Each notice is laid out at the bar's width, wrapped; a block is at least one line
// high, so that a bar of one-line notices keeps its rhythm.
void NoticeBar::LayOut(int inBarWidth)
{
    const float scale = Scale();
    const juce::Font font = NoticeFont(scale);
    const int line = LineHeight();
    const float padding = (float(line) - font.getHeight()) * 0.5f;
    mBlocks.clear();
    int top = 0;
    for (const UserNotices::Notice& notice : mShown)
    {
        juce::AttributedString text;
        text.setWordWrap(juce::AttributedString::byWord);
        const juce::String sentence = juce::String::fromUTF8(notice.mText.c_str());
        const juce::String whole = BlockText(notice);
        text.append(sentence, font, juce::Colour(kTextColour));
        text.append(whole.substring(sentence.length()), font, juce::Colour(kDetailsColour));
        Block block;
        block.mLayout.createLayout(text, float(TextWidth(inBarWidth)));
        block.mTop = top;
        block.mHeight = std::max(line, juce::roundToInt(block.mLayout.getHeight() + 2.0f * padding));
        top += block.mHeight;
        mBlocks.push_back(std::move(block));
    }
    mContentHeight = top;
}

void NoticeBar::PlaceInParent()
{
    const juce::Component* parent = getParentComponent();
    if (parent == nullptr)
        return;
    LayOut(parent->getWidth());
    const int height = std::min(parent->getHeight() / 2, mContentHeight);
    mScroll = std::clamp(mScroll, 0, std::max(0, mContentHeight - height));
    setBounds(0, parent->getHeight() - height, parent->getWidth(), height);
    repaint();
}

juce::Rectangle<int> NoticeBar::CrossArea(const Block& inBlock) const
{
    const int line = LineHeight();
    return {getWidth() - line, inBlock.mTop - mScroll, line, line};
}

void NoticeBar::paint(juce::Graphics& inGraphics)
{
    inGraphics.fillAll(juce::Colour(kBackgroundColour));
    const float scale = Scale();
    const int line = LineHeight();
    const float margin = kMargin * scale;
    inGraphics.setColour(juce::Colour(kTextColour));
    for (const Block& block : mBlocks)
    {
        const float top = float(block.mTop - mScroll);
        const float padding = (float(block.mHeight) - block.mLayout.getHeight()) * 0.5f;
        block.mLayout.draw(inGraphics, {margin, top + padding, float(TextWidth(getWidth())), block.mLayout.getHeight()});
        const juce::Rectangle<float> cross = CrossArea(block).toFloat().reduced(float(line) * 0.3f);
        inGraphics.drawLine({cross.getTopLeft(), cross.getBottomRight()}, 1.5f * scale);
        inGraphics.drawLine({cross.getTopRight(), cross.getBottomLeft()}, 1.5f * scale);
    }
}

void NoticeBar::mouseUp(const juce::MouseEvent& inEvent)
{
    const juce::Point<int> at = inEvent.getPosition();
    for (size_t index = 0; index < mBlocks.size(); ++index)
    {
        const Block& block = mBlocks[index];
        if (CrossArea(block).contains(at))
        {
            UserNotices::GetInstance()->Dismiss(mShown[index].mId);
            return;
        }
        const int top = block.mTop - mScroll;
        if (at.y < top || at.y >= top + block.mHeight || mShown[index].mDetails.empty())
            continue;
        const uint64_t id = mShown[index].mId;
        if (mExpanded.erase(id) == 0)
            mExpanded.insert(id);
        PlaceInParent();
        return;
    }
}

void NoticeBar::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& inWheel)
{
    const int step = juce::roundToInt(-inWheel.deltaY * float(LineHeight()) * 4.0f);
    const int scroll = std::clamp(mScroll + step, 0, std::max(0, mContentHeight - getHeight()));
    if (scroll == mScroll)
        return;
    mScroll = scroll;
    repaint();
}
} // namespace Brevoni::JuceBrevoniLib
