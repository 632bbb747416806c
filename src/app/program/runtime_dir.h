#pragma once
// Qt looks for the user's runtime directory while QApplication starts and, without
// XDG_RUNTIME_DIR, complains on standard error and makes one under /tmp that stays. Where none is
// set the program makes a private one (mode 0700) for that moment and removes it right after,
// so that not even a killed process leaves it behind; Qt does not look again.
void ProvideRuntimeDir();
void RemoveRuntimeDir();  // when ProvideRuntimeDir made one
