#pragma once

// The one id the desktop knows Shelvio by: its desktop entry, icon and software-centre
// description are named after it.
inline constexpr char kApplicationId[] = "io.github.shelvio.Shelvio";

// Announces the id to the desktop and sets the program's icon on every window.
void SetApplicationIdentity();
