#pragma once

#include <cstddef>
#include <cstdint>

namespace tarnvik::fuzz {

// Treats `bytes` as an entry the preview is shown: decides its kind (as a
// nameless entry and as one named *.tga), decodes it as PCX and TGA, reads it
// as a WAV header, draws it as a raw picture of a width, format and palette
// taken from its first bytes, guesses its raw size, and checks where its
// picture structure ends. Each may fail only by saying why; a decoded picture
// that disagrees with its header, a sound longer than its bytes, a raw
// picture that is not the whole rows of its bytes or a guess that is not
// the entry's size throws std::logic_error.
void exercisePreview(const std::uint8_t* bytes, std::size_t size);

} // namespace tarnvik::fuzz
