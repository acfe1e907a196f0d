// The plain console of a program without a screen of its own: text goes to
// standard output, lines and keys come from standard input.
//
// On a terminal, line input has the terminal's own editing and a single key
// is read without Enter. From a pipe or a file, line input reads up to LF (a
// CR before it is dropped) and a single key is one byte. Both forms echo what
// they take, as the PC's console does, so a transcript of a piped run reads
// like the screen of an interactive one.
//
// Every input returns nothing once standard input has ended (or the user has
// pressed Ctrl+C, at a key or in the middle of a line); the program then ends
// as it sees fit.
#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

class Console {
public:
    virtual ~Console() = default;

    // Writes every byte of `text` as it is. Unlike the PC's own text output,
    // which stops at a "$", nothing here cuts a text short.
    virtual void write(std::string_view text) = 0;

    // Buffered line input into an area of `areaBytes` bytes, the closing CR
    // included: at most areaBytes - 1 characters are taken, the rest of a
    // longer line is refused. Echoes the characters taken and a CR.
    virtual std::optional<std::string> readLine(std::size_t areaBytes) = 0;

    // One key with echo. An extended key gives 0 and then its scan code on
    // the next call.
    virtual std::optional<unsigned char> readKey() = 0;
};

// The pipe rules over bytes held in memory: for tests, and the base of the
// console that reads a pipe or a file.
class ByteConsole : public Console {
public:
    void write(std::string_view text) override;
    std::optional<std::string> readLine(std::size_t areaBytes) override;
    std::optional<unsigned char> readKey() override;

protected:
    // The next input byte, or nothing at the end of the input.
    virtual std::optional<unsigned char> nextByte() = 0;
    virtual void emit(std::string_view text) = 0;
};

// A console whose input is a fixed string of bytes and whose output is kept.
class MemoryConsole : public ByteConsole {
public:
    explicit MemoryConsole(std::string input = {}) : input_(std::move(input)) {}
    const std::string& output() const { return output_; }

protected:
    std::optional<unsigned char> nextByte() override;
    void emit(std::string_view text) override;

private:
    std::string input_;
    std::size_t next_ = 0;
    std::string output_;
};

// The console of standard input and output: the terminal form when standard
// input is a terminal, the pipe form otherwise.
std::unique_ptr<Console> standardConsole();

}  // namespace platform
