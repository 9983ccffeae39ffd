#pragma once

#include "basictools/UserNotices.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// The strip along the bottom of the editor that shows the user's notices
// (UserNotices), one line each with a cross that dismisses it. It takes no room and
// no clicks while there is nothing to say, and covers the panel's bottom edge while
// there is: the panel under it stays whole and usable. A notice posted from any
// thread shows at once; nothing runs at rest. Message thread only.
class NoticeBar : public juce::Component
{
public:
    static constexpr juce::uint32 kBackgroundColour = 0xff6a4410;
    static constexpr juce::uint32 kTextColour = 0xfff4e8d0;
    // At the panel's 100% size (1200 pixels wide); other sizes scale.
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
    void parentSizeChanged() override { PlaceInParent(); }
    void parentHierarchyChanged() override { PlaceInParent(); }

private:
    float Scale() const;
    int LineHeight() const;
    juce::Rectangle<int> CrossArea(int inLine) const;
    void PlaceInParent();

    std::vector<UserNotices::Notice> mShown;
    uint64_t mListenerToken = 0;
};
} // namespace Brevoni::JuceBrevoniLib
