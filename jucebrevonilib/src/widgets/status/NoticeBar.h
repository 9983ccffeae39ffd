#pragma once

#include "basictools/UserNotices.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <set>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// The strip along the bottom of the editor that shows the user's notices
// (UserNotices), each with a cross that dismisses it. A notice's sentence wraps, never
// cut; a click on it shows its details (path, the reader's message) under it, a second
// click hides them. The strip takes no room and no clicks while there is nothing to
// say, and covers the panel's bottom edge while there is, up to half the panel's
// height, beyond which the wheel scrolls it: the panel under it stays whole and
// usable. A notice posted from any thread shows at once; nothing runs at rest.
// Message thread only.
class NoticeBar : public juce::Component
{
public:
    static constexpr juce::uint32 kBackgroundColour = 0xff6a4410;
    static constexpr juce::uint32 kTextColour = 0xfff4e8d0;
    // At the panel's 100% size (1200 pixels wide); larger sizes scale, smaller ones
    // keep the 100% text so that it stays readable.
    static constexpr int kReferenceWidth = 1200;
    static constexpr int kLineHeight = 24;

    NoticeBar();
    ~NoticeBar() override;
    NoticeBar(const NoticeBar&) = delete;
    NoticeBar& operator=(const NoticeBar&) = delete;

    // Reads the notices again and takes its place at the bottom of its parent.
    void Refresh();
    const std::vector<UserNotices::Notice>& GetShownNotices() const { return mShown; }

    void paint(juce::Graphics& inGraphics) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseWheelMove(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel) override;
    void parentSizeChanged() override { PlaceInParent(); }
    void parentHierarchyChanged() override { PlaceInParent(); }

private:
    struct Block
    {
        juce::TextLayout mLayout;
        int mTop = 0;
        int mHeight = 0;
    };

    float Scale() const;
    int LineHeight() const;
    int TextWidth(int inBarWidth) const;
    juce::String BlockText(const UserNotices::Notice& inNotice) const;
    void LayOut(int inBarWidth);
    juce::Rectangle<int> CrossArea(const Block& inBlock) const;
    void PlaceInParent();

    std::vector<UserNotices::Notice> mShown;
    std::vector<Block> mBlocks;
    std::set<uint64_t> mExpanded;
    int mContentHeight = 0;
    int mScroll = 0;
    uint64_t mListenerToken = 0;
};
} // namespace Brevoni::JuceBrevoniLib
