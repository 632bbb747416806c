#pragma once
// The head every JSON document of the program starts with. Qt-free.
#include "app/format/json.h"

// An object holding "schema", "version" and "build", in that order, for the document's members
// to follow.
Json JsonDocument();
