#pragma once

#include <ostream>
#include <string>

namespace tarnvik::cli {

// Gathers a listing's lines and hands them to the stream in large pieces, as
// a stream call per line would cost more than making the line.
class OutputBuffer {
public:
    explicit OutputBuffer(std::ostream& out) : out_(out) { text_.reserve(2 * PieceSize); }

    std::string& text() { return text_; }
    // Passes the text on once there is a piece's worth.
    void lineDone() {
        if (text_.size() >= PieceSize)
            flush();
    }
    void flush() {
        out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
        text_.clear();
    }

private:
    static constexpr std::size_t PieceSize = 1 << 16;

    std::ostream& out_;
    std::string text_;
};

} // namespace tarnvik::cli
