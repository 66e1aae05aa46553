#pragma once
// The renderer of a back end: render::RenderGL on the platform, render::RenderNull without a
// display. Portable code creates its renderer here and never names a back-end class.
//
//   std::unique_ptr<render::Render> r = render::createRender(app::BackEnd::Null);

#include "Core/App/BackEnd.h"
#include "Core/Render/Render.h"

#include <memory>

namespace render {

std::unique_ptr<Render> createRender(app::BackEnd backEnd);

/// On the null back end, forgets the commands replayed so far, so that a long headless run keeps
/// only its last frame's (RenderNull::log); on the others it does nothing.
void forgetReplayedCommands(Render& render);

} // namespace render
