#pragma once
// The data check's rule for particle effects: the effect library reads, every emitter the code and
// the sheets name exists in it, and every texture it names is in the effect folder.

namespace td::datacheck {

class Context;

/// Needs the sheet rows (checkSheets runs first).
void checkEmitters(Context& c);

} // namespace td::datacheck
