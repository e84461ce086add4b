#pragma once

#include <QStringList>

#include <optional>

// The commands that bring a collection in or take it out without a window, for scripts:
//   shelvio --import FILE [--duplicates skip|update]
//   shelvio --export csv|tellico FILE
// They work on the catalogue DBPath names, print their progress and a one-line summary, and
// end with a non-zero status and a message on failure, the catalogue unchanged. Returns the
// exit status, or nothing when the arguments name no such command.
std::optional<int> RunInterchangeCommand(const QStringList& arguments);

// Whether the arguments name one of those commands (the program then needs no display).
bool IsInterchangeCommand(const QStringList& arguments);
