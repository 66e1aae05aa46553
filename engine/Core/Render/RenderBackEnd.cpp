/*
 * Creates the renderer for a back end, RenderNull for app::BackEnd::Null and RenderGL for every
 * other value, and on request clears the null renderer's replay log.
 */
#include "Core/Render/RenderBackEnd.h"

#include "Core/Render/GL/RenderGL.h"
#include "Core/Render/Null/RenderNull.h"

namespace render {

std::unique_ptr<Render> createRender(app::BackEnd backEnd)
{
    if (backEnd == app::BackEnd::Null)
        return std::make_unique<RenderNull>();
    return std::make_unique<RenderGL>();
}

void forgetReplayedCommands(Render& render)
{
    if (auto* null = dynamic_cast<RenderNull*>(&render))
        null->clearLog();
}

} // namespace render
