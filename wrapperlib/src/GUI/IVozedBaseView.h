#pragma once

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
class UIBuilder;
}

namespace Brevoni::WrapperLib
{
class ParamMappingMgr;
class ProjectManager;

// What the root view component asks of the editor view that hosts it: the services
// of the controller behind the view and the view's own operations. The root reaches
// them only while such a view hosts it; every answer may be null, and the root then
// leaves the request alone.
class IVozedBaseView
{
public:
    virtual ~IVozedBaseView() = default;

    virtual ParamMappingMgr* GetParamMappingMgr() const = 0;
    virtual ProjectManager* GetProjectManager() const = 0;
    virtual JuceBrevoniLib::DeclarativeUI::UIBuilder* GetUIBuilder() const = 0;
    // Hosts that speak the NKS extensions keep the panel within the screen.
    virtual bool IsNKSHost() const = 0;
    virtual void OpenAboutBox() = 0;
    // The audio settings of a standalone host; nothing in a plug-in host.
    virtual void OpenAudioSettings() = 0;
    // Set while the root pushes its size to the view, so that the view does not
    // answer by sizing the root again.
    virtual void SetResizingFromContent(bool inResizing) = 0;
};
} // namespace Brevoni::WrapperLib
