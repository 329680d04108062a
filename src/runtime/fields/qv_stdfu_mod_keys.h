// Key filter helper of every panel: which key presses are control characters.
#pragma once

namespace qv_stdfu_mod {

// True for the character codes below 32 (Backspace, Enter, Escape, …) that key filters must
// let through.
constexpr bool IsControlKey(int keyCode)
{
    return keyCode < 32;
}

} // namespace qv_stdfu_mod
