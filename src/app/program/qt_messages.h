#pragma once
// Qt's own warnings that mean the program cannot go on: a thread Qt could not start (its event
// reader, its thread pool) ends the program with a clear message instead of a hang. Every other
// message goes where it went before.
void WatchQtMessages();

// While on, drops the platform plugins' messages (categories qt.qpa.*): when a display that did
// not answer is followed by the offscreen platform, Qt's complaints about it say nothing useful.
void QuietPlatformMessages(bool quiet);
