#include "PresetBrowser/toolbar/BrowserToolbarPreset.h"

#include "Preset/ProductIdentity.h"
#include "PresetBrowser/browser/FolderProblem.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "PresetBrowser/toolbar/PresetSavePopup.h"
#include "PresetBrowser/toolbar/PresetWriteButton.h"
#include "widgets/buttons/Button.h"

#include "basictools/CLog.h"
#include "basictools/UserNotices.h"

#include <algorithm>
#include <ctime>
#include <filesystem>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr int32_t kMultiMode = 1;
constexpr const char* kSaveNoticeKey = "preset-save";
} // namespace

void BrowserToolbarPreset::SavePreset(bool inSaveAs, int32_t inPart)
{
    PresetDataId id = mPresetManager.GetCurrentPreset().mId;
    mSavePart = 0;
    bool forced = inSaveAs;
    if (id.mIsFactory && !mPresetManager.IsSoundDesignMode() && id.mPlaylistPreset == 0)
    {
        BREVONI_LOG("preset", CLog::kNotice, "can t save factory preset, use save as instead");
        forced = true;
    }
    if (id.mName.empty() || id.mPack.empty())
    {
        BREVONI_LOG("preset", CLog::kNotice,
                    "can t save preset with no name or bank or type, use save as instead p b t " << id.ToString());
        forced = true;
    }
    // A playlist copy is written back only while its live item says where it lives.
    if (id.mPlaylistPreset != 0 && !Controller().GetPlaylistController().HasCurrentItem())
    {
        BREVONI_LOG("preset", CLog::kNotice,
                    "Can t save preset if the file have already been deleted, use save as instead p b t "
                        << id.ToString());
        forced = true;
    }
    if (forced && mPresetSavePopup != nullptr)
    {
        id.mPlaylistPreset = 0;
        mPresetSavePopup->SetupFromPreset(id, this, inPart);
        mPresetSavePopup->SwitchToVisible("");
        return;
    }
    id.mTime = static_cast<uint64_t>(std::time(nullptr));
    PopupSaveOk(id);
}

void BrowserToolbarPreset::PopupSaveOk(const PresetDataId& inId)
{
    PresetData data = BuildPresetDataToSave(inId, mPresetManager.GetCurrentPreset(), mSavePart,
                                            static_cast<int32_t>(GetCurrentInstrumentIndex()));
    if (data.mId.mName.empty() || data.mId.mPack.empty())
        return;
    if (!mPresetManager.Save(data, static_cast<unsigned>(mSavePart)))
    {
        BREVONI_LOG("preset", CLog::kError, "could not save preset ... " << data.mId.ToString());
        TellSaveFailed(data.mId);
        return;
    }
    UserNotices::GetInstance()->Withdraw(kSaveNoticeKey);
    PresetBrowserController& controller = Controller();
    controller.SetHotswapSlot(0);
    if (mPresetManager.GetCurrentPreset().mId.mPlaylistPreset == 0)
        controller.GetPlaylistController().SelectItem(-1, false);
    controller.UpdateSmartFilledControllers(false);
    controller.filterResultList(true, true);
    mSaveDone();
}

// A save that did nothing on screen must say so, and where it tried.
void BrowserToolbarPreset::TellSaveFailed(const PresetDataId& inId)
{
    const std::filesystem::path folder = GetPresetSaveFolder(mPresetManager, inId.mInstrumentId);
    const std::string why = DescribeFolderProblem(folder);
    UserNotices::GetInstance()->Post(kSaveNoticeKey, "The preset " + inId.mName + " could not be saved in " +
                                                         folder.string() + (why.empty() ? "" : " (" + why + ")") +
                                                         ".");
}

// Asked again at every change of the current preset: a folder the user made writable
// meanwhile takes the next save.
void BrowserToolbarPreset::ShowSaveAllowed()
{
    if (mSaveButton != nullptr)
        ShowPresetWriteAllowed(*mSaveButton, DescribePresetWriteRefusal(mPresetManager), mSaveHelp);
}

void BrowserToolbarPreset::PopupSaveClosed()
{
    for (Button* button : {mNextButton, mPreviousButton})
        if (button != nullptr)
            button->SetToggleState(false);
}

PresetData BrowserToolbarPreset::BuildPresetDataToSave(const PresetDataId& inId, const PresetData& inCurrent,
                                                       int32_t /*inPart*/, int32_t inInstrument)
{
    PresetData data = inCurrent;
    data.mId = inId;
    data.mId.mInstrumentId = inInstrument;
    const size_t partCount = GetInstrumentPartCount(inInstrument);
    if (data.mId.mMode == kMultiMode && partCount > 0)
    {
        data.mParts.resize(partCount);
        for (PresetDataId& part : data.mParts)
        {
            part.mMode = 0;
            part.mInstrumentId = inInstrument;
        }
    }
    data.mId.mIsConvertedMulti = false;
    data.mId.mCurrentSlot = 0;
    return data;
}
} // namespace Brevoni::JuceBrevoniLib
