#pragma once

#include <QString>

// The program folder: the writable per-user folder the program keeps its catalogue,
// skins and work files in. $SHELVIO_HOME when set, else $XDG_DATA_HOME/Shelvio
// (by default ~/.local/share/Shelvio). Always returned without a trailing separator.
QString ProgramFolder();

// A file or folder inside the program folder.
QString ProgramFile(const QString& name);

// A work file in the user's cache folder (created when missing). Files that a command
// writes and reads back, such as a cover on its way into the catalogue, live there, so
// the program folder need not be writable.
QString ScratchFile(const QString& name);

// Where the files that come with the installation are: share/shelvio beside the
// executable's bin folder once installed, else "resources" beside it in a build tree.
QString InstallDataFolder();

inline constexpr char16_t kCatalogueFileName[] = u"Shelvio.mdb";
inline constexpr char16_t kBackupFileName[] = u"ShelvioBckUp.mdb";

// Creates the program folder and copies into it what the installation brings and the
// folder lacks. The initial catalogue is placed only on a first start (no DBPath
// stored yet): a catalogue that goes missing later is reported, never replaced.
void PrepareProgramFolder(const QString& installFolder = InstallDataFolder());
