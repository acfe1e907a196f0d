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

    // One line for the error stream (standard error), without its line end;
    // control characters in it show as "?". `repeatsConsole`: the console
    // has shown the same thing, so a terminal that shows both the console
    // and the error stream does not get it twice.
    virtual void report(std::string_view line, bool repeatsConsole = false) = 0;
};

// The pipe rules over bytes held in memory: for tests, and the base of the
// console that reads a pipe or a file.
class ByteConsole : public Console {
public:
    void write(std::string_view text) override;
    std::optional<std::string> readLine(std::size_t areaBytes) override;
    std::optional<unsigned char> readKey() override;
    void report(std::string_view line, bool repeatsConsole = false) override;

protected:
    // The next input byte, or nothing at the end of the input.
    virtual std::optional<unsigned char> nextByte() = 0;
    virtual void emit(std::string_view text) = 0;
    virtual void emitError(std::string_view line, bool repeatsConsole) = 0;
};

// A console whose input is a fixed string of bytes and whose output is kept.
class MemoryConsole : public ByteConsole {
public:
    explicit MemoryConsole(std::string input = {}) : input_(std::move(input)) {}
    const std::string& output() const { return output_; }
    // The error stream: each line with its LF.
    const std::string& errors() const { return errors_; }

protected:
    std::optional<unsigned char> nextByte() override;
    void emit(std::string_view text) override;
    void emitError(std::string_view line, bool repeatsConsole) override;

private:
    std::string input_;
    std::size_t next_ = 0;
    std::string output_;
    std::string errors_;
};

// The console of standard input and output: the terminal form when standard
// input is a terminal, the pipe form otherwise.
//
// On a terminal, a signal that ends the program (SIGTERM, SIGHUP, SIGINT,
// SIGQUIT ...) gives the terminal its own settings back before it ends the
// program, and Ctrl+Z (SIGTSTP) gives them back before the program stops;
// when it goes on, a key read in progress gets its raw mode again.
std::unique_ptr<Console> standardConsole();

}  // namespace platform
