#pragma once

#include "GUI/VozedUIBuilder.h"

namespace Brevoni::Tarsine
{
// The slot builder of the instrument's panels: the common elements, plus the
// instrument's "galaxy-screen" and "stepslider".
class TrsUIBuilder : public WrapperLib::VozedUIBuilder
{
public:
    using VozedUIBuilder::VozedUIBuilder;

    // Null for an element name nobody knows; throws CException for an element without
    // "title" and as the components' creators do.
    JuceBrevoniLib::DeclarativeUI::SmartComponent* CreateCustomComponent(XMLNode* inElement,
                                                                         const std::string& inTitle) override;
};
} // namespace Brevoni::Tarsine
