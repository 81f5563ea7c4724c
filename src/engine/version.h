// The release's version, the one place it is written: tavo2-cli --version prints it, and
// scripts/make-dist.sh reads it from here for the installers' version and the archives' names.
// (The editor's caption, menu and About box keep the texts users know them by.)
#pragma once

#define TAVO2_VERSION "2.96.2"
