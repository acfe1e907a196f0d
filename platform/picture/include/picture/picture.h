// A picture drawn with cairo and written as a PNG file: coloured rectangles,
// lines and one-line texts in a monospaced face. cairo is loaded when the
// first picture is made, not when the program starts, so a program that
// draws only now and then starts as fast as before.
#pragma once
#include <memory>
#include <string>

namespace platform {

struct Colour {
    double red = 0, green = 0, blue = 0;  // 0 to 1
};

class Picture {
public:
    // A white picture of `width` by `height` pixels; check ready().
    Picture(int width, int height);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // False when cairo could not be loaded or the surface not made; then
    // problem() says why and the drawing calls do nothing.
    bool ready() const;
    const std::string& problem() const { return problem_; }

    void fill(double x, double y, double width, double height, Colour colour);
    void frame(double x, double y, double width, double height, double lineWidth, Colour colour);
    void line(double x1, double y1, double x2, double y2, double lineWidth, Colour colour);
    // `text` (UTF-8) with its baseline's left end at x, y.
    void text(double x, double y, double size, const std::string& text, Colour colour);

    // Writes the picture as the new PNG file `path` (see new_file.h).
    // Returns an empty text on success, else a one-line reason.
    std::string writePng(const std::string& path);

private:
    struct Drawing;
    std::unique_ptr<Drawing> drawing_;
    std::string problem_;
};

}  // namespace platform
