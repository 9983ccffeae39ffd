#include "updater/src/UpdaterPanel.h"

#include <algorithm>

namespace Brevoni::Updater
{
namespace
{
constexpr int kMargin = 10;
constexpr int kMaxBarHeight = 30;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 24;

void CallIfSet(const UpdaterPanel::Callback& inCallback)
{
    if (inCallback)
        inCallback();
}
} // namespace

UpdaterPanel::UpdaterPanel(const juce::String& inName, Callback inOnLaunchInstaller, Callback inOnQuit)
    : juce::Component(inName)
    , mOnLaunchInstaller(std::move(inOnLaunchInstaller))
    , mOnQuit(std::move(inOnQuit))
{
    mMessageLabel.setName("message");
    mMessageLabel.setJustificationType(juce::Justification::centred);
    addAndMakeVisible(mMessageLabel);
    addAndMakeVisible(mProgressBar);
    addChildComponent(mLaunchInstallerButton);
    addChildComponent(mQuitButton);
    mLaunchInstallerButton.addListener(this);
    mQuitButton.addListener(this);
}

UpdaterPanel::~UpdaterPanel()
{
    mLaunchInstallerButton.removeListener(this);
    mQuitButton.removeListener(this);
}

void UpdaterPanel::SetMessage(const juce::String& inText)
{
    mMessageLabel.setText(inText, juce::sendNotificationAsync);
}

void UpdaterPanel::ShowManualInstallButtons()
{
    mProgressBar.setVisible(false);
    mLaunchInstallerButton.setVisible(true);
    mQuitButton.setVisible(true);
}

bool UpdaterPanel::AreManualInstallButtonsVisible() const
{
    return mLaunchInstallerButton.isVisible() && mQuitButton.isVisible();
}

void UpdaterPanel::resized()
{
    const int width = getWidth();
    const int height = getHeight();
    const int barHeight = std::min(height / 2, kMaxBarHeight);
    const int row = 3 * height / 4;
    mMessageLabel.setBounds(0, 0, width, height / 2);
    mProgressBar.setBounds(kMargin, row - barHeight, width - 2 * kMargin, barHeight);
    mLaunchInstallerButton.setBounds(width / 4 - kButtonWidth / 2, row - kButtonHeight, kButtonWidth, kButtonHeight);
    mQuitButton.setBounds(3 * width / 4 - kButtonWidth / 2, row - kButtonHeight, kButtonWidth, kButtonHeight);
}

void UpdaterPanel::buttonClicked(juce::Button* inButton)
{
    if (inButton == &mLaunchInstallerButton)
        CallIfSet(mOnLaunchInstaller);
    else if (inButton == &mQuitButton)
        CallIfSet(mOnQuit);
}
} // namespace Brevoni::Updater
