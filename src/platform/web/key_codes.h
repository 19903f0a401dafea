// KeyboardEvent.code (the physical key, whatever the layout) to the game's
// key codes (the classic PC scan-code numbering of platform.h).
#pragma once

namespace pf::web {

// 0 for a key the game has no code for.
int keyCodeOfDomCode(const char* code);

}  // namespace pf::web
