// watch.h: runs a script again whenever it is saved (--watch), through an inotify watch on
// its folder that the window wakes for.
#pragma once

#include <string>

// Watches script's name in its folder and hands the watch to the front end, which throws
// WatchRerun (machine/front_end.h) out of the run once a save's burst of events is over.
// A symbolic link is followed to its target; a folder removed or renamed is said to be lost,
// and watched for until it comes back. False with the reason in error when the watch cannot
// be made (a limit of the system's is named by its setting).
bool watch_start(const std::string& script, std::string* error);

// Shows the time of the run that starts now after the window's title.
void watch_note_run();

// Ends the watch; harmless when none is on.
void watch_stop();
