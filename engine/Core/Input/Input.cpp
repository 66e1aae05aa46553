/*
 * Builds the input object: an InputNull for the null back end, which ignores listener and
 * converter, and otherwise an InputSdl wired to both.
 */
#include "Core/Input/Input.h"

#include "Core/Input/Null/InputNull.h"
#include "Core/Input/Sdl/InputSdl.h"

namespace input {

std::unique_ptr<Input> createInput(app::BackEnd backEnd, InputListener* listener, CoordConverter* converter)
{
    if (backEnd == app::BackEnd::Null)
        return std::make_unique<InputNull>();
    return std::make_unique<InputSdl>(listener, converter);
}

} // namespace input
