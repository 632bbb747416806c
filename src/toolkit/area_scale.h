#pragma once
// Scaling a picture by area averaging, on the calling thread. Qt's smooth scaling hands the work
// to its thread pool and waits for it; where no thread can be started that wait never ends.
#include <QImage>
#include <QSize>

// Every target pixel is the mean of the source area it covers, weighted by how much of each source
// pixel lies inside it. An empty size or source gives a null image; the result is RGB32.
QImage AreaScaled(const QImage& source, QSize size);
