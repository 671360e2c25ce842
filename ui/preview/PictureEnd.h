#pragma once

#include <QByteArray>

namespace tarnvik::ui::preview {

// Whether the picture's own structure runs past its last byte: PNG's chunks
// up to IEND, GIF's blocks up to its trailer, and the rows an uncompressed
// BMP's header promises. Qt's readers return what they decoded of such a
// picture, some without an error, the rest of the image never written.
// `format` is Qt's name for it; other formats are taken as whole.
bool pictureEndsEarly(const QByteArray& bytes, const QByteArray& format);

} // namespace tarnvik::ui::preview
