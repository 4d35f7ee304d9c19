// watch.h: runs a script again whenever it is saved (--watch), through an inotify watch on
// its folder that the window wakes for.
#pragma once

#include <string>

// Watches script's name in its folder and hands the watch to the front end, which throws
// WatchRerun (machine/front_end.h) out of the run once a save's burst of events is over.
// False with errno set when the watch cannot be made.
bool watch_start(const std::string& script);

// Shows the time of the run that starts now after the window's title.
void watch_note_run();

// Ends the watch; harmless when none is on.
void watch_stop();
